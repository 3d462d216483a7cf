#include "CellImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <span>

#include "DevicePixels.h"
#include "RectUnion.h"

namespace sa {

TCellImage::TCellImage(QWidget* parent, int squarePitch, TFrameClock* frames)
    : QWidget(parent),
      FSquarePitch(squarePitch),
      FFrames(frames),
      FFrameRequest(
          frames, [this] { TakeFrame(); }, [this] { PresentFrame(); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  FBandTimer.setSingleShot(true);
  FBandTimer.setTimerType(Qt::PreciseTimer);
  connect(&FBandTimer, &QTimer::timeout, this, [this] { PrepareNextBand(); });
  if (FFrames)
    connect(FFrames, &TFrameClock::Hurry, this, [this] {
      while (FrameInProgress()) PrepareNextBand();
    });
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
  if (FrameInProgress()) PrepareNextBand();
  FFrameRequest.Request();
}

void TCellImage::TakeFrame() {
  // A frame still being prepared goes first.
  while (FrameInProgress()) PrepareNextBand();
  FTakenStep = FLatestStep;
  FTakenChange = QRegion();
  if (!FCanvas) return;
  if (FTaken)
    FTaken->CopyPictureFrom(*FCanvas);
  else
    FTaken = std::make_unique<TSquareCanvas>(*FCanvas);
  // Only the squares drawn in another colour since the last frame are repainted, and a pixel
  // around them: at a fractional scale a device pixel can straddle a changed square and its
  // neighbour, and the toolkit's clip of the area alone may leave it out.
  std::vector<QRect> changes;
  for (const TSquareCanvas::TArea& area : FCanvas->TakeChanges())
    changes.push_back(QRect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1))
                          .adjusted(-1, -1, 1, 1) &
                      rect());
  FTakenChange = UnionOfRects(std::move(changes));
  // Until the screen has been painted once, its pixels are made when it is.
  if (!FPreparedValid || !FShown) return;
  // Other lines to prepare: the rows they show are all made anew.
  const bool newLines = MapLines(*FTaken);
  if (newLines)
    FPrepared = QImage(FPrepared.width(), static_cast<int>(FLineRows.size()), QImage::Format_RGB32);
  // At 2 device pixels to a pixel, a frame of the whole panel takes 1.3-1.7 ms to make, longer
  // than the 0.9 ms between two ticks: bands of at most BandDevicePixels on the screen (one at
  // 1, two at 1.5, three at 2) are made one after each tick instead, and the frame is presented
  // once all are.
  const int bandRows =
      std::max(1, static_cast<int>(BandDevicePixels /
                                   (std::max(FPrepared.width(), 1) * FPreparedTransform.m22())));
  // Whole lines of the rows that changed: one rendering for each run of rows, where each area
  // of a row of squares would set up a rendering and make that row's lines anew (perf of the
  // program at 1, steps 1200-4200: rendering and its allocations 9 % of its time -> 3 %).
  const int pictureRows = FTaken->Height();
  std::vector<bool> changed(static_cast<std::size_t>(pictureRows), newLines);
  for (const QRect& area : FTakenChange)
    std::fill(changed.begin() + area.top(), changed.begin() + area.bottom() + 1, true);
  for (int top = 0; top < pictureRows;) {
    if (!changed[static_cast<std::size_t>(top)]) {
      ++top;
      continue;
    }
    const int band = top / bandRows;
    int end = top;
    while (end < std::min(pictureRows, (band + 1) * bandRows) &&
           changed[static_cast<std::size_t>(end)])
      ++end;
    if (FPendingBands.size() <= static_cast<std::size_t>(band))
      FPendingBands.resize(static_cast<std::size_t>(band) + 1);
    FPendingBands[static_cast<std::size_t>(band)].push_back(
        QRect(0, top, FPrepared.width(), end - top));
    top = end;
  }
  std::erase_if(FPendingBands, [](const std::vector<QRect>& band) { return band.empty(); });
  std::reverse(FPendingBands.begin(), FPendingBands.end());
  if (!FFrames) {
    while (FrameInProgress()) PrepareNextBand();
    return;
  }
  if (FPendingBands.size() > 1) {
    FDeferred = true;
    FFrames->Defer();
  }
  if (FrameInProgress()) PrepareNextBand();
}

void TCellImage::PrepareNextBand() {
  if (FPreparedValid)
    for (const QRect& area : FPendingBands.back()) RenderPrepared(*FTaken, area);
  FPendingBands.pop_back();
  // Where no tick comes to prepare the next band, it is made a little later.
  if (FrameInProgress()) {
    FBandTimer.start(2);
    return;
  }
  FBandTimer.stop();
  if (std::exchange(FDeferred, false)) FFrames->Prepared();
}

void TCellImage::PresentFrame() {
  FShownStep = FTakenStep;
  if (FTaken) {
    if (FShown)
      FShown->CopyPictureFrom(*FTaken);
    else
      FShown = std::make_unique<TSquareCanvas>(*FTaken);
  }
  if (!FTakenChange.isEmpty()) update(FTakenChange);
}

