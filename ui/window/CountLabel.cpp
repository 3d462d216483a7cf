#include "CountLabel.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Accessibility.h"

namespace sa {
namespace {

// Font measures come in 64ths of a pixel: a sum a little above a whole pixel is that pixel.
constexpr qreal Slack = 1.0 / 128;
// The most digits a step count has: 2147483647.
constexpr int CountDigits = 10;

}  // namespace

TCountLabel::TCountLabel(QWidget* parent, int rightEdge, int top)
    : QWidget(parent), FMetrics(font()), FRightEdge(rightEdge) {
  MeasureFont();
  move(rightEdge, top);
  FitToText(FText);
  // Read as static text holding the count, by name and as text.
  MakeAccessible(
      this, QAccessible::StaticText,
      [this](QAccessible::Text kind) { return kind == QAccessible::Name ? FText : QString(); },
      TAccessibleChildren::Shown, TAccessibleReading::NameAsText);
}

bool TCountLabel::AllDigits(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

void TCountLabel::MeasureFont() {
  FMetrics = QFontMetrics(font());
  FAscent = QFontMetricsF(font()).ascent();
  FRawFont = QRawFont::fromFont(font());
  FDigitGlyphs = FRawFont.isValid() ? FRawFont.glyphIndexesForString(QStringLiteral("0123456789"))
                                    : QVector<quint32>();
  if (FDigitGlyphs.size() != 10 || FDigitGlyphs.contains(0)) {
    FDigitGlyphs.clear();
    return;
  }
  FDigitAdvances.clear();
  FDigitInk.clear();
  for (const QPointF& advance : FRawFont.advancesForGlyphIndexes(FDigitGlyphs))
    FDigitAdvances.push_back(advance.x());
  for (const quint32 glyph : FDigitGlyphs) FDigitInk.push_back(FRawFont.boundingRect(glyph));
  // As the font's text layout does: a last glyph whose ink reaches past its advance widens the
  // text by that much, so that right-aligned text keeps its ink.
  const QFontMetricsF metrics(font());
  FDigitOverhangs.clear();
  for (char c = '0'; c <= '9'; ++c)
    FDigitOverhangs.push_back(std::max<qreal>(0, -metrics.rightBearing(QLatin1Char(c))));
  FDigitsOverhang = *std::max_element(FDigitOverhangs.begin(), FDigitOverhangs.end());
  FDigitsInkTop = 0;
  FDigitsInkBottom = 0;
  for (const QRectF& ink : FDigitInk) {
    FDigitsInkTop = std::min(FDigitsInkTop, ink.top());
    FDigitsInkBottom = std::max(FDigitsInkBottom, ink.bottom());
  }
}

TCountLabel::TTextBox TCountLabel::Measure(const QString& text) const {
  TTextBox box;
  if (DrawnAsGlyphs(text)) {
    // Digit by digit: a count needs no text shaping (see FDigitGlyphs).
    // Counts of as many digits take the same room and baseline, whatever their last digit or
    // their ink, so the room of the longest count takes every count: the label keeps its
    // geometry from step to step, which would otherwise repaint it and the window behind it
    // outside the frames (window_bench: 6500 updates in 3000 steps instead of 550, 4 to 7
    // points of a core more).
    qreal advance = 0;
    for (const QChar c : text) {
      const int digit = c.unicode() - '0';
      box.InkLeft = std::min(box.InkLeft, advance + FDigitInk[digit].left());
      advance += FDigitAdvances[digit];
    }
    box.InkTop = FDigitsInkTop;
    box.InkBottom = FDigitsInkBottom;
    box.Width = advance + (text.isEmpty() ? 0 : FDigitOverhangs[text.back().unicode() - '0']);
    box.Room = advance + FDigitsOverhang;
  } else {
    const QFontMetricsF metrics(font());
    constexpr qreal Room = 1e6;
    box.Width =
        metrics.boundingRect(QRectF(0, 0, Room, Room), Qt::AlignLeft | Qt::AlignTop, text).width();
    const QRectF ink = metrics.boundingRect(text);
    box.InkLeft = std::min<qreal>(0, ink.left());
    box.InkTop = ink.top();
    box.InkBottom = ink.bottom();
    box.Room = box.Width;
  }
  return box;
}

bool TCountLabel::DrawnAsGlyphs(const QString& text) const {
  return !FDigitGlyphs.isEmpty() && AllDigits(text);
}

void TCountLabel::setText(const QString& text) {
  if (text == FText) return;
  FText = text;
  FitToText(FText);
  update();
}

int TCountLabel::Baseline(const TTextBox& box) const {
  // The font's ascent, or lower by whole pixels where the ink rises above it.
  return static_cast<int>(std::ceil(std::max(FAscent, -box.InkTop) - Slack));
}

QSize TCountLabel::sizeHint() const { return RoomFor(FText); }

QSize TCountLabel::RoomFor(const QString& text) const {
  // From the right edge, where the text ends, leftwards over the text or its ink if that reaches
  // further; down to the font's descent or the ink's bottom, whichever is lower.
  const TTextBox box = Measure(text);
  const int width = static_cast<int>(std::ceil(box.Room - box.InkLeft - Slack));
  const int height =
      std::max(FMetrics.height() + Baseline(box) - static_cast<int>(std::ceil(FAscent - Slack)),
               static_cast<int>(std::ceil(Baseline(box) + box.InkBottom - Slack)));
  return QSize(std::max(width, 0), height);
}

void TCountLabel::FitToText(const QString& text) {
  QSize size = RoomFor(text).expandedTo(FRoom);
  // Every digit as the longest count, each in the widest digit's room.
  for (char digit = '0'; digit <= '9'; ++digit)
    size = size.expandedTo(RoomFor(QString(CountDigits, QLatin1Char(digit))));
  if (size == FRoom) return;
  FRoom = size;
  setGeometry(FRightEdge - size.width(), y(), size.width(), size.height());
}

void TCountLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    MeasureFont();
    // Another font takes other room: the label fits it anew.
    FRoom = QSize();
    FitToText(FText);
  }
  QWidget::changeEvent(event);
}

void TCountLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QString& text = FText;
  // The text ends at the right edge as the font's text layout ends it: with the ink of its last
  // glyph, where that reaches past the glyph's advance.
  const TTextBox box = Measure(text);
  const qreal start = width() - box.Width;
  const int baseline = Baseline(box);
  if (!DrawnAsGlyphs(text)) {
    painter.drawText(QPointF(start, baseline), text);
    return;
  }
  // The digits at the font's own advances.
  QVector<quint32> glyphs(text.size());
  QVector<QPointF> positions(text.size());
  qreal x = start;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int digit = text[i].unicode() - '0';
    glyphs[i] = FDigitGlyphs[digit];
    positions[i] = QPointF(x, baseline);
    x += FDigitAdvances[digit];
  }
  QGlyphRun run;
  run.setRawFont(FRawFont);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  painter.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace sa
