#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "SquareCanvas.h"
#include "RepaintLimiter.h"

namespace sa {

// An image component: a retained picture of the widget's size that is drawn on through its
// Canvas and shown as it is, pixel for pixel; at other device pixel ratios each pixel becomes a
// sharp block, never smoothed. The picture keeps squares of `squarePitch` pixels as records
// and becomes pixels only when the widget paints.
class TCellImage : public QWidget {
 public:
  TCellImage(QWidget* parent, int squarePitch);

  // The picture, made at the widget's size on first use; drawings on it persist.
  TSquareCanvas& Canvas();
  // The bitmap has changed: the widget shows it from the next frame on.
  void Invalidate();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int FSquarePitch;
  std::unique_ptr<TSquareCanvas> FCanvas;
  // The picture in the screen's own pixel format, so that showing it is a plain copy.
  QImage FFrame;
  TRepaintLimiter FRepaint;
};

}  // namespace sa