QString TCellImage::Description() const {
  const QString grid = QStringLiteral("%1 by %2 cells").arg(FGridCols).arg(FGridRows);
  if (!FShownStep) return grid + QStringLiteral(", each +1 in white or -1 in black, as set up.");
  // What changes first: a screen reader reads it before the rest.
  return QStringLiteral(
             "Largest value %1 in the green cell, column %2, row %3 from top left. %4, grey "
             "levels scaled to it.")
      .arg(QString::number(static_cast<double>(FShownStep->Max), 'g', 6))
      .arg(FShownStep->MaxCol)
      .arg(FShownStep->MaxRow)
      .arg(grid);
}

void TCellImage::RenderDevicePixels(const TSquareCanvas& picture, const QTransform& transform,
                                    const QRegion& area, QImage& image, QPoint origin) {
  const auto wordsPerLine = static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t);
  for (const QRect& pixels : area) {
    MapDevicePixels(pixels.left(), pixels.width(), transform.m11(), transform.dx(), picture.Width(),
                    FCols);
    MapDevicePixels(pixels.top(), pixels.height(), transform.m22(), transform.dy(),
                    picture.Height(), FRows);
    picture.Render(reinterpret_cast<std::uint32_t*>(image.scanLine(pixels.top() - origin.y())) +
                       (pixels.left() - origin.x()),
                   wordsPerLine, FCols, FRows);
  }
}

bool TCellImage::MapLines(const TSquareCanvas& picture) {
  picture.LikeRows(FLikeRows);
  if (FLikeRows.size() == FLineOf.size() &&
      std::equal(FLikeRows.begin(), FLikeRows.end(), FLineOf.begin(), [&](int like, int line) {
        return like == FLineRows[static_cast<std::size_t>(line)];
      }))
    return false;
  FLineOf.resize(FLikeRows.size());
  FLineRows.clear();
  for (std::size_t y = 0; y < FLikeRows.size(); ++y) {
    const auto like = static_cast<std::size_t>(FLikeRows[y]);
    if (like == y) FLineRows.push_back(static_cast<int>(y));
    FLineOf[y] = like == y ? static_cast<int>(FLineRows.size()) - 1 : FLineOf[like];
  }
  return true;
}

void TCellImage::RenderPrepared(const TSquareCanvas& picture, const QRect& area) {
  // The lines of a run of rows lie together, but for a row of squares' last rim, which shares
  // the line of its first: all lines from the first to the last any row shows are made.
  const auto rows = std::span<const int>(FLineOf).subspan(static_cast<std::size_t>(area.top()),
                                                          static_cast<std::size_t>(area.height()));
  if (rows.empty()) return;
  const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
  const auto wordsPerLine =
      static_cast<std::size_t>(FPrepared.bytesPerLine()) / sizeof(std::uint32_t);
  picture.Render(
      reinterpret_cast<std::uint32_t*>(FPrepared.scanLine(*first)) + area.left(), wordsPerLine,
      std::span<const int>(FPreparedCols)
          .subspan(static_cast<std::size_t>(area.left()), static_cast<std::size_t>(area.width())),
      std::span<const int>(FLineRows).subspan(static_cast<std::size_t>(*first),
                                              static_cast<std::size_t>(*last - *first + 1)));
}

bool TCellImage::PaintIntoDevice(QPainter& painter, const QRegion& region,
                                 const TSquareCanvas& picture) {
  const std::optional<TDeviceImage> device = DeviceImage(painter, rect(), region);
  if (!device) return false;
  RenderDevicePixels(picture, device->Transform, device->Pixels, *device->Image, QPoint(0, 0));
  return true;
}

bool TCellImage::PaintPrepared(QPainter& painter, const QRegion& region) {
  const std::optional<TDeviceImage> device = DeviceImage(painter, rect(), region);
  if (!device) return false;
  if (!FPreparedValid || device->Transform != FPreparedTransform) {
    // A device the prepared pixels are not for: bands still to come would be wrong on it.
    FPreparedValid = false;
    if (FrameInProgress()) return false;
    FPreparedTransform = device->Transform;
    FPreparedRect = device->Transform.mapRect(QRectF(rect())).toAlignedRect();
    MapLines(*FShown);
    FPrepared =
        QImage(FPreparedRect.width(), static_cast<int>(FLineRows.size()), QImage::Format_RGB32);
    MapDevicePixels(FPreparedRect.left(), FPreparedRect.width(), FPreparedTransform.m11(),
                    FPreparedTransform.dx(), FShown->Width(), FPreparedCols);
    MapDevicePixels(FPreparedRect.top(), FPreparedRect.height(), FPreparedTransform.m22(),
                    FPreparedTransform.dy(), FShown->Height(), FPreparedRows);
    RenderPrepared(*FShown, QRect(0, 0, FPrepared.width(), FShown->Height()));
    FPreparedValid = true;
  }
  // Bands already made show the next frame.
  if (FrameInProgress()) return false;
  for (const QRect& area : device->Pixels& FPreparedRect) {
    const auto words = static_cast<std::size_t>(area.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const int row = FPreparedRows[static_cast<std::size_t>(y - FPreparedRect.top())];
      const auto* from = reinterpret_cast<const std::uint32_t*>(
                             FPrepared.constScanLine(FLineOf[static_cast<std::size_t>(row)])) +
                         (area.left() - FPreparedRect.left());
      std::copy(from, from + words, device->Line(y) + area.left());
    }
  }
  return true;
}

void TCellImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const bool forScreen = PaintsOnScreen(painter);
  // The screen shows what the last frame presented; anything else (a grab, a print) the
  // picture now.
  if (!forScreen || !FShown || !PaintPrepared(painter, event->region()))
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
