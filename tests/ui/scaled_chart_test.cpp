// The chart on the device pixels of a scaled screen. CTest runs these once for each scale of a
// table (QT_SCALE_FACTOR, with SA_EXPECT_PIXEL_RATIO telling the test which).
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "Chart.h"
#include "MaxValueChart.h"
#include "ScaledSupport.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

using namespace test;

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

}  // namespace
}  // namespace sa
