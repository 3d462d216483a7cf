#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <cmath>
#include <cstring>
#include <string>

#include "CountLabel.h"
#include "TahomaFont.h"
#include "FormDesign.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

// The count's place in the window: its right edge and its top.
constexpr int kRight = design::lbl_Steps.Right();
constexpr int kTop = design::lbl_Steps.Top;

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
  auto* label = new TCountLabel(&window, kRight, kTop);
  const QString text = QString::fromStdString(GetParam());
  label->setText(text);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(label->geometry().right() + 1, kRight);

  // A stretch of the window from x = 300 to 520 and y = 40 to 80: four-pixel steps, so that it
  // starts on a whole device pixel at every scale of the table.
  const QRect around(300, 40, 220, 40);
  const QImage shown = window.grab(around).toImage().convertToFormat(QImage::Format_RGB32);
  QImage expected(shown.size(), QImage::Format_RGB32);
  expected.setDevicePixelRatio(shown.devicePixelRatio());
  expected.fill(palette.color(QPalette::Window));
  QPainter painter(&expected);
  painter.setPen(label->palette().color(QPalette::WindowText));
  // The text as the font lays it out, ending at the right edge (its natural width takes in the ink
  // of a last glyph that reaches past its advance), its top at the label's, or lower by whole
  // pixels where its ink rises above the font's ascent.
  QTextLayout layout(text, label->font(), &expected);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const QFontMetricsF metrics(label->font());
  // A count keeps one baseline whatever its digits: it rises as the tallest digit's ink does.
  const bool count =
      !text.isEmpty() && text.toStdString().find_first_not_of("0123456789") == std::string::npos;
  const QString inked = count ? QStringLiteral("0123456789") : text;
  const qreal rise =
      std::ceil(std::max<qreal>(0, -metrics.boundingRect(inked).top() - line.ascent()));
  layout.draw(&painter, QPointF(kRight - around.left() - line.naturalTextWidth(),
                                kTop - around.top() + rise));
  painter.end();
  EXPECT_EQ(shown, expected) << GetParam() << " at pixel ratio " << shown.devicePixelRatio()
                             << ", label " << label->width() << " x " << label->height();
}

// The count changes on every step: counts of as many digits keep the label's geometry, so that
// moving it repaints nothing behind it between frames.
TEST(CountLabel, CountsOfAsManyDigitsKeepItsGeometry) {
  QWidget window;
  window.setFont(TahomaFont(10));
  auto* label = new TCountLabel(&window, kRight, kTop);
  for (const char* digits : {"1", "47", "908", "11835", "2147483647"}) {
    const std::string length(std::strlen(digits), '0');
    label->setText(QString::fromStdString(length));
    const QRect geometry = label->geometry();
    for (char d = '1'; d <= '9'; ++d) {
      label->setText(QString::fromStdString(std::string(length.size(), d)));
      EXPECT_EQ(label->geometry(), geometry) << std::string(length.size(), d);
    }
    label->setText(QString::fromLatin1(digits));
    EXPECT_EQ(label->geometry(), geometry) << digits;
  }
}

// The label keeps room for the longest count from the start: its geometry, made before any
// count, holds every count up to the most digits a step count has, which never moves it.
TEST(CountLabel, FromTheStartItHoldsTheLongestCount) {
  QWidget window;
  window.setFont(TahomaFont(10));
  auto* label = new TCountLabel(&window, kRight, kTop);
  const QRect geometry = label->geometry();
  for (const char* count : {"1", "47", "908", "11835", "999999", "2147483647", "4444444444",
                            "0000000000", "9999999999"}) {
    label->setText(QString::fromLatin1(count));
    EXPECT_EQ(label->geometry(), geometry) << count;
    EXPECT_GE(geometry.width(), label->sizeHint().width()) << count;
    EXPECT_GE(geometry.height(), label->sizeHint().height()) << count;
  }
}

INSTANTIATE_TEST_SUITE_P(ScaledTexts, CountLabelInk,
                         testing::Values("1", "81", "308", "4711", "11835", "81333", "908172",
                                         "1234567", "99999999", "123456789", "2147483647",
                                         "lbl_Steps"));

}  // namespace
}  // namespace sa
