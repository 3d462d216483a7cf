#include "MaxValueChart.h"

namespace sa {

void SetUpMaxValueChart(TChart& chart) {
  chart.resize(MaxValueChartSize);
  chart.SetCaption(QStringLiteral("Maximalwert der Zellen"));
  chart.setAccessibleDescription(
      QStringLiteral("Ten times the largest value per step, steps 0 to 1000 across, -3 to 3 up."));
  chart.XScale().SetRangeLow(0);
  chart.XScale().SetRangeHigh(design::PlotSteps);
  chart.YScale().SetRangeLow(-3);
  chart.YScale().SetRangeHigh(3);
  chart.Clear();
  chart.MoveTo(0, 0);
}

}  // namespace sa
