#include "Chart.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <random>
#include <utility>

#include "MaxValueChart.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

using namespace test;

const QRect kPlot(50, 20, 300, 261);

bool IsDark(QRgb c) { return qGray(c) < 128; }

int CountDark(const QImage& image, const QRect& within) {
  int count = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x) count += IsDark(image.pixel(x, y));
  return count;
}

// A chart as the main window sets it up at its first set-up, shown on its own.
class Chart : public testing::Test {
 protected:
  void SetUp() override {
    SetUpMaxValueChart(chart);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  }
  QImage Picture() { return test::Grab(&chart); }
  static int X(double x) { return static_cast<int>(std::lrint(50 + x / 1000 * 299)); }
  static int Y(double y) { return static_cast<int>(std::lrint(280 - (y + 3) / 6 * 260)); }

  TChart chart{nullptr};
};

TEST_F(Chart, WhitePlotAreaInABlackFrameOnButtonFace) {
  EXPECT_EQ(chart.PlotArea(), kPlot);
  const QImage picture = Picture();
  EXPECT_EQ(CountColour(picture, kWhite, kPlot), 300 * 261);
  for (int x = 49; x <= 350; ++x) {
    ASSERT_EQ(picture.pixel(x, 19), kBlack) << x;
    ASSERT_EQ(picture.pixel(x, 281), kBlack) << x;
  }
  for (int y = 19; y <= 281; ++y) {
    ASSERT_EQ(picture.pixel(49, y), kBlack) << y;
    ASSERT_EQ(picture.pixel(350, y), kBlack) << y;
  }
  const QRgb face = chart.palette().color(QPalette::Button).rgb();
  EXPECT_EQ(picture.pixel(2, 2), face);
  EXPECT_EQ(picture.pixel(360, 150), face);
  EXPECT_EQ(picture.pixel(200, 316), face);
}

TEST_F(Chart, MapsTheRangesOntoThePlotArea) {
  EXPECT_EQ(chart.MapToPixel(0, 0), QPointF(50, 150));
  EXPECT_EQ(chart.MapToPixel(1000, 3), QPointF(349, 20));
  EXPECT_EQ(chart.MapToPixel(0, -3), QPointF(50, 280));
}

TEST_F(Chart, ScalesHaveTicksAndLabelsBelowAndLeft) {
  const QImage picture = Picture();
  for (int v = 0; v <= 1000; v += 100) {
    const bool major = v % 200 == 0;
    EXPECT_EQ(picture.pixel(X(v), 284), kBlack) << v;
    EXPECT_EQ(IsDark(picture.pixel(X(v), 286)), major) << v;
    if (major) {
      EXPECT_GT(CountDark(picture, QRect(X(v) - 12, 288, 25, 16)), 0) << "label " << v;
    }
  }
  for (int v = -3; v <= 3; ++v) {
    EXPECT_EQ(picture.pixel(46, Y(v)), kBlack) << v;
    EXPECT_GT(CountDark(picture, QRect(0, Y(v) - 6, 42, 13)), 0) << "label " << v;
  }
}

TEST_F(Chart, CaptionEndsAtThePlotsRightEdgeAndStartsSixteenPixelsAboveIt) {
  const QImage picture = Picture();
  int top = -1, right = -1, left = 1000;
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (!IsDark(picture.pixel(x, y))) continue;
      if (top < 0) top = y;
      right = std::max(right, x);
      left = std::min(left, x);
    }
  }
  ASSERT_GE(top, 0) << "no caption";
  EXPECT_GE(top, 4);
  EXPECT_LE(top, 8);
  EXPECT_LE(right, 349);
  EXPECT_GE(right, 343);
  EXPECT_LT(left, 250);
}

TEST_F(Chart, FirstSegmentOfARunIsAStrokeFromTheMiddleOfTheLeftEdgeToTheTopOrBottom) {
  for (const double y : {10.0, -10.0}) {
    chart.Clear();
    chart.MoveTo(0, 0);
    chart.SetDataColor(clRed);
    chart.DrawTo(1, y);
    chart.Show();
    const QImage picture = Picture();
    const int from = y > 0 ? 21 : 151;
    const int to = y > 0 ? 149 : 279;
    for (int row = from; row <= to; ++row) ASSERT_EQ(picture.pixel(50, row), kRed) << row;
    EXPECT_EQ(CountColour(picture, kRed, QRect(51, 0, 318, 320)), 0);
    EXPECT_EQ(CountColour(picture, kRed, QRect(0, 0, 50, 320)), 0);
    EXPECT_LE(CountColour(picture, kRed, QRect(50, 0, 1, 320)), 131);
  }
}

