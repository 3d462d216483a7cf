#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "CellForm.h"
#include "Chart.h"
#include "CountLabel.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

// The contrast of two colours as the web's accessibility guidelines reckon it: 1 to 21.
double Luminance(QRgb colour) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
         0.0722 * channel(qBlue(colour));
}
double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most any pixel of `area` stands out from `background`: where a text is, its strokes.
double InkContrast(const QImage& image, const QRect& area, QRgb background) {
  double most = 1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      most = std::max(most, Contrast(image.pixel(x, y), background));
  return most;
}

// A dark scheme, as a desktop's dark theme gives the toolkit: light texts on dark grounds.
QPalette DarkScheme() {
  QPalette dark;
  for (const auto role : {QPalette::Window, QPalette::Button})
    dark.setColor(role, QColor(0x353535));
  dark.setColor(QPalette::Base, QColor(0x2a2a2a));
  for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    dark.setColor(role, QColor(0xeeeeee));
  return dark;
}

class DarkScheme : public testing::Test {
 protected:
  void SetUp() override { QApplication::setPalette(::sa::DarkScheme()); }
  void TearDown() override { QApplication::setPalette(saved); }
  QPalette saved = QApplication::palette();
};

// Every text of the window and its chart stands out from the dark ground behind it as the
// system's own texts do, at least 4.5 : 1, on the rendered pixels.
TEST_F(DarkScheme, TheChartsAndTheLabelsTextsStandOutFromTheirGround) {
  TForm1 form;
  form.SetRunning(false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QImage window = test::Grab(&form);
  const QRgb ground = form.palette().color(QPalette::Window).rgb();
  EXPECT_EQ(ground, QColor(0x353535).rgb());
  for (QWidget* label : {static_cast<QWidget*>(form.lbl_timesteps),
                         static_cast<QWidget*>(form.Label2), static_cast<QWidget*>(form.lbl_Steps)})
    EXPECT_GE(InkContrast(window, label->geometry(), ground), 4.5) << label->objectName().size();

  const QImage chart = test::Grab(form.Chart1);
  const QRgb face = form.Chart1->palette().color(QPalette::Button).rgb();
  const QRect plot = form.Chart1->PlotArea();
  // The caption above the plot, the y scale's labels left of it and the x scale's below.
  EXPECT_GE(InkContrast(chart, QRect(plot.left(), 0, plot.width(), plot.top() - 2), face), 4.5);
  EXPECT_GE(InkContrast(chart, QRect(0, plot.top(), plot.left() - 8, plot.height()), face), 4.5);
  EXPECT_GE(InkContrast(chart, QRect(plot.left(), plot.bottom() + 8, plot.width(), 20), face), 4.5);
  // And the scales' lines, the plot's left edge below its frame.
  EXPECT_GE(Contrast(chart.pixel(plot.left() - 1, plot.center().y()), face), 4.5);
}

}  // namespace
}  // namespace sa
