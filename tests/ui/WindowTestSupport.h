#pragma once

// What the tests of the main window share besides UiTestSupport.h: its layout and its frames.

#include <QCoreApplication>
#include <QPoint>
#include <QRect>

#include "CellForm.h"
#include "CellImage.h"
#include "UiTestSupport.h"

namespace sa::test {

// The window's layout: the panel, its sunken edge and the grid of cells laid over it.
inline constexpr int kPanelSize = design::PanelSize;  // the panel's outer width and height
inline constexpr int kPanelEdge = design::PanelEdge;  // the sunken edge, on each side
inline constexpr int kPanelInside = design::PanelInside;
inline constexpr int kCellPitch = TCellGrid::CellSpacing;
// Columns and rows: the panel's size in cells, rounded to nearest; of them, those the inside
// shows whole.
inline constexpr int kGridCells = (2 * kPanelSize + kCellPitch) / (2 * kCellPitch);
inline constexpr int kWholeCells = kPanelInside / kCellPitch;
// Where the panel's inside starts in the window.
inline constexpr QPoint kPanelInsideAt{design::ZeichenPanel.Left + kPanelEdge,
                                       design::ZeichenPanel.Top + kPanelEdge};
// The right edge the count ends at, and its top.
inline constexpr int kCountRight = design::lbl_Steps.Right();
inline constexpr int kCountTop = design::lbl_Steps.Top;

// A place of the window as drawn, as a widget's geometry.
inline QRect Place(const design::TPlace& place) {
  return QRect(place.Left, place.Top, place.Width, place.Height);
}
inline QPoint Place(const design::TPoint& place) { return QPoint(place.Left, place.Top); }

// The run's steps since its set-up, as it is now.
inline int Steps(TForm1& form) { return form.Run().State().StepCount; }

// Runs the event loop until a frame has taken the run's latest state and sent it to the screen:
// the window then shows the run as it is. Only for a window that is shown and can be seen.
inline bool ShowPendingFrames(TForm1& form) {
  return ProcessUntil([&] {
    return form.ShownVersion() == form.Run().State().Version && !form.Frames().Waiting();
  });
}

// `steps` steps of the run, each as a tick of its timer makes it, and the frame that shows them.
inline bool StepAndShow(TForm1& form, int steps = 1) {
  for (int i = 0; i < steps; ++i) form.Run().StepNow();
  return ShowPendingFrames(form);
}

// Gives every cell the value `value`.
inline void SetAllStates(TForm1& form, TExtended value) {
  form.Run().WithGrid([&](TCellGrid& grid, TSquareCanvas&) {
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) grid.Cells(col, row).SetState(value);
  });
}

}  // namespace sa::test
