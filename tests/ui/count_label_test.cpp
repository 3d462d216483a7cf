#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <cmath>
#include <string>

#include "CountLabel.h"
#include "Fonts.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

// The label draws digits as glyphs, without shaping them; they must come out as the font's own
// text layout draws them, at whatever pixel ratio the screen has. The reference is that layout,
// its text ending at the label's right edge, drawn where it has all the room it needs: every
// pixel of the window around the label must be the reference's, so no ink is cut at the label's
// edges and nothing is drawn beside it. Run by CTest at each scale of its table.
class CountLabelInk : public testing::TestWithParam<std::string> {};

TEST_P(CountLabelInk, ShowsTheWholeTextAsTheFontDrawsItAndNothingElse) {
  QWidget window;
  window.resize(600, 100);
  window.setFont(TahomaFont(10));
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  auto* label = new TCountLabel(&window, 501, 56);
  const QString text = QString::fromStdString(GetParam());
  label->setText(text);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(label->geometry().right() + 1, 501);

  // A stretch of the window from x = 300 to 520 and y = 40 to 80: four-pixel steps, so that it
  // starts on a whole device pixel at every scale of the table.
  const QRect around(300, 40, 220, 40);
  const QImage shown = window.grab(around).toImage().convertToFormat(QImage::Format_RGB32);
  QImage expected(shown.size(), QImage::Format_RGB32);
  expected.setDevicePixelRatio(shown.devicePixelRatio());
  expected.fill(palette.color(QPalette::Window));
  QPainter painter(&expected);
  painter.setPen(label->palette().color(QPalette::WindowText));
  // The text as the font lays it out, ending at x = 501 (its natural width takes in the ink of a
  // last glyph that reaches past its advance), its top at y = 56, or lower by whole pixels where
  // its ink rises above the font's ascent.
  QTextLayout layout(text, label->font(), &expected);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const QFontMetricsF metrics(label->font());
  const qreal rise =
      std::ceil(std::max<qreal>(0, -metrics.boundingRect(text).top() - line.ascent()));
  layout.draw(&painter,
              QPointF(501 - around.left() - line.naturalTextWidth(), 56 - around.top() + rise));
  painter.end();
  EXPECT_EQ(shown, expected) << GetParam() << " at pixel ratio " << shown.devicePixelRatio()
                             << ", label " << label->width() << " x " << label->height();
}

INSTANTIATE_TEST_SUITE_P(ScaledTexts, CountLabelInk,
                         testing::Values("1", "81", "308", "4711", "11835", "81333", "908172",
                                         "1234567", "99999999", "123456789", "2147483647",
                                         "lbl_Steps"));

}  // namespace
}  // namespace sa
