#include "Chart.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

#include "Accessibility.h"
#include "DeviceImage.h"
#include "TahomaFont.h"

namespace sa {
namespace {

constexpr int MajorTick = 5;
constexpr int MinorTick = 3;
constexpr int LabelGap = 2;
constexpr int CaptionOffset = 16;

QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Cuts the segment (x0, y0)-(x1, y1) to the box [left, right] x [top, bottom] (Liang-Barsky);
// false when nothing of it lies inside. Each cut point is found from the end of the segment
// nearer to it, so that an end far outside (a value of 1e17, say) costs the other end no
// precision.
bool ClipSegment(long double& x0, long double& y0, long double& x1, long double& y1,
                 long double left, long double top, long double right, long double bottom) {
  const long double dx = x1 - x0;
  const long double dy = y1 - y0;
  // The parameters at which the segment enters and leaves the box, each measured from the
  // start (t) and from the end (1 - t).
  long double enter = 0.0L, enterFromEnd = 1.0L;
  long double leave = 1.0L, leaveFromEnd = 0.0L;
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double fromStart[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  const long double fromEnd[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0L) {
      if (fromStart[i] < 0.0L) return false;
      continue;
    }
    const long double t = fromStart[i] / p[i];
    // The measure from the end, -fromEnd / p, equals 1 - t but keeps its precision when t is close
    // to 1. From x0 = 0 to x1 = 200 with left = 50, t is 50 / 200 = 0.25 and the measure from the
    // end is 150 / 200 = 0.75.
    if (p[i] < 0.0L && t > enter) {
      enter = t;
      enterFromEnd = -fromEnd[i] / p[i];
    } else if (p[i] > 0.0L && t < leave) {
      leave = t;
      leaveFromEnd = -fromEnd[i] / p[i];
    }
    if (enter > leave) return false;
  }
  auto cut = [&](long double t, long double fromEndT, long double& x, long double& y) {
    if (t <= 0.5L) {
      x = x0 + t * dx;
      y = y0 + t * dy;
    } else {
      x = x1 - fromEndT * dx;
      y = y1 - fromEndT * dy;
    }
  };
  // Copies, because cut still reads the old ends for the second point; an end that needs no cut
  // keeps its exact value.
  long double startX = x0, startY = y0, endX = x1, endY = y1;
  if (enter > 0.0L) cut(enter, enterFromEnd, startX, startY);
  if (leave < 1.0L) cut(leave, leaveFromEnd, endX, endY);
  x0 = startX;
  y0 = startY;
  x1 = endX;
  y1 = endY;
  // NaN fails the comparisons above and would come through uncut; it must not reach the rounding
  // in DrawSegment.
  return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  FScaleFont = TahomaFont(11);
  FElements.reserve(AllocSize);
  // A graphic named by its caption; described by the latest point the screen shows, which is
  // what changes, and then by its accessible description.
  MakeAccessible(this, QAccessible::Graphic, [this](QAccessible::Text kind) {
    if (kind == QAccessible::Name) return FCaption;
    if (kind == QAccessible::Description) return LatestPoint() + accessibleDescription();
    return QString();
  });
}

QString TChart::LatestPoint() const {
  for (std::size_t i = FElements.size(); i-- > 0;) {
    if (!FElements[i].IsLine) continue;
    return QStringLiteral("The latest point: %1 across, %2 up. ")
        .arg(QString::number(FElements[i].X, 'g', 6), QString::number(FElements[i].Y, 'g', 6));
  }
  return QStringLiteral("No point yet. ");
}

void TChart::SetCaption(const QString& caption) {
  FCaption = caption;
  FScalesValid = false;
}

QRect TChart::PlotArea() const {
  return QRect(QPoint(LeftRim, TopRim), QPoint(width() - RightRim, height() - BottomRim));
}

// With columns 50 to 349 and an x range of 0 to 100, x = 50 gives 50 + 0.5 * 299 = 199.5;
// TickPosition and DrawSegment do the rounding. The ends of a range must differ.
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

QRect TChart::ChangeSinceShown() const {
  // And a pixel around it: at a fractional scale a device pixel can straddle its edge, and the
  // toolkit's clip of the area alone may leave out one that shows a pixel within.
  const auto around = [this](const QRect& area) { return area.adjusted(-1, -1, 1, 1) & rect(); };
  const QRect area = PlotArea();
  if (FClearedSinceShown || FElements.size() < FShownEnd) return around(area);
  QRectF change;
  for (std::size_t i = FShownEnd; i < FElements.size(); ++i) {
    const TElement& element = FElements[i];
    if (!element.IsLine) continue;
    const QPointF from =
        i == 0 ? MapToPixel(FStartX, FStartY) : MapToPixel(FElements[i - 1].X, FElements[i - 1].Y);
    const QPointF to = MapToPixel(element.X, element.Y);
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) ||
        !std::isfinite(to.y()))
      return around(area);
    // As DrawSegment reaches, and a pixel for the rounding of its ends.
    const qreal reach = element.Width / 2 + 2;
    change |= QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach);
  }
  // Points far outside map far outside, beyond what a QRect holds: only the area's part counts.
  return around(change.intersected(QRectF(area)).toAlignedRect() & area);
}

