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

// Runs the event loop until the frame that shows what the handlers left has gone out whole,
// then paints what it asked for: the screen then shows the window's latest state.
inline bool ShowPendingFrames(TForm1& form) {
  const bool shown =
      ProcessUntil([&] { return !form.Frames().Waiting() && !form.CellImage->FrameInProgress(); });
  QCoreApplication::sendPostedEvents();
  return shown;
}

}  // namespace sa::test
