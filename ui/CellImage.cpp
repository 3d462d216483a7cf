#include "CellImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace sa {

TCellImage::TCellImage(QWidget* parent, int squarePitch)
    : QWidget(parent), FSquarePitch(squarePitch), FRepaint(this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TSquareCanvas& TCellImage::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TSquareCanvas>(width(), height(), FSquarePitch);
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
  const QRect area = event->rect() & FFrame.rect();
  // Format_RGB32 holds 0xFFRRGGBB words, the order the canvas renders in.
  FCanvas->Render(reinterpret_cast<std::uint32_t*>(FFrame.bits()),
                  static_cast<std::size_t>(FFrame.bytesPerLine()) / sizeof(std::uint32_t),
                  area.left(), area.top(), area.right() + 1, area.bottom() + 1);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(area, FFrame, area);
}

}  // namespace sa
