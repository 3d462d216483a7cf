/*
 * Keeps a chart as a list of move and line elements and as a picture of the whole control. Adding
 * elements draws nothing; Show requests a repaint, and paintEvent has SyncPlot bring the picture
 * up to date before copying it to the screen. New elements are added to the picture as it stands,
 * a cleared list repaints the plot area, and a changed size, pixel ratio, range, caption, palette
 * or font redraws everything by replaying the list. FScalesValid, FPlotStale and FDrawn carry this
 * state from one paint to the next.
 */
#include "Chart.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "Fonts.h"

namespace sa {
namespace {

constexpr int MajorTick = 5;
constexpr int MinorTick = 3;
constexpr int LabelGap = 2;
constexpr int CaptionOffset = 16;

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Cuts the segment (x0, y0)-(x1, y1) to the box [left, right] x [top, bottom] (Liang-Barsky);
// false when nothing of it lies inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top,
                 double right, double bottom) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double enter = 0.0;
  double leave = 1.0;
  // Entries go left, right, top, bottom. A negative p means the segment runs inwards across that
  // edge, a positive one outwards. From x0 = 0 to x1 = 100 with left = 50, p is -100 and q is -50,
  // so enter becomes 0.5 and the new start is x = 50.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: there is no crossing to divide for, and a negative q puts the segment
    // wholly outside.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  // Held aside because the end point below is still reckoned from the old start.
  const double startX = x0 + enter * dx;
  const double startY = y0 + enter * dy;
  x1 = x0 + leave * dx;
  y1 = y0 + leave * dy;
  x0 = startX;
  y0 = startY;
  // A NaN slips through the comparisons above, so it is caught here, before the caller rounds to
  // int.
  return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent), FRepaint(this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  FScaleFont = TahomaFont(11);
  FElements.reserve(AllocSize);
}

void TChart::SetCaption(const QString& caption) {
  FCaption = caption;
  FScalesValid = false;
}

QRect TChart::PlotArea() const {
  return QRect(QPoint(LeftRim, TopRim), QPoint(width() - RightRim, height() - BottomRim));
}

// The vertical axis is turned round, as rows count downwards: with the range -3 to 3 and rows 20
// to 280, y = 0 gives fy = 0.5 and row 150. The ends of a range must differ, or this divides by
// zero.
QPointF TChart::MapToPixel(double x, double y) const {
  const QRect area = PlotArea();
  const double fx = (x - FXScale.RangeLow()) / (FXScale.RangeHigh() - FXScale.RangeLow());
  const double fy = (y - FYScale.RangeLow()) / (FYScale.RangeHigh() - FYScale.RangeLow());
  return QPointF(area.left() + fx * (area.right() - area.left()),
                 area.bottom() - fy * (area.bottom() - area.top()));
}

void TChart::Append(const TElement& element) {
  if (FElements.size() == FElements.capacity()) FElements.reserve(FElements.size() + AllocSize);
  FElements.push_back(element);
  FLastX = element.X;
  FLastY = element.Y;
}

void TChart::Clear() {
  FElements.clear();
  // The pen stays where it was, so a DrawTo after Clear goes on from the last point of the removed
  // list.
  FStartX = FLastX;
  FStartY = FLastY;
  FPlotStale = true;
}

void TChart::MoveTo(double x, double y) { Append({false, x, y, FDataColor, FLineWidth}); }

void TChart::DrawTo(double x, double y) { Append({true, x, y, FDataColor, FLineWidth}); }

void TChart::Show() {
  if (isVisible()) FRepaint.Request(PlotArea());
}

void TChart::resizeEvent(QResizeEvent* event) {
  FScalesValid = false;
  QWidget::resizeEvent(event);
}

void TChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
    FScalesValid = false;
  QWidget::changeEvent(event);
}

