#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "Canvas.h"
#include "Rounding.h"
#include "cell_P.h"

namespace sa {

// What one averaging step found.
struct TStepResult {
  // Every value was exactly 0: nothing was highlighted, painted or counted.
  bool Stopped = true;
  // The signed value of the cell of largest magnitude (the first such cell in pass order).
  TExtended Max = 0;
  std::int32_t MaxCol = 0;
  std::int32_t MaxRow = 0;
};

// The grid of cells laid over a drawing area, 6 pixels a cell, with the averaging step: every
// value becomes the mean of itself and its four neighbours, the edges wrapping round like a
// torus, all cells at once. Every pass visits rows 0 .. RowCount-1, and within a row columns
// 0 .. ColCount-1.
class TCellGrid {
 public:
  static constexpr int CellSpacing = 6;
  static constexpr int CellHalfSize = 3;
  static constexpr int CellOffset = 3;
  static constexpr TExtended GreyRange = TExtended{255};

  // A grid for a drawing area of width x height pixels: each count is the size / 6 rounded to
  // nearest, ties to even, and 0 for 3 pixels or less. Cells come with SetupCells.
  TCellGrid(int width, int height);

  // Set-ups draw from this seed instead of the clock, so that runs can be repeated.
  void UseFixedSeed(std::uint32_t seed) { FixedSeed = seed; }

  // The first set-up: creates the cells, gives each +1 or -1 at random and paints it.
  void SetupCells(Canvas& canvas);
  // A new set-up on the existing cells. Highlight flags stay as the last step left them.
  void ResetCells(Canvas& canvas);
  // Adds the values of the cell and of its left, right, lower and upper neighbours, in that
  // order, to the cell's neighbourhood sum.
  void SumNeighbours(int col, int row);
  // The cell's neighbourhood sum as SumNeighbours left it; a step leaves it divided by 5, the
  // cell's new value. 0 before the first step.
  TExtended Sums(int col, int row) const { return FSums[Index(col, row)]; }
  // One averaging step; repaints every cell unless all values are 0. For any class of canvas,
  // so that whoever paints a canvas whose class it knows has the cells' drawing inlined; on a
  // Canvas& the cells paint through the interface.
  template <typename TCanvas>
  TStepResult Step(TCanvas& canvas);

  // Completed steps since the last set-up, up to 2147483647, where it stays; the owner resets
  // it after each set-up.
  std::int32_t StepCount() const { return FStepCount; }
  void SetStepCount(std::int32_t value) { FStepCount = value; }

  std::int32_t ColCount() const { return FColCount; }
  std::int32_t RowCount() const { return FRowCount; }
  // The cell at (col, row); valid after SetupCells for 0 <= col < ColCount, 0 <= row < RowCount.
  TCell& Cells(int col, int row) { return FCells[Index(col, row)]; }
  const TCell& Cells(int col, int row) const { return FCells[Index(col, row)]; }

 private:
  std::size_t Index(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(FColCount) +
           static_cast<std::size_t>(col);
  }
  // Passes 1 and 2 of a step, and the highlight: the new values and the first cell of the
  // largest magnitude, stopped where that is 0. Neither paints nor counts.
  TStepResult Average();
  // Pass 3: the grey levels relative to the largest magnitude, -magnitude black and +magnitude
  // white, and every cell painted. Kept out of line, so that it compiles alike wherever a step
  // is instantiated: inlined into core_bench's loop, a step cost 1.32 x the bare loop, out of
  // line 1.18 x (1.13 x when the core cast to the window's canvas).
  template <typename TCanvas>
  [[gnu::noinline]] void PaintCells(TExtended magnitude, TCanvas& canvas);
  void CountStep();
  // The sums of one row from the values before the step, each divided by 5: the row's new values.
  // It and SumTwoRows are SumNeighbours for whole rows, as the step needs it; a test holds
  // SumNeighbours to them.
  void SumRow(int row);
  // The same for the rows `row` and `row + 1`.
  void SumTwoRows(int row);
  void Reseed();
  TExtended RandomStartValue();
  static std::int32_t SetupGreyLevel(TExtended state);

  std::int32_t FColCount;
  std::int32_t FRowCount;
  std::int32_t FStepCount = 0;
  // Both held row after row, as the passes visit them.
  std::vector<TCell> FCells;
  std::vector<TExtended> FSums;
  std::optional<std::uint32_t> FixedSeed;
  std::mt19937 Random;
};

template <typename TCanvas>
TStepResult TCellGrid::Step(TCanvas& canvas) {
  const TStepResult result = Average();
  if (result.Stopped) return result;
  PaintCells(std::fabs(result.Max), canvas);
  CountStep();
  return result;
}

template <typename TCanvas>
void TCellGrid::PaintCells(TExtended magnitude, TCanvas& canvas) {
  const TExtended scale = GreyRange / (magnitude * TExtended{2});
  for (TCell& cell : FCells) {
    cell.GreyLevel = RoundToInt((magnitude + cell.State()) * scale);
    cell.Draw(canvas);
  }
}

}  // namespace sa
