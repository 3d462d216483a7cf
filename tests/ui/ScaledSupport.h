#pragma once

// What the tests of the chart and the panel on a scaled screen share.

#include <QImage>
#include <QWidget>
#include <cmath>

namespace sa::test {

inline double ExpectedRatio() {
  return qEnvironmentVariableIsSet("SA_EXPECT_PIXEL_RATIO")
             ? qEnvironmentVariable("SA_EXPECT_PIXEL_RATIO").toDouble()
             : 1.0;
}

// How many device pixels logical pixel p covers at `ratio`, counting the device pixels whose
// centre lies on it: what the scale makes of one logical pixel there.
inline int DeviceWidth(int p, double ratio) {
  return static_cast<int>(std::ceil((p + 1) * ratio - 0.5) - std::ceil(p * ratio - 0.5));
}

inline QImage DevicePixels(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace sa::test
