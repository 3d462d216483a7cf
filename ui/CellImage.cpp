#include "CellImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace sa {

TCellImage::TCellImage(QWidget* parent) : QWidget(parent), FRepaint(this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TBitmapCanvas& TCellImage::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(width(), height());
    // A little-endian 0xFFBBGGRR word holds the bytes red, green, blue, opaque alpha.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    FPicture = QImage(reinterpret_cast<const uchar*>(FCanvas->Bits()), FCanvas->Width(),
                      FCanvas->Height(), FCanvas->BytesPerLine(), QImage::Format_RGBX8888);
  }
  return *FCanvas;
}

void TCellImage::Invalidate() { FRepaint.Request(); }

void TCellImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (FPicture.isNull()) {
    painter.fillRect(event->rect(), Qt::black);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(event->rect(), FPicture, event->rect());
}

}  // namespace sa
