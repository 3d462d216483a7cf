#include "CellImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "Accessibility.h"
#include "DevicePixels.h"

namespace sa {

TCellImage::TCellImage(QWidget* parent, int squarePitch, TFrameClock* frames)
    : QWidget(parent), FSquarePitch(squarePitch), FFrameRequest(frames, [this] { ShowFrame(); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  FBandTimer.setSingleShot(true);
  FBandTimer.setTimerType(Qt::PreciseTimer);
  connect(&FBandTimer, &QTimer::timeout, this, [this] { SendNextBand(); });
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
  // Straight after a tick, which leaves the most time before the next one.
  if (FrameInProgress()) SendNextBand();
  FFrameRequest.Request();
}

void TCellImage::ShowFrame() {
  ++FFramesTaken;
  FShownStep = FLatestStep;
  if (!FCanvas) {
    if (FDescribed) AnnounceChange(FDescribed, QAccessible::DescriptionChanged);
    if (FOnFrameSent) FOnFrameSent();
    return;
  }
  // A frame still going out ends before the next begins.
  while (FrameInProgress()) SendNextBand();
  if (FShown)
    FShown->CopyPictureFrom(*FCanvas);
  else
    FShown = std::make_unique<TSquareCanvas>(*FCanvas);
  // Only the squares drawn in another colour since the last frame are repainted, and a pixel
  // around them: at a fractional scale a device pixel can straddle a changed square and its
  // neighbour, and the toolkit's clip of the area alone may leave it out.
  QRegion changed;
  for (const TSquareCanvas::TArea& area : FCanvas->TakeChanges())
    changed += QRect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1))
                   .adjusted(-1, -1, 1, 1) &
               rect();
  // At 2 device pixels to a pixel, a frame of the whole panel renders and sends 2.6 MB in
  // 1.3-1.7 ms, longer than the 0.9 ms between two ticks: bands of at most BandDevicePixels
  // (one at 1, two at 1.5, three at 2) go out one after each tick instead. window_bench at 2,
  // first 3000 steps: 27 ticks lost a second -> 2-3, frames' 99th percentile 2.9 -> 1.2 ms.
  const qreal ratio = devicePixelRatioF();
  const int rowsOfSquares =
      std::max(1, static_cast<int>(BandDevicePixels / (width() * ratio * FSquarePitch * ratio)));
  const int bandHeight = rowsOfSquares * std::max(FSquarePitch, 1);
  const QRect bounds = changed.boundingRect();
  for (int top = bounds.top(); top <= bounds.bottom(); top += bandHeight) {
    // A pixel more above and below: where a band's edge falls within a device pixel (at 1.5
    // device pixels to a pixel), that device pixel belongs to both bands, not to neither.
    const QRegion band = changed & QRect(0, top - 1, width(), bandHeight + 2);
    if (!band.isEmpty()) FPendingBands.push_back(band);
  }
  std::reverse(FPendingBands.begin(), FPendingBands.end());
  if (FDescribed) AnnounceChange(FDescribed, QAccessible::DescriptionChanged);
  if (FrameInProgress())
    SendNextBand();
  else if (FOnFrameSent)
    FOnFrameSent();
}

void TCellImage::SendNextBand() {
  update(FPendingBands.back());
  FPendingBands.pop_back();
  // Where no tick comes to send the next band, it goes a little later.
  if (FrameInProgress()) {
    FBandTimer.start(2);
    return;
  }
  FBandTimer.stop();
  if (FOnFrameSent) FOnFrameSent();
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

bool TCellImage::PaintIntoDevice(QPainter& painter, const QRegion& region,
                                 const TSquareCanvas& picture) {
  const std::optional<TDeviceImage> device = DeviceImage(painter, rect(), region);
  if (!device) return false;
  const auto wordsPerLine =
      static_cast<std::size_t>(device->Image->bytesPerLine()) / sizeof(std::uint32_t);
  for (const QRect& area : device->Pixels) {
    MapDevicePixels(area.left(), area.width(), device->Transform.m11(), device->Transform.dx(),
                    picture.Width(), FCols);
    MapDevicePixels(area.top(), area.height(), device->Transform.m22(), device->Transform.dy(),
                    picture.Height(), FRows);
    picture.Render(device->Line(area.top()) + area.left(), wordsPerLine, FCols, FRows);
  }
  return true;
}

void TCellImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const bool forScreen = PaintsOnScreen(painter);
  // The screen shows what the last frame took; anything else (a grab, a print) the picture now.
  Paint(painter, event, forScreen && FShown ? FShown.get() : FCanvas.get());
  if (forScreen && FOnFirstShown) std::exchange(FOnFirstShown, nullptr)();
}

void TCellImage::Paint(QPainter& painter, QPaintEvent* event, const TSquareCanvas* picture) {
  if (!picture || picture->Width() == 0 || picture->Height() == 0) {
    painter.fillRect(event->rect(), Qt::black);
    return;
  }
  if (PaintIntoDevice(painter, event->region(), *picture)) return;
  // Anything else gets the picture as an image, enlarged without smoothing.
  const QRect area = event->rect() & QRect(0, 0, picture->Width(), picture->Height());
  if (area.isEmpty()) return;
  if (FFrame.size() != area.size()) FFrame = QImage(area.size(), QImage::Format_RGB32);
  MapDevicePixels(area.left(), area.width(), 1.0, 0.0, picture->Width(), FCols);
  MapDevicePixels(area.top(), area.height(), 1.0, 0.0, picture->Height(), FRows);
  picture->Render(reinterpret_cast<std::uint32_t*>(FFrame.bits()),
                  static_cast<std::size_t>(FFrame.bytesPerLine()) / sizeof(std::uint32_t), FCols,
                  FRows);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(area, FFrame);
}

}  // namespace sa
