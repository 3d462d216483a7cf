/*
 * Sizes, captions and empties a chart, then puts its pen at (0, 0) for the first line.
 */
#include "MaxValueChart.h"

namespace sa {

void SetUpMaxValueChart(TChart& chart) {
  chart.resize(369, 320);
  chart.SetCaption(QStringLiteral("Maximalwert der Zellen"));
  chart.XScale().SetRangeLow(0);
  chart.XScale().SetRangeHigh(MaxPlotSteps);
  chart.YScale().SetRangeLow(-3);
  chart.YScale().SetRangeHigh(3);
  chart.Clear();
  chart.MoveTo(0, 0);
}

}  // namespace sa
