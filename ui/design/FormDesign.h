#pragma once

// The main window as drawn: its tick and the places of its 11 components, in pixels of the
// client area at 96 pixels per inch. Free of the toolkit, so that the core's benchmark and soak
// can run the window's grid without the window.
namespace sa::design {

// The timer's interval: a step each tick.
inline constexpr int TickMilliseconds = 1;

// Steps from this one on add no point to the chart, whose steps run from 0 to this.
inline constexpr int PlotSteps = 1000;

// The drawing panel's outer width and height; the grid takes its size from it.
inline constexpr int PanelSize = 404;
// The panel's sunken edge, on each side, within its size.
inline constexpr int PanelEdge = 2;
inline constexpr int PanelInside = PanelSize - 2 * PanelEdge;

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

// The window's outer size, frame included.
inline constexpr TPlace Form1{0, 0, 800, 472};
inline constexpr TPlace ZeichenPanel{8, 9, PanelSize, PanelSize};
inline constexpr TPlace B_setup{428, 8, 75, 25};
inline constexpr TPlace B_start{514, 8, 75, 25};
inline constexpr TPlace B_stop{612, 8, 75, 25};
inline constexpr TPlace B_go{692, 8, 75, 25};
// Sized to its text, right-aligned: the right edge stays where it is as the count grows.
inline constexpr TPlace lbl_Steps{462, 56, 39, 12};
// The captions are sized to their text and the chart by its set-up: only their places apply.
inline constexpr TPoint lbl_timesteps{512, 56};
inline constexpr TPlace Edit_alpha{644, 56, 41, 20};
inline constexpr TPoint Label2{696, 64};
inline constexpr TPoint Chart1{416, 112};

}  // namespace sa::design