void TChart::Clear() {
  // Comparing counts is not enough: with 10 elements shown, a Clear and 12 new ones before the
  // next frame would look like 2 additions.
  FClearedSinceShown = true;
  FElements.clear();
  FStartX = FLastX;
  FStartY = FLastY;
  FPlotStale = true;
}

void TChart::MoveTo(double x, double y) { Append({false, x, y, FDataColor, FLineWidth}); }

void TChart::DrawTo(double x, double y) { Append({true, x, y, FDataColor, FLineWidth}); }

void TChart::Show() {
  if (!isVisible()) return;
  update(ChangeSinceShown());
  FShownEnd = FElements.size();
  FClearedSinceShown = false;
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

int TChart::TickPosition(double value, bool horizontal) const {
  const QPointF p =
      horizontal ? MapToPixel(value, FYScale.RangeLow()) : MapToPixel(FXScale.RangeLow(), value);
  return static_cast<int>(std::lrint(horizontal ? p.x() : p.y()));
}

void TChart::DrawTicks(QPainter& painter, const TChartScale& scale, bool horizontal) const {
  const QRect area = PlotArea();
  const TChartScale::TTicks ticks = scale.Ticks();
  auto tick = [&](double value, int length) {
    const int at = TickPosition(value, horizontal);
    // The tick starts at the first pixel past the frame: with left = 50 the frame is column 49 and
    // a major tick covers columns 48 to 44.
    if (horizontal)
      painter.drawLine(at, area.bottom() + 2, at, area.bottom() + 1 + length);
    else
      painter.drawLine(area.left() - 2, at, area.left() - 1 - length, at);
  };
  for (const double value : ticks.Minor) tick(value, MinorTick);
  for (const double value : ticks.Major) tick(value, MajorTick);
}

void TChart::DrawLabels(QPainter& painter, const TChartScale& scale, bool horizontal) const {
  const QRect area = PlotArea();
  const TChartScale::TTicks ticks = scale.Ticks();
  const QFontMetrics metrics(FScaleFont);
  for (const double value : ticks.Major) {
    const QString text = TChartScale::Label(value, ticks.Decimals);
    const int at = TickPosition(value, horizontal);
    const int textWidth = metrics.horizontalAdvance(text);
    if (horizontal) {
      const int top = area.bottom() + 2 + MajorTick + LabelGap;
      painter.drawText(QRect(at - textWidth, top, 2 * textWidth, metrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, text);
    } else {
      // With left = 50 this is 41, so the label's last column is 40, clear of the tick's end at
      // 44. The box is two text heights tall and centred on the tick.
      const int right = area.left() - 2 - MajorTick - LabelGap;
      painter.drawText(
          QRect(right - textWidth, at - metrics.height(), textWidth, 2 * metrics.height()),
          Qt::AlignRight | Qt::AlignVCenter, text);
    }
  }
}

void TChart::DrawArt(QPainter& painter) const {
  const QRect area = PlotArea();
  // On the system's button face, lines and texts in its button text's colour: as readable as the
  // system's own buttons in any scheme, black on grey in the default one.
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(QPen(palette().color(QPalette::ButtonText), 1));
  // The frame lies just outside the plot area; its bottom and left sides are the scale lines.
  painter.drawRect(area.adjusted(-1, -1, 0, 0));
  DrawTicks(painter, FXScale, true);
  DrawTicks(painter, FYScale, false);
}

void TChart::DrawTexts(QPainter& painter) const {
  const QRect area = PlotArea();
  painter.setPen(QPen(palette().color(QPalette::ButtonText), 1));
  painter.setFont(FScaleFont);
  DrawLabels(painter, FXScale, true);
  DrawLabels(painter, FYScale, false);
  const QFontMetrics metrics(FScaleFont);
  painter.drawText(QRect(0, area.top() - CaptionOffset, area.right() + 1, metrics.height()),
                   Qt::AlignRight | Qt::AlignTop, FCaption);
}

QRect TChart::DrawSegment(QPainter& painter, double x0, double y0, const TElement& line) const {
  const QRect area = PlotArea();
  const QPointF from = MapToPixel(x0, y0);
  const QPointF to = MapToPixel(line.X, line.Y);
  long double fx = from.x(), fy = from.y(), tx = to.x(), ty = to.y();
  // Clipped first, as a far point could exceed an int; an empty rectangle tells SyncPicture that
  // nothing changed.
  if (!ClipSegment(fx, fy, tx, ty, area.left(), area.top(), area.right(), area.bottom())) return {};
  painter.setPen(QPen(ToQColor(line.Color), line.Width, Qt::SolidLine, Qt::SquareCap));
  const QPoint a(static_cast<int>(std::lrint(fx)), static_cast<int>(std::lrint(fy)));
  const QPoint b(static_cast<int>(std::lrint(tx)), static_cast<int>(std::lrint(ty)));
  painter.drawLine(a, b);
  // The returned area decides which pixels ScaleArt refreshes, so one too small would leave old
  // pixels in the picture.
  const int reach = line.Width / 2 + 1;
  return QRect(a, b).normalized().adjusted(-reach, -reach, reach, reach) & area;
}

void TChart::ScaleArt(const QRect& area) {
  // The picture's columns and rows that show the art's columns and rows within `area`.
  const auto first = [](const std::vector<int>& map, int from) {
    return static_cast<int>(std::lower_bound(map.begin(), map.end(), from) - map.begin());
  };
  const auto end = [](const std::vector<int>& map, int to) {
    return static_cast<int>(std::upper_bound(map.begin(), map.end(), to) - map.begin());
  };
  // Both maps must ascend for the binary searches. If FCols were 0 0 1 1 2 2, art columns 1 to 2
  // would give left = 2 and right = 6, the latter excluded.
  const int left = first(FCols, area.left()), right = end(FCols, area.right());
  const int top = first(FRows, area.top()), bottom = end(FRows, area.bottom());
  for (int y = top; y < bottom; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(FPicture.scanLine(y));
    // Picture rows that show the same art row are copied from the one above. The y > top test
    // keeps FRows[y - 1] in range when top is 0.
    if (y > top && FRows[y] == FRows[y - 1]) {
      const auto* above = reinterpret_cast<const std::uint32_t*>(FPicture.constScanLine(y - 1));
      std::copy(above + left, above + right, out + left);
      continue;
    }
    const auto* art = reinterpret_cast<const std::uint32_t*>(FArt.constScanLine(FRows[y]));
    for (int x = left; x < right; ++x) out[x] = art[FCols[x]];
  }
}

void TChart::SyncPicture(qreal ratio, QPointF fraction, std::size_t end) {
  if (FArt.size() != size()) {
    FArt = QImage(size(), QImage::Format_RGB32);
    FScalesValid = false;
  }
  if (FPictureRatio != ratio || FPictureFraction != fraction ||
      FCols.size() != static_cast<std::size_t>(FPicture.width()) || FArt.size() != size()) {
    // Rounded up so that a partly covered pixel at the far edge is included: 369 wide at ratio 1.5
    // and fraction 0.25 is 553.75, hence 554 columns.
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio + fraction.x())),
                       static_cast<int>(std::ceil(height() * ratio + fraction.y())));
    FPicture = QImage(pixels, QImage::Format_RGB32);
    FPicture.setDevicePixelRatio(ratio);
    FPictureRatio = ratio;
    FPictureFraction = fraction;
    MapDevicePixels(0, pixels.width(), ratio, fraction.x(), width(), FCols);
    MapDevicePixels(0, pixels.height(), ratio, fraction.y(), height(), FRows);
    FScalesValid = false;
  }
  const double ranges[4] = {FXScale.RangeLow(), FXScale.RangeHigh(), FYScale.RangeLow(),
                            FYScale.RangeHigh()};
  if (!std::equal(std::begin(ranges), std::end(ranges), std::begin(FDrawnRanges))) {
    std::copy(std::begin(ranges), std::end(ranges), std::begin(FDrawnRanges));
    FScalesValid = false;
  }
  QPainter art(&FArt);
  // Kept for the end of the method, because FScalesValid is set before the texts are drawn.
  const bool whole = !FScalesValid;
  if (whole) {
    DrawArt(art);
    FScalesValid = true;
    FPlotStale = true;
  }
  const QRect area = PlotArea();
  QRect changed = whole ? FArt.rect() : QRect();
  end = std::min(end, FElements.size());
  // Lines cannot be taken off the art, so a smaller end replays the list from the start. This
  // happens when a paint away from the screen has drawn all elements and the screen then wants
  // fewer.
  if (FPlotStale || end < FDrawn) {
    art.fillRect(area, Qt::white);
    changed |= area;
    FDrawn = 0;
    FPenX = FStartX;
    FPenY = FStartY;
    FPlotStale = false;
  }
  art.setClipRect(area);
  for (; FDrawn < end; ++FDrawn) {
    const TElement& element = FElements[FDrawn];
    if (element.IsLine) changed |= DrawSegment(art, FPenX, FPenY, element);
    FPenX = element.X;
    FPenY = element.Y;
  }
  // Drawing has to be finished before ScaleArt reads the art's pixels.
  art.end();
  if (!changed.isEmpty()) ScaleArt(changed);
  if (whole) {
    // The texts lie outside the plot area, so the art drawn later never covers them.
    QPainter texts(&FPicture);
    // The painter scales by the ratio, so at ratio 1.25 a fraction of 0.5 is given as 0.4.
    texts.translate(fraction / ratio);
    DrawTexts(texts);
  }
}

void TChart::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (const std::optional<TDeviceImage> device = DeviceImage(painter, rect(), event->region())) {
    // The picture's pixels go into the device's as they are, its grid on the device's.
    const QPointF origin = device->Transform.map(QPointF(0, 0));
    const QPoint whole(static_cast<int>(std::floor(origin.x())),
                       static_cast<int>(std::floor(origin.y())));
    SyncPicture(device->Transform.m11(), origin - QPointF(whole), FElements.size());
    for (const QRect& area : device->Pixels) {
      const QRect from = area.translated(-whole) & FPicture.rect();
      for (int y = from.top(); y <= from.bottom(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(FPicture.constScanLine(y));
        std::copy(line + from.left(), line + from.right() + 1,
                  device->Line(y + whole.y()) + from.left() + whole.x());
      }
    }
    return;
  }
  SyncPicture(devicePixelRatioF(), QPointF(), FElements.size());
  painter.drawImage(QRectF(rect()), FPicture, QRectF(FPicture.rect()));
}

}  // namespace sa
