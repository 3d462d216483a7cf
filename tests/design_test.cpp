#include <gtest/gtest.h>

#include <vector>

#include "FormDesign.h"

namespace sa::design {
namespace {

bool Overlap(const TPlace& a, const TPlace& b) {
  return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

// The window as drawn for the 67 x 67 grid, in pixels of its client area: the shipped design is
// these pixels, whatever the numbers they follow from.
TEST(Design, TheShippedGridHasTheWindowOfItsDrawing) {
  if (GridCells != 67) GTEST_SKIP() << "a grid of another size has a layout of its own";
  const std::vector<std::pair<TPlace, TPlace>> places = {
      {ZeichenPanel, {8, 9, 404, 404}}, {B_setup, {428, 8, 75, 25}},
      {B_start, {514, 8, 75, 25}},      {B_stop, {612, 8, 75, 25}},
      {B_go, {692, 8, 75, 25}},         {lbl_Steps, {462, 56, 39, 12}},
      {Edit_alpha, {644, 56, 41, 20}},  {Chart1, {416, 112, 369, 320}},
      {Form1, {0, 0, 800, 472}}};
  for (const auto& [place, drawn] : places) {
    EXPECT_EQ(place.Left, drawn.Left);
    EXPECT_EQ(place.Top, drawn.Top);
    EXPECT_EQ(place.Width, drawn.Width);
    EXPECT_EQ(place.Height, drawn.Height);
  }
  EXPECT_EQ(lbl_timesteps.Left, 512);
  EXPECT_EQ(lbl_timesteps.Top, 56);
  EXPECT_EQ(Label2.Left, 696);
  EXPECT_EQ(Label2.Top, 64);
}

// Whatever the grid's size: the grid made from the panel has GridCells, the controls and the
// chart lie right of the panel without overlapping, and the window holds them all.
TEST(Design, AnyGridHasItsControlsBesideThePanelAndAWindowThatHoldsThem) {
  EXPECT_EQ(TCellGrid(PanelSize, PanelSize).ColCount(), GridCells);
  const std::vector<TPlace> right = {B_setup, B_start, B_stop, B_go, lbl_Steps, Edit_alpha, Chart1};
  for (std::size_t i = 0; i < right.size(); ++i) {
    EXPECT_GT(right[i].Left, ZeichenPanel.Right());
    EXPECT_LE(right[i].Right() + Margin, LayoutWidth);
    EXPECT_LE(right[i].Bottom(), LayoutHeight);
    for (std::size_t j = i + 1; j < right.size(); ++j) EXPECT_FALSE(Overlap(right[i], right[j]));
  }
  EXPECT_GE(LayoutHeight, ZeichenPanel.Bottom() + Margin);
  EXPECT_GE(Form1.Width, LayoutWidth);
  EXPECT_GE(Form1.Height, LayoutHeight);
}

}  // namespace
}  // namespace sa::design
