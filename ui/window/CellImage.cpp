#include "CellImage.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include "Accessibility.h"
#include "DevicePixels.h"

namespace sa {

TCellImage::TCellImage(QWidget* parent, int squarePitch, TFrameClock* frames)
    : QWidget(parent), FSquarePitch(squarePitch), FFrameRequest(frames, [this] { ShowFrame(); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TSquareCanvas& TCellImage::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TSquareCanvas>(width(), height(), FSquarePitch);
  return *FCanvas;
}

void TCellImage::ShowSetup(int cols, int rows) {
  FGridCols = cols;
  FGridRows = rows;
  FLatestStep.reset();
  FFrameRequest.Request();
}

void TCellImage::ShowStep(const TStepResult& step) {
  FLatestStep = step;
  FFrameRequest.Request();
}

void TCellImage::ShowFrame() {
  FShownStep = FLatestStep;
  // Only the squares drawn in another colour since the last frame are repainted.
  if (FCanvas) {
    QRegion changed;
    for (const TSquareCanvas::TArea& area : FCanvas->TakeChanges())
      changed += QRect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1));
    if (!changed.isEmpty()) update(changed);
  }
  if (FDescribed) AnnounceChange(FDescribed, QAccessible::DescriptionChanged);
}

QString TCellImage::Description() const {
  const QString grid = QStringLiteral("%1 by %2 cells").arg(FGridCols).arg(FGridRows);
  if (!FShownStep) return grid + QStringLiteral(", each +1 in white or -1 in black, as set up.");
  return grid + QStringLiteral(
                    " in grey levels, black for minus and white for plus the largest magnitude. "
                    "The largest value, %1, is in the green cell at column %2, row %3, counted "
                    "from 0 at the top left.")
                    .arg(QString::number(static_cast<double>(FShownStep->Max), 'g', 6))
                    .arg(FShownStep->MaxCol)
                    .arg(FShownStep->MaxRow);
}

bool TCellImage::PaintIntoDevice(QPainter& painter, const QRegion& region) {
  const std::optional<TDeviceImage> device = DeviceImage(painter, rect(), region);
  if (!device) return false;
  const auto wordsPerLine =
      static_cast<std::size_t>(device->Image->bytesPerLine()) / sizeof(std::uint32_t);
  for (const QRect& area : device->Pixels) {
    MapDevicePixels(area.left(), area.width(), device->Transform.m11(), device->Transform.dx(),
                    FCanvas->Width(), FCols);
    MapDevicePixels(area.top(), area.height(), device->Transform.m22(), device->Transform.dy(),
                    FCanvas->Height(), FRows);
    FCanvas->Render(device->Line(area.top()) + area.left(), wordsPerLine, FCols, FRows);
  }
  return true;
}

void TCellImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Paint(painter, event);
  if (!FOnFirstShown) return;
  QPaintEngine* engine = painter.paintEngine();
  QBackingStore* store = window()->backingStore();
  if (engine && store && engine->paintDevice() == store->paintDevice())
    std::exchange(FOnFirstShown, nullptr)();
}

void TCellImage::Paint(QPainter& painter, QPaintEvent* event) {
  if (!FCanvas || FCanvas->Width() == 0 || FCanvas->Height() == 0) {
    painter.fillRect(event->rect(), Qt::black);
    return;
  }
  if (PaintIntoDevice(painter, event->region())) return;
  // Anything else gets the picture as an image, enlarged without smoothing.
  const QRect area = event->rect() & QRect(0, 0, FCanvas->Width(), FCanvas->Height());
  if (area.isEmpty()) return;
  if (FFrame.size() != area.size()) FFrame = QImage(area.size(), QImage::Format_RGB32);
  MapDevicePixels(area.left(), area.width(), 1.0, 0.0, FCanvas->Width(), FCols);
  MapDevicePixels(area.top(), area.height(), 1.0, 0.0, FCanvas->Height(), FRows);
  FCanvas->Render(reinterpret_cast<std::uint32_t*>(FFrame.bits()),
                  static_cast<std::size_t>(FFrame.bytesPerLine()) / sizeof(std::uint32_t), FCols,
                  FRows);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(area, FFrame);
}

}  // namespace sa
