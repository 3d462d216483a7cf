#pragma once

#include <QSize>

#include "Chart.h"
#include "FormDesign.h"

namespace sa {

// The main window's chart of the largest value of the cells.

// The chart's width and height.
inline constexpr QSize MaxValueChartSize{design::Chart1.Width, design::Chart1.Height};
// Gives the chart its size, caption and fixed ranges, x from 0 to 1000 and y from -3 to 3, and
// starts it as the first set-up does: cleared, with the pen at the origin.
void SetUpMaxValueChart(TChart& chart);

}  // namespace sa
