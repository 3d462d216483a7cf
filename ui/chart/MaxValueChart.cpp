#include "MaxValueChart.h"

namespace sa {

void SetUpMaxValueChart(TChart& chart) {
  chart.resize(MaxValueChartSize);
  chart.SetCaption(QStringLiteral("Maximalwert der Zellen"));
  chart.setAccessibleDescription(QStringLiteral(
      "A red line of ten times the largest value of the cells, signed, at each of the steps 1 "
      "to 999 since the last set-up, from 0 at step 0. Steps 0 to 1000 run across, values -3 "
      "to 3 upwards; the line is cut where it leaves them."));
  chart.XScale().SetRangeLow(0);
  chart.XScale().SetRangeHigh(MaxPlotSteps);
  chart.YScale().SetRangeLow(-3);
  chart.YScale().SetRangeHigh(3);
  chart.Clear();
  chart.MoveTo(0, 0);
}

}  // namespace sa
