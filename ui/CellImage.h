#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "BitmapCanvas.h"
#include "RepaintLimiter.h"

namespace sa {

// An image component: a retained bitmap of the widget's size that is drawn on through its
// Canvas and shown as it is, pixel for pixel; at other device pixel ratios each pixel becomes a
// sharp block, never smoothed.
class TCellImage : public QWidget {
 public:
  explicit TCellImage(QWidget* parent);

  // The bitmap, made at the widget's size on first use; drawings on it persist.
  TBitmapCanvas& Canvas();
  // The bitmap has changed: the widget shows it from the next frame on.
  void Invalidate();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<TBitmapCanvas> FCanvas;
  // The bitmap in the screen's own pixel format, so that showing it is a plain copy.
  QImage FFrame;
  TRepaintLimiter FRepaint;
};

}  // namespace sa
