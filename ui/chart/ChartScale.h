#pragma once

#include <QString>
#include <vector>

namespace sa {

// One axis of a chart: the range of chart coordinates it shows and its tick marks.
class TChartScale {
 public:
  double RangeLow() const { return FRangeLow; }
  void SetRangeLow(double value) { FRangeLow = value; }
  double RangeHigh() const { return FRangeHigh; }
  void SetRangeHigh(double value) { FRangeHigh = value; }

  struct TTicks {
    std::vector<double> Major;  // labelled
    std::vector<double> Minor;  // halfway between and beside the labelled ones
    int Decimals = 0;           // for the labels
  };
  // Ticks at the largest step of 1, 2 or 5 times a power of ten that still gives at least five
  // labelled ticks within the range; none for an empty or reversed range, and no more than
  // MaximumTicks in all.
  static constexpr int MaximumTicks = 1000;
  TTicks Ticks() const;
  static QString Label(double value, int decimals);

 private:
  double FRangeLow = 0.0;
  double FRangeHigh = 100.0;
};

}  // namespace sa
