// The panel on the device pixels of a scaled screen. CTest runs these once for
// each scale of a table (QT_SCALE_FACTOR, with SA_EXPECT_PIXEL_RATIO telling the test which).
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CellForm.h"
#include "CellImage.h"
#include "FrameClock.h"
#include "ScaledSupport.h"
#include "SquareCanvas.h"
#include "Timer.h"
#include "WindowTestSupport.h"

namespace sa {
namespace {

using namespace test;

// Shows the window, paused before the event loop first runs so that no tick comes before the
// test's own, on a screen of the scale the test is run for.
void ShowPaused(TForm1& form) {
  form.SetRunning(false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(form.devicePixelRatioF(), ExpectedRatio());
}

TEST(ScaledPanel, CellsAreSolidSquaresAndTheGreenCellKeepsOneGreyRim) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowPaused(form));
  const double ratio = form.devicePixelRatioF();
  // Greys of many levels, and the largest value in the middle of the grid.
  for (int row = 0; row < kGridCells; ++row)
    for (int col = 0; col < kGridCells; ++col)
      form.CellGrid().Cells(col, row).SetState(((col * 7 + row * 13) % 11) / 11.0L - 0.5L);
  form.CellGrid().Cells(30, 30).SetState(3.0L);
  form.Timer1Timer();
  // The whole window, as its backing store has it: the image lies at (10, 11) of the window,
  // a fraction of a device pixel off the grid at some scales.
  const QImage window = DevicePixels(&form);
  const QPoint origin = form.CellImage->mapTo(&form, QPoint(0, 0));
  auto device = [&](int logical, int offset) {
    return static_cast<int>(std::ceil((logical + offset) * ratio - 0.5));
  };
  const TSquareCanvas& canvas = form.CellImage->Canvas();
  const int highlighted = [&] {
    for (int i = 0; i < kGridCells * kGridCells; ++i)
      if (form.CellGrid().Cells(i % kGridCells, i / kGridCells).Highlighted) return i;
    return -1;
  }();
  ASSERT_GE(highlighted, 0);
  // One of the five cells the 3 reached.
  ASSERT_LE(std::abs(highlighted % kGridCells - 30) + std::abs(highlighted / kGridCells - 30), 1);
  // Every cell shown whole and away from the panel's edges, where the screen's own rounding of
  // the panel may take a device pixel: a block 6 logical pixels wide, give or take one device
  // pixel where the scale is fractional, of one colour, or green inside a grey rim.
  for (int row = 1; row < kWholeCells; ++row) {
    for (int col = 1; col < kWholeCells; ++col) {
      const QRect block(
          QPoint(device(kCellPitch * col, origin.x()), device(kCellPitch * row, origin.y())),
          QPoint(device(kCellPitch * col + kCellPitch, origin.x()) - 1,
                 device(kCellPitch * row + kCellPitch, origin.y()) - 1));
      ASSERT_LE(std::abs(block.width() - kCellPitch * ratio), 1.0) << col << ", " << row;
      ASSERT_LE(std::abs(block.height() - kCellPitch * ratio), 1.0) << col << ", " << row;
      // A grey reads the same in either byte order.
      const QRgb grey = 0xFF000000 | canvas.Pixel(kCellPitch * col, kCellPitch * row);
      const bool isGreen = row * kGridCells + col == highlighted;
      const int left = DeviceWidth(kCellPitch * col + origin.x(), ratio);
      const int right = DeviceWidth(kCellPitch * col + kCellPitch - 1 + origin.x(), ratio);
      const int top = DeviceWidth(kCellPitch * row + origin.y(), ratio);
      const int bottom = DeviceWidth(kCellPitch * row + kCellPitch - 1 + origin.y(), ratio);
      for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x) {
          const bool rim = x < block.left() + left || x > block.right() - right ||
                           y < block.top() + top || y > block.bottom() - bottom;
          ASSERT_EQ(window.pixel(x, y), isGreen && !rim ? kGreen : grey)
              << "cell " << col << ", " << row << " at device " << x << ", " << y;
        }
      }
    }
  }
}

