#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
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
// pixels become sharp blocks, never smoothed, one or more device pixels wide.
class TCellImage : public QWidget {
 public:
  // Shows what is drawn in the frames of `frames`; without a clock, at each change.
  TCellImage(QWidget* parent, int squarePitch, TFrameClock* frames = nullptr);

  // The picture, made at the widget's size on first use; drawings on it persist.
  TSquareCanvas& Canvas();
  // The picture now shows a set-up of a grid of `cols` x `rows` cells, or a step of that grid
  // that did not stop: the widget shows it from the next frame on, repainting what changed. A
  // step also sends on the next band of a frame that is being spread over ticks.
  void ShowSetup(int cols, int rows);
  void ShowStep(const TStepResult& step);
  // The picture in words, as the last frame showed it, for assistive technology.
  QString Description() const;
  // Tells assistive technology at each frame that `widget`'s description, this one, changed.
  void SetDescribedWidget(QWidget* widget) { FDescribed = widget; }
  // Whether a frame's bands are still being sent to the screen.
  bool FrameInProgress() const { return !FPendingBands.empty(); }
  // Most device pixels a frame paints at a time: 1.5 x the panel's at one device pixel to a
  // pixel, so that the whole panel goes out in one band at 1, in two at 1.5 and in three at 2.
  // A larger change is spread over ticks in bands.
  static constexpr qreal BandDevicePixels = 1.5 * design::PanelSize * design::PanelSize;
  // Runs `handler` once, when the picture has first been painted for the screen: into its
  // window's backing store, which the toolkit sends on straight after.
  void SetOnFirstShown(std::function<void()> handler) { FOnFirstShown = std::move(handler); }
  // Runs `handler` at each frame once all of it has been handed to the toolkit to paint: at the
  // frame itself, or when its last band goes out.
  void SetOnFrameSent(std::function<void()> handler) { FOnFrameSent = std::move(handler); }
  // How many frames have taken the picture so far.
  std::uint64_t FramesTaken() const { return FFramesTaken; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowFrame();
  // Sends the next band of the frame in progress to the screen.
  void SendNextBand();
  void Paint(QPainter& painter, QPaintEvent* event, const TSquareCanvas* picture);
  // Renders the picture into the 32-bit image the painter paints on, at that image's own
  // pixels; false where the painter paints on anything else.
  bool PaintIntoDevice(QPainter& painter, const QRegion& region, const TSquareCanvas& picture);

  int FSquarePitch;
  std::unique_ptr<TSquareCanvas> FCanvas;
  // The picture as the last frame took it, which the screen is painted from while its bands
  // go out over the ticks that follow: every band shows the same step. Made at the first frame.
  std::unique_ptr<TSquareCanvas> FShown;
  std::vector<QRegion> FPendingBands;
  QTimer FBandTimer;  // sends the bands on where no tick comes
  int FGridCols = 0;
  int FGridRows = 0;
  // The last step shown since the set-up, in the picture and at the last frame.
  std::optional<TStepResult> FLatestStep;
  std::optional<TStepResult> FShownStep;
  QWidget* FDescribed = nullptr;
  std::function<void()> FOnFirstShown;
  std::function<void()> FOnFrameSent;
  std::uint64_t FFramesTaken = 0;
  // Where the picture cannot go straight into the device: the picture as a screen image.
  QImage FFrame;
  std::vector<int> FCols;
  std::vector<int> FRows;
  TFrameRequest FFrameRequest;
};

}  // namespace sa
