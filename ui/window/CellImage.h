#pragma once

#include <QImage>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <optional>
#include <vector>

#include "CellGrid.h"
#include "SquareCanvas.h"

class QPainter;

namespace sa {

// An image component: a picture of squares of the widget's size, shown as it is. The window
// copies the run's picture into it at each frame (Picture) and then shows it (Show), which
// repaints what changed. At any device pixel ratio every device pixel shows the picture's pixel
// under its centre: pixels become sharp blocks, never smoothed, one or more device pixels wide.
class TCellImage : public QWidget {
 public:
  // A picture of width x height pixels, squares of `squarePitch` held as records; black.
  TCellImage(QWidget* parent, int width, int height, int squarePitch);

  TSquareCanvas& Picture() { return FPicture; }
  // The picture now shows `step` of a grid of `cols` x `rows` cells, or, without a step, its
  // set-up: repaints what changed since the last Show.
  void Show(const std::optional<TStepResult>& step, int cols, int rows);
  // The picture in words, as the last Show left it, for assistive technology.
  QString Description() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Renders the picture into the 32-bit image the painter paints on, at that image's own
  // pixels; false where the painter paints on anything else.
  bool PaintIntoDevice(QPainter& painter, const QRegion& region);
  // Anything else gets the picture as an image, enlarged without smoothing.
  void PaintAsImage(QPainter& painter, const QRect& area);

  TSquareCanvas FPicture;
  std::optional<TStepResult> FStep;
  int FGridCols = 0;
  int FGridRows = 0;
  // Which picture column and row each device column and row of a paint shows.
  std::vector<int> FCols;
  std::vector<int> FRows;
  // Where the picture cannot go straight into the device: the picture as a screen image.
  QImage FImage;
};

}  // namespace sa