// A frame that changes much of the panel goes out in bands over the ticks that follow it (at a
// scale above 1); the ticks meanwhile paint new steps, but every band shows the step the frame
// began with. Once it has gone out, the screen shows that step and no later one. The test keeps
// the frame clock's time and delivers only posted events, so that no timer fires on its own: a
// frame starts only where the test moves the clock on and a tick asks for it.
TEST(ScaledPanel, AFrameSpreadOverTicksShowsOneStep) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowPaused(form));
  ASSERT_TRUE(ProcessUntil([&] { return !form.CellImage->FrameInProgress(); }));
  std::int64_t now = 0;
  form.Frames().SetTimeSource([&] { return now; });
  QCoreApplication::sendPostedEvents();

  // The offscreen screen gives a grab of the window's size in device pixels: at a scale above 1
  // the upper left of the panel, which spans the first bands.
  const QPoint origin = form.CellImage->mapTo(&form, QPoint(0, 0));
  const QSize size(
      qMin(kPanelInside, static_cast<int>(form.width() / form.devicePixelRatioF()) - origin.x()),
      qMin(kPanelInside, static_cast<int>(form.height() / form.devicePixelRatioF()) - origin.y()));
  auto screen = [&] {
    return form.windowHandle()
        ->screen()
        ->grabWindow(form.winId(), origin.x(), origin.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  auto picture = [&] {
    return form.CellImage->grab(QRect(QPoint(0, 0), size))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  now += TFrameClock::FrameNanoseconds;
  form.Timer1Timer();  // a step that changes every cell: its frame comes next
  const QImage first = picture();
  QCoreApplication::sendPostedEvents();
  const bool spread = form.CellImage->FrameInProgress();
  // Later steps, at least one, all within the frame's time: each sends the next band while
  // there is one.
  int ticks = 0;
  do {
    form.Timer1Timer();
    ++ticks;
    QCoreApplication::sendPostedEvents();
  } while (form.CellImage->FrameInProgress() && ticks < 50);
  ASSERT_FALSE(form.CellImage->FrameInProgress());
  if (ExpectedRatio() > 1.25) {
    EXPECT_TRUE(spread) << "the frame went out whole";
  }
  const QImage shown = screen();
  // The frame's picture painted whole: the bands together must be just that.
  form.CellImage->repaint();
  const QImage whole = screen();
  EXPECT_EQ(shown, whole) << "after " << ticks << " ticks";
  // Where screen and widget agree to the device pixel (whole scales), that is the first step.
  if (ExpectedRatio() == std::floor(ExpectedRatio())) {
    ASSERT_EQ(shown.size(), first.size());
    EXPECT_EQ(shown, first) << "after " << ticks << " ticks";
  }
  const QImage latest = picture();
  EXPECT_NE(latest, first) << "the steps in between changed nothing";

  // Once a frame's time has passed, the next tick's frame shows the latest step. Its bands go
  // out on their own: nothing else asks for a frame, so only the band timer runs.
  now += TFrameClock::FrameNanoseconds;
  form.Timer1Timer();
  const QImage next = picture();
  QCoreApplication::sendPostedEvents();  // the frame begins
  ASSERT_TRUE(ProcessUntil([&] { return !form.CellImage->FrameInProgress(); }));
  QCoreApplication::sendPostedEvents();  // its last band is painted
  const QImage shownNext = screen();
  form.CellImage->repaint();
  EXPECT_EQ(shownNext, screen());
  if (ExpectedRatio() == std::floor(ExpectedRatio())) {
    EXPECT_EQ(shownNext, next);
  }
  EXPECT_NE(shownNext, shown) << "the next frame showed an earlier step";
}

// The screen as it is between ticks while a frame that changes every cell is being prepared, the
// ticks meanwhile drawing later steps: each time it shows the last frame whole or the new one
// whole, never parts of both. The test keeps the frame clock's time and delivers only posted
// events, so that no timer fires on its own.
TEST(ScaledPanel, BetweenTicksTheScreenShowsOneStepWhileAFrameIsPrepared) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowPaused(form));
  ASSERT_TRUE(ShowPendingFrames(form));
  std::int64_t now = 0;
  form.Frames().SetTimeSource([&] { return now; });
  // What the handlers posted, and what that posted in turn: events posted while posted events
  // are sent wait for the next sending.
  auto deliver = [] {
    for (int generation = 0; generation < 3; ++generation) QCoreApplication::sendPostedEvents();
  };
  // The offscreen screen gives a grab of the window's size in device pixels: at a scale above 1
  // the upper left of the panel, which spans the first bands.
  const QSize size(qMin(kPanelInside, static_cast<int>(form.width() / form.devicePixelRatioF()) -
                                          kPanelInsideAt.x()),
                   qMin(kPanelInside, static_cast<int>(form.height() / form.devicePixelRatioF()) -
                                          kPanelInsideAt.y()));
  auto screen = [&] {
    return form.windowHandle()
        ->screen()
        ->grabWindow(form.winId(), kPanelInsideAt.x(), kPanelInsideAt.y(), size.width(),
                     size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const QImage before = screen();
  now += TFrameClock::FrameNanoseconds;
  form.Timer1Timer();  // the set-up's black and white become greys everywhere
  deliver();
  std::vector<QImage> between;
  for (int ticks = 0; form.CellImage->FrameInProgress() && ticks < 50; ++ticks) {
    between.push_back(screen());
    form.Timer1Timer();
    deliver();
  }
  ASSERT_FALSE(form.CellImage->FrameInProgress());
  const QImage after = screen();
  ASSERT_NE(after, before) << "the step changed nothing on the screen";
  // The frame presented whole: the picture it took, painted whole, is just that.
  form.CellImage->repaint();
  EXPECT_EQ(screen(), after);
  if (ExpectedRatio() > 1.25) {
    EXPECT_FALSE(between.empty()) << "the frame was prepared at once";
  }
  for (std::size_t i = 0; i < between.size(); ++i)
    EXPECT_TRUE(between[i] == before || between[i] == after)
        << "after " << i + 1 << " of " << between.size() << " ticks the screen showed parts of "
        << "two steps";
}

// The window's part at `area` (in logical pixels of the window) as the screen shows it: its
// backing store, all of which the offscreen screen shows, though it grabs only the window's
// size in device pixels.
QImage OnScreenAt(TForm1& form, const QRect& area) {
  QPaintDevice* device = form.backingStore()->paintDevice();
  EXPECT_EQ(device->devType(), QInternal::Image);
  const QImage& store = *static_cast<QImage*>(device);
  const qreal ratio = form.devicePixelRatioF();
  const QRect pixels(QPoint(static_cast<int>(std::floor(area.left() * ratio)),
                            static_cast<int>(std::floor(area.top() * ratio))),
                     QPoint(static_cast<int>(std::ceil((area.right() + 1) * ratio)) - 1,
                            static_cast<int>(std::ceil((area.bottom() + 1) * ratio)) - 1));
  EXPECT_TRUE(store.rect().contains(pixels));
  return store.copy(pixels).convertToFormat(QImage::Format_RGB32);
}

// Frames that each change a few cells far apart repaint just those, each in areas of its own:
// every device pixel of a changed cell reaches the screen, at whole and fractional scales.
TEST(ScaledPanel, FramesThatChangeCellsFarApartShowEachOfThemWhole) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowPaused(form));
  const QRect panel(form.CellImage->mapTo(&form, QPoint(0, 0)), QSize(kPanelInside, kPanelInside));
  for (int row = 0; row < kGridCells; ++row)
    for (int col = 0; col < kGridCells; ++col) form.CellGrid().Cells(col, row).SetState(0.5L);
  form.Timer1Timer();
  ASSERT_TRUE(ShowPendingFrames(form));
  const QImage before = OnScreenAt(form, panel);
  // Each frame a step spreads new values from a few cells to their neighbours; the last cells
  // of a row and of a column are cut by the panel's edge.
  const int spots[][2] = {{0, 0}, {9, 0}, {30, 4}, {66, 5}, {12, 33}, {50, 40}, {65, 66}, {3, 66}};
  for (int frame = 0; frame < 6; ++frame) {
    for (const auto& [col, row] : spots)
      form.CellGrid().Cells((col + 3 * frame) % kGridCells, row).SetState(-0.5L + 0.1L * frame);
    form.Timer1Timer();
    ASSERT_TRUE(ShowPendingFrames(form));
  }
  const QImage shown = OnScreenAt(form, panel);
  ASSERT_NE(shown, before) << "the steps changed nothing on the screen";
  form.CellImage->repaint();
  EXPECT_EQ(shown, OnScreenAt(form, panel));
}