void TChart::DrawScale(QPainter& painter, const TChartScale& scale, bool horizontal) const {
  const QRect area = PlotArea();
  const TChartScale::TTicks ticks = scale.Ticks();
  const QFontMetrics metrics(FScaleFont);
  auto position = [&](double value) {
    const QPointF p =
        horizontal ? MapToPixel(value, FYScale.RangeLow()) : MapToPixel(FXScale.RangeLow(), value);
    return static_cast<int>(std::lrint(horizontal ? p.x() : p.y()));
  };
  auto tick = [&](double value, int length) {
    // The frame occupies row bottom + 1, so with bottom = 280 a major tick on the horizontal scale
    // covers rows 282 to 286.
    const int at = position(value);
    if (horizontal)
      painter.drawLine(at, area.bottom() + 2, at, area.bottom() + 1 + length);
    else
      painter.drawLine(area.left() - 2, at, area.left() - 1 - length, at);
  };
  for (const double value : ticks.Minor) tick(value, MinorTick);
  for (const double value : ticks.Major) {
    tick(value, MajorTick);
    const QString text = TChartScale::Label(value, ticks.Decimals);
    const int at = position(value);
    const int textWidth = metrics.horizontalAdvance(text);
    if (horizontal) {
      const int top = area.bottom() + 2 + MajorTick + LabelGap;
      painter.drawText(QRect(at - textWidth, top, 2 * textWidth, metrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, text);
    } else {
      const int right = area.left() - 2 - MajorTick - LabelGap;
      painter.drawText(
          QRect(right - textWidth, at - metrics.height(), textWidth, 2 * metrics.height()),
          Qt::AlignRight | Qt::AlignVCenter, text);
    }
  }
}

void TChart::DrawScales(QPainter& painter) const {
  const QRect area = PlotArea();
  // This covers the plot area too, which is why SyncPlot marks the plot stale afterwards.
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(QPen(Qt::black, 1));
  painter.setFont(FScaleFont);
  // The frame lies just outside the plot area; its bottom and left sides are the scale lines.
  painter.drawRect(area.adjusted(-1, -1, 0, 0));
  DrawScale(painter, FXScale, true);
  DrawScale(painter, FYScale, false);
  const QFontMetrics metrics(FScaleFont);
  painter.drawText(QRect(0, area.top() - CaptionOffset, area.right() + 1, metrics.height()),
                   Qt::AlignRight | Qt::AlignTop, FCaption);
}

void TChart::DrawSegment(QPainter& painter, double x0, double y0, const TElement& line) const {
  const QRect area = PlotArea();
  const QPointF from = MapToPixel(x0, y0);
  const QPointF to = MapToPixel(line.X, line.Y);
  double fx = from.x(), fy = from.y(), tx = to.x(), ty = to.y();
  // Clipping comes before rounding, since a point far outside could exceed what an int holds.
  if (!ClipSegment(fx, fy, tx, ty, area.left(), area.top(), area.right(), area.bottom())) return;
  painter.setPen(QPen(ToQColor(line.Color), line.Width, Qt::SolidLine, Qt::SquareCap));
  painter.drawLine(QPoint(static_cast<int>(std::lrint(fx)), static_cast<int>(std::lrint(fy))),
                   QPoint(static_cast<int>(std::lrint(tx)), static_cast<int>(std::lrint(ty))));
}

void TChart::SyncPlot() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (FPicture.size() != pixels || FPicture.devicePixelRatio() != ratio) {
    // A new QImage has undefined contents, so everything must be drawn again.
    FPicture = QImage(pixels, QImage::Format_RGB32);
    FPicture.setDevicePixelRatio(ratio);
    FScalesValid = false;
  }
  const double ranges[4] = {FXScale.RangeLow(), FXScale.RangeHigh(), FYScale.RangeLow(),
                            FYScale.RangeHigh()};
  // XScale and YScale hand out references, so a range can change without a call to the chart;
  // comparing with the last drawn ranges finds it.
  if (!std::equal(std::begin(ranges), std::end(ranges), std::begin(FDrawnRanges))) {
    std::copy(std::begin(ranges), std::end(ranges), std::begin(FDrawnRanges));
    FScalesValid = false;
  }
  QPainter painter(&FPicture);
  if (!FScalesValid) {
    DrawScales(painter);
    FScalesValid = true;
    FPlotStale = true;
  }
  const QRect area = PlotArea();
  if (FPlotStale) {
    painter.fillRect(area, Qt::white);
    FDrawn = 0;
    FPenX = FStartX;
    FPenY = FStartY;
    FPlotStale = false;
  }
  // Set after the scales and the white fill, so that wide lines cannot spill onto the frame.
  painter.setClipRect(area);
  for (; FDrawn < FElements.size(); ++FDrawn) {
    const TElement& element = FElements[FDrawn];
    if (element.IsLine) DrawSegment(painter, FPenX, FPenY, element);
    FPenX = element.X;
    FPenY = element.Y;
  }
}

void TChart::paintEvent(QPaintEvent* event) {
  SyncPlot();
  QPainter painter(this);
  painter.drawImage(event->rect(), FPicture,
                    QRectF(QPointF(event->rect().topLeft()) * FPicture.devicePixelRatio(),
                           QSizeF(event->rect().size()) * FPicture.devicePixelRatio()));
}

}  // namespace sa
