#pragma once

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "Canvas.h"
#include "ChartScale.h"

namespace sa {

// A line chart with fixed ranges: a white plot area in a frame, a labelled scale below and to
// the left of it and a caption above its right end, on the palette's button face, the frame, the
// scales and the texts in its button text colour. It draws a list of move and line
// elements given in chart coordinates, clipped to the plot area.
class TChart : public QWidget {
 public:
  // The element list grows by this many elements at a time.
  static constexpr std::size_t AllocSize = 1000;
  // Margins between the control's edges and the plot area.
  static constexpr int LeftRim = 50;
  static constexpr int RightRim = 20;
  static constexpr int TopRim = 20;
  static constexpr int BottomRim = 40;

  explicit TChart(QWidget* parent);

  TChartScale& XScale() { return FXScale; }
  TChartScale& YScale() { return FYScale; }
  // Like range changes, takes effect at the next redraw.
  void SetCaption(const QString& caption);
  QString Caption() const { return FCaption; }

  // Removes every element at once; the screen shows the emptied plot from its next redraw.
  void Clear();
  // Sets the pen position without drawing.
  void MoveTo(double x, double y);
  // Colour of the line elements added from now on.
  void SetDataColor(TColor color) { FDataColor = color; }
  TColor DataColor() const { return FDataColor; }
  // Adds a line from the pen position to (x, y); nothing is drawn before the next Show.
  void DrawTo(double x, double y);
  // When the control is visible, repaints what the elements added since the last Show (or a
  // clearing) change.
  void Show();

  std::size_t ElementCount() const { return FElements.size(); }
  std::size_t ElementCapacity() const { return FElements.capacity(); }
  // The plot area in the control's coordinates, inside the rims: columns LeftRim to
  // width - RightRim, rows TopRim to height - BottomRim, both ends included.
  QRect PlotArea() const;
  // Where a point in chart coordinates lies on the control, before rounding to a pixel; may lie
  // outside the plot area.
  QPointF MapToPixel(double x, double y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct TElement {
    bool IsLine;
    double X;
    double Y;
    TColor Color;
    int Width;
  };

  void Append(const TElement& element);
  // The last line element's point the screen shows, in words, for assistive technology.
  QString LatestPoint() const;
  // The control's lines at its own pixels: background, plot area, frame and tick marks.
  void DrawArt(QPainter& painter) const;
  void DrawTicks(QPainter& painter, const TChartScale& scale, bool horizontal) const;
  // The labels and the caption, on the device picture.
  void DrawTexts(QPainter& painter) const;
  void DrawLabels(QPainter& painter, const TChartScale& scale, bool horizontal) const;
  // Where a tick of `value` lies on its scale, in pixels of the control.
  int TickPosition(double value, bool horizontal) const;
  // Draws the segment from (x0, y0) to the line element's point; the pixels it may have changed.
  QRect DrawSegment(QPainter& painter, double x0, double y0, const TElement& line) const;
  // Brings the line art and the device picture up to date with the element list up to `end`,
  // for a device of `ratio` device pixels to a pixel whose grid lies `fraction` of a device
  // pixel off the control's origin.
  void SyncPicture(qreal ratio, QPointF fraction, std::size_t end);
  // Brings `area` (in pixels of the control) of the device picture up to date with the art.
  void ScaleArt(const QRect& area);
  // What the elements added since the last Show change on the screen, in the plot area (all of
  // it once the list was cleared) and a pixel around.
  QRect ChangeSinceShown() const;

  TChartScale FXScale;
  TChartScale FYScale;
  QString FCaption;
  QFont FScaleFont;
  TColor FDataColor = clRed;
  int FLineWidth = 1;
  std::vector<TElement> FElements;
  double FLastX = 0.0;  // the pen position after the last element added
  double FLastY = 0.0;
  double FStartX = 0.0;  // the pen position before the first element of the list
  double FStartY = 0.0;

  // The control's lines as last drawn, at its own pixels, and the device picture made of them:
  // each pixel of the art a sharp block of device pixels, the texts drawn on at the device's
  // resolution. At a ratio of 1 the two are the same pixels.
  QImage FArt;
  QImage FPicture;
  qreal FPictureRatio = 0;
  QPointF FPictureFraction;
  std::vector<int> FCols;  // the art's column each picture column shows
  std::vector<int> FRows;
  bool FScalesValid = false;
  double FDrawnRanges[4] = {};  // the ranges the art was drawn with
  std::size_t FDrawn = 0;       // elements already in the art
  double FPenX = 0.0;           // pen position after the last element in the art
  double FPenY = 0.0;
  bool FPlotStale = false;  // the list was cleared after the last drawing
  // The elements the last Show repainted.
  std::size_t FShownEnd = 0;
  bool FClearedSinceShown = true;
};

}  // namespace sa
