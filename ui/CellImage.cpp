/*
 * Paints a square canvas into a widget. For each paint, index maps say which canvas column and row
 * every target pixel shows, and the canvas renders through them. Painting first tries to write
 * straight into the raster image behind the painter; if that is refused, it renders into FFrame
 * and lets the painter draw it. Both ways refill the shared FCols and FRows before each Render.
 */
#include "CellImage.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace sa {

TCellImage::TCellImage(QWidget* parent, int squarePitch)
    : QWidget(parent), FSquarePitch(squarePitch), FRepaint(this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TSquareCanvas& TCellImage::Canvas() {
  // The widget's size is read at the first call only, so the widget must have its size by then.
  if (!FCanvas) FCanvas = std::make_unique<TSquareCanvas>(width(), height(), FSquarePitch);
  return *FCanvas;
}

void TCellImage::Invalidate() { FRepaint.Request(); }

void TCellImage::MapDevicePixels(int first, int count, double scale, double offset, int size,
                                 std::vector<int>& map) const {
  map.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Samples at the pixel's centre: with scale 1.5 and offset 0, pixels 0 to 3 give 0.33, 1, 1.67
    // and 2.33, so columns 0, 1, 1, 2. The clamp catches edge pixels whose centre lies outside the
    // picture; it needs size >= 1, which paintEvent ensures.
    const double centre = (first + i + 0.5 - offset) / scale;
    map[static_cast<std::size_t>(i)] =
        std::clamp(static_cast<int>(std::floor(centre)), 0, size - 1);
  }
}

bool TCellImage::PaintIntoDevice(QPainter& painter, const QRegion& region) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  // Formats whose pixels are 0xFFRRGGBB words when opaque, the canvas's own words.
  const QImage::Format format = image->format();
  // On a shared image, bits() would first copy the pixels and so move the buffer away from the
  // active painter.
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
       format != QImage::Format_ARGB32_Premultiplied) ||
      !image->isDetached())
    return false;
  const QTransform transform = painter.deviceTransform();
  // Columns and rows can be mapped separately only without rotation, shear or mirroring.
  if (transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0)
    return false;

  // The device pixels this paint may change: those the system lets it paint, within the
  // widget and the image.
  const QRect widgetPixels = transform.mapRect(QRectF(rect())).toAlignedRect();
  // Writing to memory bypasses the painter's clipping, so it is applied by hand here, in device
  // pixels.
  QRegion pixels = engine->systemClip();
  if (pixels.isEmpty()) pixels = transform.mapRect(QRectF(region.boundingRect())).toAlignedRect();
  pixels &= widgetPixels & image->rect();
  auto* bits = reinterpret_cast<std::uint32_t*>(image->bits());
  const auto wordsPerLine = static_cast<std::size_t>(image->bytesPerLine()) / sizeof *bits;
  for (const QRect& area : pixels) {
    MapDevicePixels(area.left(), area.width(), transform.m11(), transform.dx(), FCanvas->Width(),
                    FCols);
    MapDevicePixels(area.top(), area.height(), transform.m22(), transform.dy(), FCanvas->Height(),
                    FRows);
    FCanvas->Render(bits + static_cast<std::size_t>(area.top()) * wordsPerLine +
                        static_cast<std::size_t>(area.left()),
                    wordsPerLine, FCols, FRows);
  }
  return true;
}

void TCellImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!FCanvas || FCanvas->Width() == 0 || FCanvas->Height() == 0) {
    painter.fillRect(event->rect(), Qt::black);
    return;
  }
  if (PaintIntoDevice(painter, event->region())) return;
  // Anything else gets the picture as an image, enlarged without smoothing.
  const QRect area = event->rect() & QRect(0, 0, FCanvas->Width(), FCanvas->Height());
  if (area.isEmpty()) return;
  if (FFrame.size() != area.size()) FFrame = QImage(area.size(), QImage::Format_RGB32);
  // The map is one to one because drawImage applies the painter's own scaling.
  MapDevicePixels(area.left(), area.width(), 1.0, 0.0, FCanvas->Width(), FCols);
  MapDevicePixels(area.top(), area.height(), 1.0, 0.0, FCanvas->Height(), FRows);
  FCanvas->Render(reinterpret_cast<std::uint32_t*>(FFrame.bits()),
                  static_cast<std::size_t>(FFrame.bytesPerLine()) / sizeof(std::uint32_t), FCols,
                  FRows);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(area, FFrame);
}

}  // namespace sa
