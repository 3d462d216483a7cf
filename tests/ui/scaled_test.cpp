// The panel, and the window's frames of the run, on the device pixels of a scaled screen. CTest
// runs these once for each scale of a table (QT_SCALE_FACTOR, with SA_EXPECT_PIXEL_RATIO telling
// the test which).
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "CellForm.h"
#include "CellImage.h"
#include "Chart.h"
#include "CountLabel.h"
#include "ScaledSupport.h"
#include "SquareCanvas.h"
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
  form.Run().WithGrid([](TCellGrid& grid, TSquareCanvas&) {
    for (int row = 0; row < kGridCells; ++row)
      for (int col = 0; col < kGridCells; ++col)
        grid.Cells(col, row).SetState(((col * 7 + row * 13) % 11) / 11.0L - 0.5L);
    grid.Cells(30, 30).SetState(3.0L);
  });
  ASSERT_TRUE(StepAndShow(form));
  // The whole window, as its backing store has it: the image lies at (10, 11) of the window,
  // a fraction of a device pixel off the grid at some scales.
  const QImage window = DevicePixels(&form);
  const QPoint origin = form.CellImage->mapTo(&form, QPoint(0, 0));
  auto device = [&](int logical, int offset) {
    return static_cast<int>(std::ceil((logical + offset) * ratio - 0.5));
  };
  const TSquareCanvas& canvas = form.CellImage->Picture();
  const int highlighted = form.Run().WithGrid([](TCellGrid& grid, TSquareCanvas&) {
    for (int i = 0; i < kGridCells * kGridCells; ++i)
      if (grid.Cells(i % kGridCells, i / kGridCells).Highlighted) return i;
    return -1;
  });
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
  SetAllStates(form, 0.5L);
  ASSERT_TRUE(StepAndShow(form));
  const QImage before = OnScreenAt(form, panel);
  // Each frame a step spreads new values from a few cells to their neighbours; the last cells
  // of a row and of a column are cut by the panel's edge.
  const int spots[][2] = {{0, 0}, {9, 0}, {30, 4}, {66, 5}, {12, 33}, {50, 40}, {65, 66}, {3, 66}};
  for (int frame = 0; frame < 6; ++frame) {
    form.Run().WithGrid([&](TCellGrid& grid, TSquareCanvas&) {
      for (const auto& [col, row] : spots)
        grid.Cells((col + 3 * frame) % kGridCells, row).SetState(-0.5L + 0.1L * frame);
    });
    ASSERT_TRUE(StepAndShow(form));
  }
  const QImage shown = OnScreenAt(form, panel);
  ASSERT_NE(shown, before) << "the steps changed nothing on the screen";
  form.CellImage->repaint();
  EXPECT_EQ(shown, OnScreenAt(form, panel));
}

// The picture as a screen image: a pixel for each of its pixels.
QImage PictureImage(const TSquareCanvas& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  std::vector<int> cols(static_cast<std::size_t>(picture.Width()));
  std::vector<int> rows(static_cast<std::size_t>(picture.Height()));
  std::iota(cols.begin(), cols.end(), 0);
  std::iota(rows.begin(), rows.end(), 0);
  picture.Render(reinterpret_cast<std::uint32_t*>(image.bits()),
                 static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t), cols,
                 rows);
  return image;
}

// The run's picture now.
QImage RunPicture(TForm1& form) {
  return form.Run().WithGrid(
      [](TCellGrid&, TSquareCanvas& picture) { return PictureImage(picture); });
}

// Whether the screen shows `area` of `widget` (in its own pixels) as the widget paints it
// whole: it is repainted to see.
bool ShownWhole(TForm1& form, QWidget* widget, const QRect& area) {
  const QRect place(widget->mapTo(&form, area.topLeft()), area.size());
  const QImage shown = OnScreenAt(form, place);
  widget->repaint();
  return OnScreenAt(form, place) == shown;
}

// The panel's inside, in pixels of the image that shows the picture.
const QRect kInside(0, 0, kPanelInside, kPanelInside);

// A step that changes the greys of every cell, in a frame of its own: the screen shows the whole
// panel of that step, as the panel painted whole does, at whole and fractional scales.
TEST(ScaledPanel, AFrameThatChangesEveryCellShowsItsStepWhole) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowPaused(form));
  ASSERT_TRUE(ShowPendingFrames(form));
  const QRect panel(form.CellImage->mapTo(&form, QPoint(0, 0)), kInside.size());
  const QImage before = OnScreenAt(form, panel);
  // The set-up's black and white become greys.
  ASSERT_TRUE(StepAndShow(form));
  const QImage shown = OnScreenAt(form, panel);
  ASSERT_EQ(shown.size(), before.size());
  int changed = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) changed += shown.pixel(x, y) != before.pixel(x, y);
  EXPECT_GT(changed, shown.width() * shown.height() / 2) << "the step changed little on the screen";
  EXPECT_EQ(PictureImage(form.CellImage->Picture()), RunPicture(form));
  EXPECT_TRUE(ShownWhole(form, form.CellImage, kInside));
}

// What a tick of the run found the run to show in one of its states: its step and its picture.
struct TRunSnapshot {
  int Step = 0;
  QImage Picture;
};

