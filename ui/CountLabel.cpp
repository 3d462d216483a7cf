/*
 * Shows a text in a widget kept as large as the text. setText and a font change both pass through
 * FitToText, which measures with FMetrics and moves the left edge so that the right one stays.
 */
#include "CountLabel.h"

#include <QEvent>
#include <QPainter>

namespace sa {

TCountLabel::TCountLabel(QWidget* parent, int rightEdge, int top)
    : QWidget(parent), FMetrics(font()), FRightEdge(rightEdge), FRepaint(this) {
  move(rightEdge, top);
}

void TCountLabel::setText(const QString& text) {
  if (text == FText) return;
  FText = text;
  FitToText();
  FRepaint.Request();
}

QSize TCountLabel::sizeHint() const {
  // Character by character: a count needs no text shaping, which would cost more than a step.
  int width = 0;
  for (const QChar c : FText) width += FMetrics.horizontalAdvance(c);
  return QSize(width, FMetrics.height());
}

void TCountLabel::FitToText() {
  const QSize size = sizeHint();
  // With the right edge at 200, a text 30 wide puts x at 170.
  if (size != this->size())
    setGeometry(FRightEdge - size.width(), y(), size.width(), size.height());
}

void TCountLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // Renewed first, since FitToText measures with it.
    FMetrics = QFontMetrics(font());
    FitToText();
  }
  QWidget::changeEvent(event);
}

void TCountLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignRight | Qt::AlignTop, FText);
}

}  // namespace sa
