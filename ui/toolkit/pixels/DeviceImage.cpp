#include "DeviceImage.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace sa {

void MapDevicePixels(int first, int count, double scale, double offset, int size,
                     std::vector<int>& map) {
  map.resize(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const double centre = (first + i + 0.5 - offset) / scale;
    map[static_cast<std::size_t>(i)] =
        std::clamp(static_cast<int>(std::floor(centre)), 0, std::max(size - 1, 0));
  }
}

bool PaintsOnScreen(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = painter.device();
  if (!engine || !device || device->devType() != QInternal::Widget) return false;
  QBackingStore* store = static_cast<QWidget*>(device)->window()->backingStore();
  return store && engine->paintDevice() == store->paintDevice();
}

std::optional<TDeviceImage> DeviceImage(QPainter& painter, const QRect& widget,
                                        const QRegion& region) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return std::nullopt;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
       format != QImage::Format_ARGB32_Premultiplied) ||
      !image->isDetached())
    return std::nullopt;
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0)
    return std::nullopt;
  QRegion pixels = engine->systemClip();
  if (pixels.isEmpty()) pixels = transform.mapRect(QRectF(region.boundingRect())).toAlignedRect();
  pixels &= transform.mapRect(QRectF(widget)).toAlignedRect() & image->rect();
  return TDeviceImage{image, transform, pixels};
}

}  // namespace sa
