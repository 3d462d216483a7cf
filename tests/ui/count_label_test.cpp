#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "CountLabel.h"
#include "Fonts.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

// The label draws digits as glyphs, without shaping them; they must come out as the font's own
// text drawing gives them, at whatever pixel ratio the screen has.
TEST(CountLabel, DrawsItsTextAsTheFontDrawsItAtThePixelRatio) {
  QWidget window;
  window.resize(600, 100);
  window.setFont(TahomaFont(10));
  auto* label = new TCountLabel(&window, 501, 56);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const char* text : {"1234567890", "1", "908", "2147483647", "lbl_Steps"}) {
    label->setText(QString::fromLatin1(text));
    EXPECT_EQ(label->geometry().right() + 1, 501) << text;
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(drawn.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(drawn.devicePixelRatio());
    expected.fill(window.palette().color(QPalette::Window));
    QPainter painter(&expected);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(0, 0), label->size()), Qt::AlignRight | Qt::AlignTop,
                     QString::fromLatin1(text));
    painter.end();
    EXPECT_EQ(drawn, expected) << text << " at pixel ratio " << drawn.devicePixelRatio();
  }
}

}  // namespace
}  // namespace sa
