#include "CellImage.h"

#include <QPaintEvent>
#include <QPainter>

#include "DeviceImage.h"
#include "RectUnion.h"

namespace sa {

TCellImage::TCellImage(QWidget* parent, int width, int height, int squarePitch)
    : QWidget(parent), FPicture(width, height, squarePitch) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(width, height);
}

void TCellImage::Show(const std::optional<TStepResult>& step, int cols, int rows) {
  FStep = step;
  FGridCols = cols;
  FGridRows = rows;
  // The rows of squares that changed, across the whole width: a few rectangles for the toolkit
  // to paint, where the changed squares alone would be one for each run of them. And a pixel
  // above and below: at a fractional scale a device pixel can straddle a changed square and its
  // neighbour, and the toolkit's clip of the area alone may leave it out.
  std::vector<QRect> changes;
  for (const TSquareCanvas::TArea& area : FPicture.TakeChanges())
    changes.push_back(QRect(0, area.Top - 1, width(), area.Bottom - area.Top + 2) & rect());
  const QRegion region = UnionOfRects(std::move(changes));
  if (region.isEmpty()) return;
  update(region);
  // And through the window, so that the pixel around the change reaches past the panel's
  // visible edge too. At a fractional scale under a title bar the toolkit draws itself (Qt 6.8
  // on Wayland), the toolkit paints the window into its buffer at the frame's margins rounded to
  // device pixels, but works out from the margins unrounded which device pixels a repainted area
  // changed, those it tells the compositor of and copies into its next buffer: at 1.5 under
  // GNOME's title bar, half a device pixel off, and the row straddling the panel's bottom edge
  // would stay on the screen as it was. The window repaints only what the panel does not cover.
  window()->update(region.translated(mapTo(window(), QPoint(0, 0))));
}

QString TCellImage::Description() const {
  const QString grid = QStringLiteral("%1 by %2 cells").arg(FGridCols).arg(FGridRows);
  if (!FStep) return grid + QStringLiteral(", each +1 in white or -1 in black, as set up.");
  // What changes first: a screen reader reads it before the rest.
  return QStringLiteral(
             "Largest value %1 in the green cell, column %2, row %3 from top left. %4, grey "
             "levels scaled to it.")
      .arg(QString::number(static_cast<double>(FStep->Max), 'g', 6))
      .arg(FStep->MaxCol)
      .arg(FStep->MaxRow)
      .arg(grid);
}

void TCellImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (FPicture.Width() == 0 || FPicture.Height() == 0) {
    painter.fillRect(event->rect(), Qt::black);
    return;
  }
  if (!PaintIntoDevice(painter, event->region())) PaintAsImage(painter, event->rect());
}

bool TCellImage::PaintIntoDevice(QPainter& painter, const QRegion& region) {
  const std::optional<TDeviceImage> device = DeviceImage(painter, rect(), region);
  if (!device) return false;
  const QTransform& transform = device->Transform;
  QImage& image = *device->Image;
  const auto wordsPerLine = static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t);
  for (const QRect& pixels : device->Pixels) {
    MapDevicePixels(pixels.left(), pixels.width(), transform.m11(), transform.dx(),
                    FPicture.Width(), FCols);
    MapDevicePixels(pixels.top(), pixels.height(), transform.m22(), transform.dy(),
                    FPicture.Height(), FRows);
    FPicture.Render(device->Line(pixels.top()) + pixels.left(), wordsPerLine, FCols, FRows);
  }
  return true;
}

void TCellImage::PaintAsImage(QPainter& painter, const QRect& rect) {
  const QRect area = rect & QRect(0, 0, FPicture.Width(), FPicture.Height());
  if (area.isEmpty()) return;
  if (FImage.size() != area.size()) FImage = QImage(area.size(), QImage::Format_RGB32);
  MapDevicePixels(area.left(), area.width(), 1.0, 0.0, FPicture.Width(), FCols);
  MapDevicePixels(area.top(), area.height(), 1.0, 0.0, FPicture.Height(), FRows);
  FPicture.Render(reinterpret_cast<std::uint32_t*>(FImage.bits()),
                  static_cast<std::size_t>(FImage.bytesPerLine()) / sizeof(std::uint32_t), FCols,
                  FRows);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(area, FImage);
}

}  // namespace sa
