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
    FFrame = QImage(FCanvas->Width(), FCanvas->Height(), QImage::Format_RGB32);
  }
  return *FCanvas;
}

void TCellImage::Invalidate() { FRepaint.Request(); }

void TCellImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!FCanvas) {
    painter.fillRect(event->rect(), Qt::black);
    return;
  }
  // 0xFFBBGGRR words become 0xFFRRGGBB ones: red and blue swap places.
  const QRect area = event->rect() & FFrame.rect();
  const std::uint32_t* bits = FCanvas->Bits();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const std::uint32_t* from = bits + static_cast<std::size_t>(y) * FCanvas->Width();
    auto* to = reinterpret_cast<std::uint32_t*>(FFrame.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      const std::uint32_t word = from[x];
      to[x] = (word & 0xFF00FF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
    }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(area, FFrame, area);
}

}  // namespace sa
