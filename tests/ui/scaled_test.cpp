// The chart and the panel on the device pixels of a scaled screen. CTest runs these once for
// each scale of a table (QT_SCALE_FACTOR, with SA_EXPECT_PIXEL_RATIO telling the test which).
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <string>

#include "CellForm.h"
#include "CellImage.h"
#include "Chart.h"
#include "FrameClock.h"
#include "MaxValueChart.h"
#include "Timer.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

using namespace test;

double ExpectedRatio() {
  return qEnvironmentVariableIsSet("SA_EXPECT_PIXEL_RATIO")
             ? qEnvironmentVariable("SA_EXPECT_PIXEL_RATIO").toDouble()
             : 1.0;
}

// How many device pixels logical pixel p covers at `ratio`, counting the device pixels whose
// centre lies on it: what the scale makes of one logical pixel there.
int DeviceWidth(int p, double ratio) {
  return static_cast<int>(std::ceil((p + 1) * ratio - 0.5) - std::ceil(p * ratio - 0.5));
}

QImage DevicePixels(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The length of the run of `colour` from (x, y) in steps of (dx, dy).
int RunLength(const QImage& image, int x, int y, int dx, int dy, QRgb colour) {
  int length = 0;
  while (image.valid(x, y) && image.pixel(x, y) == colour) {
    ++length;
    x += dx;
    y += dy;
  }
  return length;
}

class Scaled : public testing::Test {
 protected:
  void SetUp() override {
    SetUpMaxValueChart(chart);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    ratio = chart.devicePixelRatioF();
    ASSERT_EQ(ratio, ExpectedRatio());
  }

  // The white plot area on the device, found from its middle: left, top, right, bottom.
  QRect WhiteArea(const QImage& image) const {
    const int x = static_cast<int>(200 * ratio), y = static_cast<int>(150 * ratio);
    return QRect(QPoint(x - RunLength(image, x, y, -1, 0, kWhite) + 1,
                        y - RunLength(image, x, y, 0, -1, kWhite) + 1),
                 QPoint(x + RunLength(image, x, y, 1, 0, kWhite) - 1,
                        y + RunLength(image, x, y, 0, 1, kWhite) - 1));
  }

  TChart chart{nullptr};
  double ratio = 1;
};

TEST_F(Scaled, ChartFrameIsClosedAndTouchesTheWhitePlotWithTicksMeetingIt) {
  const QImage image = DevicePixels(&chart);
  const QRect white = WhiteArea(image);
  // The plot area is columns 50 to 349 and rows 20 to 280 of the control.
  EXPECT_NEAR(white.left(), 50 * ratio, 1.0);
  EXPECT_NEAR(white.right() + 1, 350 * ratio, 1.0);
  EXPECT_NEAR(white.top(), 20 * ratio, 1.0);
  EXPECT_NEAR(white.bottom() + 1, 281 * ratio, 1.0);
  int notWhite = 0;
  for (int y = white.top(); y <= white.bottom(); ++y)
    for (int x = white.left(); x <= white.right(); ++x) notWhite += image.pixel(x, y) != kWhite;
  EXPECT_EQ(notWhite, 0);

  const QRect frame = white.adjusted(-1, -1, 1, 1);
  for (int x = frame.left(); x <= frame.right(); ++x) {
    ASSERT_EQ(image.pixel(x, frame.top()), kBlack) << "top, at " << x;
    ASSERT_EQ(image.pixel(x, frame.bottom()), kBlack) << "bottom, at " << x;
  }
  for (int y = frame.top(); y <= frame.bottom(); ++y) {
    ASSERT_EQ(image.pixel(frame.left(), y), kBlack) << "left, at " << y;
    ASSERT_EQ(image.pixel(frame.right(), y), kBlack) << "right, at " << y;
  }

  // A tick runs on from the frame without a gap: 1 pixel of frame, then 3 or 5 of tick.
  auto centre = [&](int p) { return static_cast<int>(std::ceil(p * ratio - 0.5)); };
  for (int v = 0; v <= 1000; v += 100) {
    const int x = centre(static_cast<int>(std::lrint(50 + v / 1000.0 * 299)));
    EXPECT_GE(RunLength(image, x, frame.bottom(), 0, 1, kBlack), std::floor(4 * ratio))
        << "x " << v;
  }
  for (int v = -3; v <= 3; ++v) {
    const int y = centre(static_cast<int>(std::lrint(280 - (v + 3) / 6.0 * 260)));
    EXPECT_GE(RunLength(image, frame.left(), y, -1, 0, kBlack), std::floor(4 * ratio)) << "y " << v;
  }
}

TEST_F(Scaled, ChartLineIsOneLogicalPixelWideOnEveryEdgeWhereItIsClipped) {
  const QRect white = WhiteArea(DevicePixels(&chart));
  // A stroke along each edge: the first one of a run from the origin up and out at the top, one
  // down the right edge out at both ends, and lines on the top and bottom rows.
  chart.SetDataColor(clRed);
  chart.DrawTo(1, 10);
  chart.MoveTo(1000, 10);
  chart.DrawTo(1000, -10);
  chart.MoveTo(-100, 3);
  chart.DrawTo(1100, 3);
  chart.MoveTo(-100, -3);
  chart.DrawTo(1100, -3);
  const QImage image = DevicePixels(&chart);
  const int middleX = static_cast<int>(200 * ratio), middleY = static_cast<int>(100 * ratio);
  EXPECT_EQ(RunLength(image, white.left(), middleY, 1, 0, kRed), DeviceWidth(50, ratio)) << "left";
  EXPECT_EQ(RunLength(image, white.right(), middleY + 60, -1, 0, kRed), DeviceWidth(349, ratio))
      << "right";
  EXPECT_EQ(RunLength(image, middleX, white.top(), 0, 1, kRed), DeviceWidth(20, ratio)) << "top";
  EXPECT_EQ(RunLength(image, middleX, white.bottom(), 0, -1, kRed), DeviceWidth(280, ratio))
      << "bottom";
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      outside += image.pixel(x, y) == kRed && !white.contains(x, y);
  EXPECT_EQ(outside, 0);
}

TEST(ScaledPanel, CellsAreSolidSquaresAndTheGreenCellKeepsOneGreyRim) {
  TForm1 form;
  form.Timer1->SetEnabled(false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const double ratio = form.devicePixelRatioF();
  ASSERT_EQ(ratio, ExpectedRatio());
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
  form.Timer1->SetEnabled(false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(form.devicePixelRatioF(), ExpectedRatio());
  ASSERT_TRUE(ProcessUntil([&] { return !form.CellImage->FrameInProgress(); }));
  std::int64_t now = 0;
  form.Frames().SetTimeSource([&] { return now; });
  QCoreApplication::sendPostedEvents();

  // The offscreen screen gives a grab of the window's size in device pixels: at a scale above 1
  // the upper left of the panel, which spans the first bands.
  const QSize size(qMin(400, static_cast<int>(form.width() / form.devicePixelRatioF()) - 10),
                   qMin(400, static_cast<int>(form.height() / form.devicePixelRatioF()) - 11));
  auto screen = [&] {
    return form.windowHandle()
        ->screen()
        ->grabWindow(form.winId(), 10, 11, size.width(), size.height())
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

}  // namespace
}  // namespace sa
