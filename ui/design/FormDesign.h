#pragma once

#include "CellGrid.h"

// The main window as drawn: its run's numbers and the places of its 11 components, in pixels of
// the client area at 96 pixels per inch. Each number stands here once and the rest follow from
// it: another grid size moves the controls and the chart beside the panel and sizes the window.
// Free of the toolkit, so that the core's benchmark and soak can run the window's grid without
// the window, and the build can read the numbers the texts state.
namespace sa::design {

// The timer's interval: a step each tick.
inline constexpr int TickMilliseconds = 1;

// Steps from this one on add no point to the chart, whose steps run from 0 to this.
inline constexpr int PlotSteps = 1000;

// The grid's columns and rows, and the pitch of its cells.
inline constexpr int GridCells = 67;
inline constexpr int CellSpacing = TCellGrid::CellSpacing;
// The drawing panel's outer width and height: the grid's and two pixels more, whose cells the
// grid counts from it rounded to whole cells. The panel's sunken edge, on each side, lies within
// its size, and its inside shows all but the last column and row of cells whole.
inline constexpr int PanelSize = GridCells * CellSpacing + 2;
inline constexpr int PanelEdge = 2;
inline constexpr int PanelInside = PanelSize - 2 * PanelEdge;
static_assert((2 * PanelSize + CellSpacing) / (2 * CellSpacing) == GridCells,
              "the grid made from the panel's size has GridCells columns and rows");

struct TPoint {
  int Left;
  int Top;
};
struct TPlace {
  int Left;
  int Top;
  int Width;
  int Height;
  constexpr int Right() const { return Left + Width; }
  constexpr int Bottom() const { return Top + Height; }
};

// The margin from the window's edges to the panel and the chart.
inline constexpr int Margin = 8;
inline constexpr TPlace ZeichenPanel{Margin, Margin + 1, PanelSize, PanelSize};
// Right of the panel, each control after the one before it.
inline constexpr int ButtonWidth = 75;
inline constexpr int ButtonHeight = 25;
inline constexpr TPlace B_setup{ZeichenPanel.Right() + 16, Margin, ButtonWidth, ButtonHeight};
inline constexpr TPlace B_start{B_setup.Right() + 11, Margin, ButtonWidth, ButtonHeight};
inline constexpr TPlace B_stop{B_start.Right() + 23, Margin, ButtonWidth, ButtonHeight};
inline constexpr TPlace B_go{B_stop.Right() + 5, Margin, ButtonWidth, ButtonHeight};
// The second row: the count, sized to its text and right-aligned, so that its right edge stays
// where it is as the count grows, its caption, and the alpha field with its caption.
inline constexpr int SecondRow = 56;
inline constexpr TPlace lbl_Steps{B_setup.Left + 34, SecondRow, 39, 12};
// The captions are sized to their text: only their places apply.
inline constexpr TPoint lbl_timesteps{lbl_Steps.Right() + 11, SecondRow};
inline constexpr TPlace Edit_alpha{B_stop.Left + 32, SecondRow, 41, 20};
inline constexpr TPoint Label2{Edit_alpha.Right() + 11, SecondRow + 8};
inline constexpr TPlace Chart1{ZeichenPanel.Right() + 4, 112, 369, 320};

// The components that have a size of their own, and the client area the layout needs: all of
// them, with the margin beside and below whichever reaches furthest.
inline constexpr TPlace Sized[] = {ZeichenPanel, B_setup,   B_start,    B_stop,
                                   B_go,         lbl_Steps, Edit_alpha, Chart1};
constexpr int Furthest(int (TPlace::*edge)() const) {
  int furthest = 0;
  for (const TPlace& place : Sized)
    furthest = (place.*edge)() > furthest ? (place.*edge)() : furthest;
  return furthest;
}
inline constexpr int LayoutWidth = Furthest(&TPlace::Right) + Margin;
inline constexpr int LayoutHeight = Furthest(&TPlace::Bottom) + Margin;
// The window's outer size, frame included: the layout within the frame it was drawn in.
inline constexpr TPlace Form1{0, 0, LayoutWidth + 7, LayoutHeight + 32};

// The controls that take the keyboard focus, in their tab order; the first has it at the start.
enum class TFocusable { B_setup, Edit_alpha, B_start, B_stop, B_go };
inline constexpr TFocusable TabOrder[] = {TFocusable::B_setup, TFocusable::Edit_alpha,
                                          TFocusable::B_start, TFocusable::B_stop,
                                          TFocusable::B_go};

}  // namespace sa::design
