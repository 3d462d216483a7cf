#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ChartScale.h"

namespace sa {
namespace {

TChartScale::TTicks TicksFor(double low, double high) {
  TChartScale scale;
  scale.SetRangeLow(low);
  scale.SetRangeHigh(high);
  return scale.Ticks();
}

TEST(ChartScale, StepCountsAtLeastFiveLabelledTicks) {
  TChartScale::TTicks x = TicksFor(0, 1000);
  EXPECT_EQ(x.Major, (std::vector<double>{0, 200, 400, 600, 800, 1000}));
  EXPECT_EQ(x.Minor, (std::vector<double>{100, 300, 500, 700, 900}));
  EXPECT_EQ(x.Decimals, 0);

  TChartScale::TTicks y = TicksFor(-3, 3);
  EXPECT_EQ(y.Major, (std::vector<double>{-3, -2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(y.Minor.size(), 6u);
  EXPECT_EQ(y.Decimals, 0);

  TChartScale::TTicks small = TicksFor(0, 1);
  EXPECT_EQ(small.Major.size(), 6u);
  EXPECT_EQ(small.Decimals, 1);
  EXPECT_EQ(TChartScale::Label(small.Major[3], small.Decimals), QStringLiteral("0.6"));

  EXPECT_EQ(TicksFor(0.25, 0.3).Decimals, 2);
}

TEST(ChartScale, EmptyOrReversedRangeHasNoTicks) {
  EXPECT_TRUE(TicksFor(1, 1).Major.empty());
  EXPECT_TRUE(TicksFor(3, -3).Major.empty());
}

TEST(ChartScale, ANarrowRangeFarFromZeroEndsWithFewIncreasingTicksInTheRange) {
  const std::vector<std::pair<double, double>> ranges = {{1e17, 1e17 + 64},
                                                         {-1e17 - 64, -1e17},
                                                         {1e20, 1e20 + 1e5},
                                                         {0.1, 0.1 + 1e-15},
                                                         {1e300, 1.0000000000001e300}};
  for (const auto& [low, high] : ranges) {
    const TChartScale::TTicks ticks = TicksFor(low, high);
    std::vector<double> all(ticks.Major);
    all.insert(all.end(), ticks.Minor.begin(), ticks.Minor.end());
    std::sort(all.begin(), all.end());
    EXPECT_FALSE(ticks.Major.empty()) << low;
    EXPECT_LE(all.size(), static_cast<std::size_t>(TChartScale::MaximumTicks)) << low;
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << low;
    for (const double value : all) {
      EXPECT_GE(value, low - (high - low) * 1e-6) << low;
      EXPECT_LE(value, high + (high - low) * 1e-6) << low;
    }
  }
}

}  // namespace
}  // namespace sa
