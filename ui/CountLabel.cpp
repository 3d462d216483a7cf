#include "CountLabel.h"

#include <QEvent>
#include <QPainter>

namespace sa {

TCountLabel::TCountLabel(QWidget* parent, int rightEdge, int top)
    : QWidget(parent), FRightEdge(rightEdge), FRepaint(this) {
  move(rightEdge, top);
}

void TCountLabel::setText(const QString& text) {
  if (text == FText) return;
  FText = text;
  FitToText();
  FRepaint.Request();
}

QSize TCountLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return QSize(metrics.horizontalAdvance(FText), metrics.height());
}

void TCountLabel::FitToText() {
  const QSize size = sizeHint();
  if (size != this->size())
    setGeometry(FRightEdge - size.width(), y(), size.width(), size.height());
}

void TCountLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) FitToText();
  QWidget::changeEvent(event);
}

void TCountLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignRight | Qt::AlignTop, FText);
}

}  // namespace sa
