#include "CountLabel.h"

#include <QEvent>
#include <QPainter>

#include "Accessibility.h"

namespace sa {

TCountLabel::TCountLabel(QWidget* parent, int rightEdge, int top, TFrameClock* frames)
    : QWidget(parent),
      FMetrics(font()),
      FRightEdge(rightEdge),
      FFrameRequest(frames, [this] { ShowFrame(); }) {
  MeasureFont();
  move(rightEdge, top);
  // Read as static text holding the count; a new count is told once a frame at most.
  MakeAccessible(this, QAccessible::StaticText, [this](QAccessible::Text kind) {
    return kind == QAccessible::Name ? FText : QString();
  });
}

void TCountLabel::ShowFrame() {
  update();
  if (!QAccessible::isActive() || FText == FAnnounced) return;
  FAnnounced = FText;
  AnnounceChange(this, QAccessible::NameChanged);
}

bool TCountLabel::AllDigits(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

void TCountLabel::MeasureFont() {
  FMetrics = QFontMetrics(font());
  FDigitWidth = FMetrics.horizontalAdvance(QLatin1Char('0'));
  for (char c = '1'; c <= '9'; ++c)
    if (FMetrics.horizontalAdvance(QLatin1Char(c)) != FDigitWidth) FDigitWidth = 0;
  FRawFont = QRawFont::fromFont(font());
  FDigitGlyphs = FRawFont.isValid() ? FRawFont.glyphIndexesForString(QStringLiteral("0123456789"))
                                    : QVector<quint32>();
  if (FDigitGlyphs.size() != 10 || FDigitGlyphs.contains(0)) {
    FDigitGlyphs.clear();
    return;
  }
  FDigitAdvances.clear();
  for (const QPointF& advance : FRawFont.advancesForGlyphIndexes(FDigitGlyphs))
    FDigitAdvances.push_back(advance.x());
  FAscent = QFontMetricsF(font()).ascent();
}

void TCountLabel::setText(const QString& text) {
  if (text == FText) return;
  // Counts of as many digits as before are as wide as before.
  const bool sameWidth =
      FDigitWidth > 0 && text.size() == FText.size() && AllDigits(text) && AllDigits(FText);
  FText = text;
  if (!sameWidth) FitToText();
  FFrameRequest.Request();
}

QSize TCountLabel::sizeHint() const {
  // Character by character: a count needs no text shaping, which would cost more than a step.
  int width = 0;
  for (const QChar c : FText) width += FMetrics.horizontalAdvance(c);
  return QSize(width, FMetrics.height());
}

void TCountLabel::FitToText() {
  const QSize size = sizeHint();
  if (size != this->size())
    setGeometry(FRightEdge - size.width(), y(), size.width(), size.height());
}

void TCountLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    MeasureFont();
    FitToText();
  }
  QWidget::changeEvent(event);
}

void TCountLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  if (FDigitGlyphs.isEmpty() || !AllDigits(FText)) {
    painter.drawText(rect(), Qt::AlignRight | Qt::AlignTop, FText);
    return;
  }
  // The digits from the right edge leftwards, each at the font's own advance.
  QVector<quint32> glyphs(FText.size());
  QVector<QPointF> positions(FText.size());
  qreal x = width();
  for (qsizetype i = FText.size() - 1; i >= 0; --i) {
    const int digit = FText[i].unicode() - '0';
    x -= FDigitAdvances[digit];
    glyphs[i] = FDigitGlyphs[digit];
    positions[i] = QPointF(x, FAscent);
  }
  QGlyphRun run;
  run.setRawFont(FRawFont);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  painter.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace sa
