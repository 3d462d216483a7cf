#pragma once

// What the tests of the main window share besides UiTestSupport.h: its layout and its frames.

#include <QCoreApplication>

#include "CellForm.h"
#include "CellImage.h"
#include "UiTestSupport.h"

namespace sa::test {

// The window's layout: the panel, its sunken edge and the grid of cells laid over it.
inline constexpr int kPanelSize = 404;  // the panel's outer width and height
inline constexpr int kPanelEdge = 2;    // the sunken edge, on each side
inline constexpr int kPanelInside = kPanelSize - 2 * kPanelEdge;
inline constexpr int kCellPitch = 6;
inline constexpr int kGridCells = 67;   // columns and rows: 404 / 6, rounded
inline constexpr int kWholeCells = 66;  // of them, those the inside shows whole

// Runs the event loop until the frame that shows what the handlers left has gone out whole,
// then paints what it asked for: the screen then shows the window's latest state.
inline bool ShowPendingFrames(TForm1& form) {
  const bool shown =
      ProcessUntil([&] { return !form.Frames().Waiting() && !form.CellImage->FrameInProgress(); });
  QCoreApplication::sendPostedEvents();
  return shown;
}

}  // namespace sa::test