TEST_F(Chart, LinesStayInsideThePlotAreaAndKeepTheirColour) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> x(-50, 1200), y(-10, 10);
  chart.SetDataColor(clRed);
  for (int i = 0; i < 300; ++i) chart.DrawTo(x(random), y(random));
  chart.SetDataColor(0xFF0000);  // blue, in the 0x00BBGGRR encoding
  chart.DrawTo(500, 1);
  chart.DrawTo(600, -1);
  const QImage picture = Picture();
  const int red = CountColour(picture, kRed, picture.rect());
  EXPECT_GT(red, 1000);
  EXPECT_EQ(CountColour(picture, kRed, kPlot), red);
  const int blue = CountColour(picture, kBlue, picture.rect());
  EXPECT_GT(blue, 50);
  EXPECT_EQ(CountColour(picture, kBlue, kPlot), blue);
}

TEST_F(Chart, ARangeChangedAfterDrawingRedrawsScalesAndLine) {
  chart.SetDataColor(clRed);
  chart.DrawTo(500, 0);
  const QImage before = Picture();
  EXPECT_EQ(before.pixel(X(250), Y(0)), kRed);
  EXPECT_EQ(before.pixel(300, Y(0)), kWhite);
  chart.XScale().SetRangeHigh(500);
  const QImage after = Picture();
  // The line to x = 500 now reaches the plot area's right edge.
  EXPECT_EQ(after.pixel(300, Y(0)), kRed);
  EXPECT_EQ(after.pixel(349, Y(0)), kRed);
  EXPECT_NE(after.copy(0, 282, 369, 38), before.copy(0, 282, 369, 38));
}

TEST_F(Chart, ASegmentToAPointFarOutsideIsCutAsExactlyAsOneToANearPoint) {
  // A segment with one end far outside the ranges, and one along the same line whose ends the
  // cut leaves where they are: both must paint the same pixels.
  struct Segment {
    QPointF from, to;
  };
  const std::pair<Segment, Segment> pairs[] = {{{{500, 1}, {1e17, 1}}, {{500, 1}, {1000, 1}}},
                                               {{{1e17, 1}, {500, 1}}, {{1000, 1}, {500, 1}}},
                                               {{{500, 0}, {500, 1e17}}, {{500, 0}, {500, 3}}},
                                               {{{500, -1e17}, {500, 0}}, {{500, -3}, {500, 0}}},
                                               {{{0, 0}, {1e17, 3e14}}, {{0, 0}, {1000, 3}}},
                                               {{{-1e17, -1}, {250, -1}}, {{0, -1}, {250, -1}}},
                                               {{{1e17, 6e14}, {0, 0}}, {{500, 3}, {0, 0}}}};
  auto draw = [&](const Segment& segment) {
    chart.Clear();
    chart.MoveTo(segment.from.x(), segment.from.y());
    chart.SetDataColor(clRed);
    chart.DrawTo(segment.to.x(), segment.to.y());
    return Picture();
  };
  for (const auto& [far, near] : pairs) {
    const QImage expected = draw(near);
    ASSERT_GT(CountColour(expected, kRed, kPlot), 50);
    EXPECT_EQ(draw(far), expected)
        << far.from.x() << ", " << far.from.y() << " to " << far.to.x() << ", " << far.to.y();
  }
}

TEST_F(Chart, ElementListGrowsInBlocks) {
  EXPECT_EQ(chart.ElementCapacity(), TChart::AllocSize);
  for (int i = 0; i < 1000; ++i) chart.DrawTo(i, 0);
  EXPECT_EQ(chart.ElementCount(), 1001u);
  EXPECT_EQ(chart.ElementCapacity(), 2000u);
  chart.Clear();
  EXPECT_EQ(chart.ElementCount(), 0u);
}

}  // namespace
}  // namespace sa
