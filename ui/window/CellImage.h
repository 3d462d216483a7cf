#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "RepaintLimiter.h"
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
  TCellImage(QWidget* parent, int squarePitch);

  // The picture, made at the widget's size on first use; drawings on it persist.
  TSquareCanvas& Canvas();
  // The picture has changed: the widget shows it from the next frame on, repainting what
  // changed in it.
  void Invalidate();
  // Runs `handler` when a frame is to show the picture anew: once a frame at most.
  void SetOnFrame(std::function<void()> handler) { FRepaint.SetOnRepaint(std::move(handler)); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Renders the picture into the 32-bit image the painter paints on, at that image's own
  // pixels; false where the painter paints on anything else.
  bool PaintIntoDevice(QPainter& painter, const QRegion& region);

  int FSquarePitch;
  std::unique_ptr<TSquareCanvas> FCanvas;
  // Where the picture cannot go straight into the device: the picture as a screen image.
  QImage FFrame;
  std::vector<int> FCols;
  std::vector<int> FRows;
  TRepaintLimiter FRepaint;
};

}  // namespace sa
