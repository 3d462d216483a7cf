#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CellGrid.h"
#include "FormDesign.h"
#include "FrameClock.h"
#include "SquareCanvas.h"

class QPainter;

namespace sa {

// An image component: a retained picture of the widget's size that is drawn on through its
// Canvas and shown as it is. The picture keeps squares of `squarePitch` pixels as records and
// becomes pixels only when the widget paints, straight into the window's own image where it
// can. At any device pixel ratio every device pixel shows the picture's pixel under its centre:
// pixels become sharp blocks, never smoothed, one or more device pixels wide. For the screen, a
// frame's change is made into device pixels off the screen, over the ticks that follow where it
// is large, and then presented at once, so that the screen never shows parts of two steps.
class TCellImage : public QWidget {
 public:
  // Shows what is drawn in the frames of `frames`; without a clock, at each change.
  TCellImage(QWidget* parent, int squarePitch, TFrameClock* frames = nullptr);

  // The picture, made at the widget's size on first use; drawings on it persist.
  TSquareCanvas& Canvas();
  // The picture now shows a set-up of a grid of `cols` x `rows` cells, or a step of that grid
  // that did not stop: the widget shows it from the next frame on, repainting what changed. A
  // step also prepares the next band of a frame that is being prepared over ticks.
  void ShowSetup(int cols, int rows);
  void ShowStep(const TStepResult& step);
  // The picture in words, as the last frame showed it, for assistive technology.
  QString Description() const;
  // Whether a frame is still being prepared off the screen.
  bool FrameInProgress() const { return !FPendingBands.empty(); }
  // Most device pixels a frame prepares at a time: 1.5 x the panel's at one device pixel to a
  // pixel, so that the whole panel is prepared at once at 1, in two bands at 1.5 and in three
  // at 2. A larger change is prepared over ticks in bands.
  static constexpr qreal BandDevicePixels = 1.5 * design::PanelSize * design::PanelSize;
  // Runs `handler` once, when the picture has first been painted for the screen: into its
  // window's backing store, which the toolkit sends on straight after.
  void SetOnFirstShown(std::function<void()> handler) { FOnFirstShown = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // A frame's two halves: the picture taken and its change prepared, then presented.
  void TakeFrame();
  void PresentFrame();
  // Renders the next band of the frame being prepared into the screen's pixels.
  void PrepareNextBand();
  void Paint(QPainter& painter, QPaintEvent* event, const TSquareCanvas* picture);
  // Copies the screen's pixels as the last frame presented them into the 32-bit image the
  // painter paints on, making them first where the device is new; false where they cannot be
  // (a frame is being prepared, or the painter paints on anything else).
  bool PaintPrepared(QPainter& painter, const QRegion& region);
  // Renders the picture into the 32-bit image the painter paints on, at that image's own
  // pixels; false where the painter paints on anything else.
  bool PaintIntoDevice(QPainter& painter, const QRegion& region, const TSquareCanvas& picture);
  // Renders `picture` into the prepared lines that show `area`: prepared columns, picture rows.
  void RenderPrepared(const TSquareCanvas& picture, const QRect& area);
  // Gives each of `picture`'s rows the prepared line that shows it, one line for rows that are
  // alike; whether that changed which lines there are.
  bool MapLines(const TSquareCanvas& picture);
  // Renders `picture` at the device pixels `area`, the widget lying on them by `transform`,
  // into `image`, whose first pixel is the device pixel `origin`.
  void RenderDevicePixels(const TSquareCanvas& picture, const QTransform& transform,
                          const QRegion& area, QImage& image, QPoint origin);

  int FSquarePitch;
  TFrameClock* FFrames;
  std::unique_ptr<TSquareCanvas> FCanvas;
  // The picture as the last frame took it, which its bands are prepared from while the ticks
  // that follow draw on; and as the last frame presented it. Made at the first frame.
  std::unique_ptr<TSquareCanvas> FTaken;
  std::unique_ptr<TSquareCanvas> FShown;
  // The screen's device pixels of the widget, FPreparedRect of the device the widget lies on by
  // FPreparedTransform, as the last frame presented them: a line of device columns for each
  // picture row, which the device rows that show that row copy. While a frame is being
  // prepared, its bands done so far already show it. Made at the first paint for the screen.
  // Each prepared column and device row keeps the picture's column and row it shows: a frame
  // would otherwise work them out anew for each of its areas, a tenth of the window's time at 2
  // device pixels to a pixel (perf, window_bench); and a line for each picture row rather than
  // each device row halves what a frame makes there. Rows that are alike (the rims' and the
  // insides' of a row of squares) share one line, 136 lines for 404: a frame that changes every
  // row makes them in 47 µs instead of 77 at 1 device pixel to a pixel, 125 instead of 141 at 2
  // (panel_bench BM_RenderPreparedLikeLines against BM_RenderPreparedLines, medians of 10).
  QImage FPrepared;
  QTransform FPreparedTransform;
  QRect FPreparedRect;
  std::vector<int> FPreparedCols;
  std::vector<int> FPreparedRows;
  std::vector<int> FLineOf;    // for each picture row, the prepared line that shows it
  std::vector<int> FLineRows;  // for each prepared line, the picture row it shows
  std::vector<int> FLikeRows;  // which rows are alike, as MapLines last asked
  bool FPreparedValid = false;
  // The prepared lines still to make, a band of areas each, the last first; what the frame
  // repaints, in pixels of the widget; whether the frame waits for them.
  std::vector<std::vector<QRect>> FPendingBands;
  QRegion FTakenChange;
  bool FDeferred = false;
  QTimer FBandTimer;  // prepares the bands on where no tick comes
  int FGridCols = 0;
  int FGridRows = 0;
  // The last step shown since the set-up: in the picture, as the last frame took it and as it
  // presented it.
  std::optional<TStepResult> FLatestStep;
  std::optional<TStepResult> FTakenStep;
  std::optional<TStepResult> FShownStep;
  std::function<void()> FOnFirstShown;
  // Where the picture cannot go straight into the device: the picture as a screen image.
  QImage FFrame;
  std::vector<int> FCols;
  std::vector<int> FRows;
  TFrameRequest FFrameRequest;
};

}  // namespace sa