// Whether the ticks still look at the screen, and how many are doing so; the run's thread
// keeps it while a tick may still read it.
struct TLooking {
  std::atomic<bool> On{true};
  std::atomic<int> Busy{0};
};

// The run goes at its own pace and the frames come at theirs. Whatever moment a tick looks at
// the screen (from the run's thread, before its step), the screen shows one state of the run,
// whole: the panel, the count and the chart of the same step, each as it paints itself whole,
// the panel's changed squares crisp at whole and fractional scales; and no earlier state than
// a tick saw before.
TEST(ScaledWindow, AtEveryTickTheScreenShowsOneStateOfTheRunWhole) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowPaused(form));
  ASSERT_TRUE(ShowPendingFrames(form));
  // The run's states by their version, from the one the last frame took on.
  std::mutex lock;
  std::map<std::uint64_t, TRunSnapshot> states;
  auto snapshot = [&] {
    const TRunState state = form.Run().State();
    QImage picture = RunPicture(form);
    const std::lock_guard locked(lock);
    states.try_emplace(state.Version, TRunSnapshot{state.StepCount, std::move(picture)});
  };
  snapshot();

  std::string failure;
  int framesLookedAt = 0;
  std::uint64_t frameLookedAt = form.Frames().FrameCount();
  int stepShown = 0;
  // On the window's thread, while the tick waits.
  auto look = [&] {
    if (!failure.empty()) return;
    const std::uint64_t version = form.ShownVersion();
    TRunSnapshot shown;
    {
      const std::lock_guard locked(lock);
      const auto found = states.find(version);
      if (found == states.end()) {
        failure = "the screen shows a state no tick found, version " + std::to_string(version);
        return;
      }
      shown = found->second;
      states.erase(states.begin(), found);
    }
    const std::string step = " at step " + std::to_string(shown.Step);
    if (shown.Step < stepShown)
      failure = "an earlier state shown again" + step + " after " + std::to_string(stepShown);
    else if (shown.Step > 0 && form.lbl_Steps->text() != QString::number(shown.Step))
      failure = "the count reads " + form.lbl_Steps->text().toStdString() + step;
    else if (form.Chart1->ElementCount() !=
             static_cast<std::size_t>(std::min(shown.Step, design::PlotSteps - 1) + 1))
      failure =
          "the chart holds " + std::to_string(form.Chart1->ElementCount()) + " elements" + step;
    else if (PictureImage(form.CellImage->Picture()) != shown.Picture)
      failure = "the panel shows another picture" + step;
    stepShown = shown.Step;
    // What the screen shows changes only in frames.
    if (!failure.empty() || form.Frames().FrameCount() == frameLookedAt) return;
    frameLookedAt = form.Frames().FrameCount();
    ++framesLookedAt;
    if (!ShownWhole(form, form.CellImage, kInside))
      failure = "the panel is not shown whole" + step;
    else if (!ShownWhole(form, form.lbl_Steps, form.lbl_Steps->rect()))
      failure = "the count is not shown whole" + step;
    else if (!ShownWhole(form, form.Chart1, form.Chart1->rect()))
      failure = "the chart is not shown whole" + step;
  };
  const auto looking = std::make_shared<TLooking>();
  form.Run().SetOnTick([&, looking] {
    ++looking->Busy;
    if (looking->On) {
      snapshot();
      QMetaObject::invokeMethod(&form, look, Qt::BlockingQueuedConnection);
    }
    --looking->Busy;
  });
  // Ends the looking before anything it uses goes; no tick then waits for the window.
  auto stopLooking = [&] {
    looking->On = false;
    ProcessUntil([&] { return looking->Busy == 0; });
  };
  const auto stop = qScopeGuard(stopLooking);

  form.B_goClick();
  // From the set-up on, every step changes much of the panel.
  ASSERT_TRUE(ProcessUntil([&] { return framesLookedAt >= 12 || !failure.empty(); }));
  stopLooking();
  form.B_stopClick();
  EXPECT_EQ(failure, "");
  EXPECT_GT(stepShown, 1);
}

// An image of 2 x 2 squares and 3 columns and rows of pixels past them, each frame drawn
// anew in parts: the screen shows, device pixel by device pixel, the picture's pixel under the
// device pixel's centre, whether the squares are held as records, turned into pixels, or held
// again, and whatever lies past them row by row.
TEST(ScaledPanel, EveryRowOfAFrameShowsItsOwnPixels) {
  QWidget window;
  window.resize(40, 40);
  const QRect place(3, 5, 15, 15);
  auto* image = new TCellImage(&window, place.width(), place.height(), kCellPitch);
  image->move(place.topLeft());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(window.devicePixelRatioF(), ExpectedRatio());
  TSquareCanvas& canvas = image->Picture();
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
    image->Show(TStepResult{false, 1, 0, 0}, 2, 2);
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
  for (int frame = 0; frame < 20; ++frame) ASSERT_TRUE(StepAndShow(form, 7));
  const QImage shown = OnScreenAt(form, chart);
  ASSERT_NE(shown, before) << "no segment reached the screen";
  form.Chart1->repaint();
  EXPECT_EQ(shown, OnScreenAt(form, chart));
}

}  // namespace
}  // namespace sa