// An image of 2 x 2 squares and 3 columns and rows of pixels past them, each frame drawn
// anew in parts: the screen shows, device pixel by device pixel, the picture's pixel under the
// device pixel's centre, whether the squares are held as records, turned into pixels, or held
// again, and whatever lies past them row by row.
TEST(ScaledPanel, EveryRowOfAFrameShowsItsOwnPixels) {
  QWidget window;
  window.resize(40, 40);
  const QRect place(3, 5, 15, 15);
  auto* image = new TCellImage(&window, kCellPitch);
  image->setGeometry(place);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(window.devicePixelRatioF(), ExpectedRatio());
  TSquareCanvas& canvas = image->Canvas();
  auto draw = [&](int left, int top, int right, int bottom, TColor pen, TColor brush) {
    canvas.SetPenWidth(1);
    canvas.SetPenColor(pen);
    canvas.SetBrushColor(brush);
    canvas.Rectangle(left, top, right, bottom);
  };
  auto square = [&](int col, int row, TColor pen, TColor brush) {
    draw(col * kCellPitch, row * kCellPitch, (col + 1) * kCellPitch, (row + 1) * kCellPitch, pen,
         brush);
  };
  const double ratio = window.devicePixelRatioF();
  auto expectOnScreen = [&](const char* frame) {
    const QImage& store = *static_cast<QImage*>(window.backingStore()->paintDevice());
    // The device pixels wholly on the image: the toolkit gives those its edges cut to others.
    const auto first = [&](int logical) { return static_cast<int>(std::ceil(logical * ratio)); };
    const auto end = [&](int logical) { return static_cast<int>(std::floor(logical * ratio)); };
    for (int y = first(place.top()); y < end(place.bottom() + 1); ++y) {
      for (int x = first(place.left()); x < end(place.right() + 1); ++x) {
        const int px = static_cast<int>(std::floor((x + 0.5) / ratio)) - place.left();
        const int py = static_cast<int>(std::floor((y + 0.5) / ratio)) - place.top();
        const TColor colour = canvas.Pixel(px, py);
        ASSERT_EQ(store.pixel(x, y), qRgb(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16))
            << frame << ": device pixel " << x << ", " << y << " shows " << px << ", " << py;
      }
    }
  };
  // The frame as it reaches the screen, and painted whole again, as when the window is exposed.
  auto expectShown = [&](const char* frame) {
    image->ShowStep(TStepResult{false, 1, 0, 0});
    QCoreApplication::sendPostedEvents();
    ASSERT_NO_FATAL_FAILURE(expectOnScreen(frame));
    image->repaint();
    ASSERT_NO_FATAL_FAILURE(expectOnScreen(frame));
  };
  for (int col = 0; col < 2; ++col)
    for (int row = 0; row < 2; ++row)
      square(col, row, 0x102030u * (col + 2 * row + 1), 0x0A0B0Cu * (col + 2 * row + 1));
  draw(12, 0, 15, 15, GreyColor(90), GreyColor(90));
  draw(0, 12, 12, 15, GreyColor(150), GreyColor(150));
  ASSERT_NO_FATAL_FAILURE(expectShown("squares held"));
  // Past the squares one inside row differs from the others; a square takes other colours.
  draw(12, 2, 15, 3, clRed, clRed);
  square(1, 1, clWhite, clGreen);
  ASSERT_NO_FATAL_FAILURE(expectShown("a row past the squares differs"));
  // A square becomes pixels, one of its rows other colours.
  draw(1, 7, 2, 8, canvas.Pixel(1, 7), canvas.Pixel(1, 7));
  draw(0, 9, 6, 10, 0xC08040u, 0xC08040u);
  ASSERT_NO_FATAL_FAILURE(expectShown("a square drawn as pixels"));
  // And is held again, in other colours.
  square(0, 1, GreyColor(40), GreyColor(200));
  ASSERT_NO_FATAL_FAILURE(expectShown("the square held again"));
}

// The chart's frames each add a few segments: the screen holds every one of them, as the
// chart painted whole does.
TEST(ScaledChart, FramesThatAddSegmentsShowEachOfThemWhole) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowPaused(form));
  ASSERT_TRUE(ShowPendingFrames(form));
  const QRect chart = form.Chart1->geometry();
  const QImage before = OnScreenAt(form, chart);
  for (int frame = 0; frame < 20; ++frame) {
    for (int i = 0; i < 7; ++i) form.Timer1Timer();
    ASSERT_TRUE(ShowPendingFrames(form));
  }
  const QImage shown = OnScreenAt(form, chart);
  ASSERT_NE(shown, before) << "no segment reached the screen";
  form.Chart1->repaint();
  EXPECT_EQ(shown, OnScreenAt(form, chart));
}

}  // namespace
}  // namespace sa
