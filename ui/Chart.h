#pragma once

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "Canvas.h"
#include "ChartScale.h"
#include "RepaintLimiter.h"

namespace sa {

// A line chart with fixed ranges: a white plot area with a black frame, a labelled scale below
// and to the left of it and a caption above its right end. It draws a list of move and line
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
  // When the control is visible, redraws the plot from all elements within a frame.
  void Show();

  std::size_t ElementCount() const { return FElements.size(); }
  std::size_t ElementCapacity() const { return FElements.capacity(); }
  // The plot area in the control's coordinates: columns 50 to 349, rows 20 to 280.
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
  void DrawScales(QPainter& painter) const;
  void DrawScale(QPainter& painter, const TChartScale& scale, bool horizontal) const;
  // Brings the plot picture up to date with the element list.
  void SyncPlot();
  void DrawSegment(QPainter& painter, double x0, double y0, const TElement& line) const;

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

  // The whole control as last drawn: scales, caption, frame and the elements drawn so far.
  QImage FPicture;
  bool FScalesValid = false;
  double FDrawnRanges[4] = {};  // the ranges FPicture was drawn with
  std::size_t FDrawn = 0;       // elements already in FPicture
  double FPenX = 0.0;           // pen position after the last element in FPicture
  double FPenY = 0.0;
  bool FPlotStale = false;  // the list was cleared after the last drawing
  TRepaintLimiter FRepaint;
};

}  // namespace sa
