#include "ChartScale.h"

#include <cmath>
#include <limits>

namespace sa {

TChartScale::TTicks TChartScale::Ticks() const {
  TTicks ticks;
  const double range = FRangeHigh - FRangeLow;
  if (!(range > 0.0) || !std::isfinite(range)) return ticks;

  constexpr int MinimumTicks = 5;
  const double power = std::pow(10.0, std::floor(std::log10(range)));
  double step = power;
  for (const double candidate :
       {5.0 * power, 2.0 * power, power, 0.5 * power, 0.2 * power, 0.1 * power, 0.05 * power}) {
    step = candidate;
    if (std::floor(FRangeHigh / step) - std::ceil(FRangeLow / step) + 1 >= MinimumTicks) break;
  }
  ticks.Decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));

  // Counted in half steps from an integer multiple, so that no error accumulates. Far from 0 a
  // half step can be below the spacing of the numbers themselves: the count is bounded, and a
  // value that does not differ from the one before is left out.
  const double half = step / 2.0;
  const double tolerance = half * 1e-9;
  const double first = std::ceil(FRangeLow / half - 1e-9);
  const bool firstIsMajor = std::fmod(first, 2.0) == 0.0;
  double previous = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < MaximumTicks; ++i) {
    const double k = first + i;
    const double value = std::abs(k * half) < tolerance ? 0.0 : k * half;
    if (value > FRangeHigh + tolerance) break;
    if (value <= previous) continue;
    previous = value;
    (firstIsMajor == (i % 2 == 0) ? ticks.Major : ticks.Minor).push_back(value);
  }
  return ticks;
}

QString TChartScale::Label(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

}  // namespace sa
