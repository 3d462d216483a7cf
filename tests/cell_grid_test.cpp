#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "BitmapCanvas.h"
#include "CellGrid.h"
#include "FormDesign.h"

namespace sa {
namespace {

using Position = std::pair<int, int>;  // column, row

// A grid of cols x rows cells on a canvas just large enough, set up and then given `values`
// (every cell not named holds 0).
struct Fixture {
  Fixture(int cols, int rows, const std::map<Position, TExtended>& values = {})
      : canvas(cols * 6, rows * 6), grid(cols * 6, rows * 6) {
    grid.UseFixedSeed(3);
    grid.SetupCells(canvas);
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) grid.Cells(col, row).SetState(TExtended(0.0L));
    for (const auto& [at, value] : values) grid.Cells(at.first, at.second).SetState(value);
  }

  std::vector<Position> Highlighted() const {
    std::vector<Position> found;
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col)
        if (grid.Cells(col, row).Highlighted) found.emplace_back(col, row);
    return found;
  }

  TExtended Total() const {
    TExtended total = TExtended(0.0L);
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) total += grid.Cells(col, row).State();
    return total;
  }

  // The colour inside and on the rim of the cell's painted square.
  TColor Inside(int col, int row) const { return canvas.Pixel(6 * col + 2, 6 * row + 2); }
  TColor Rim(int col, int row) const { return canvas.Pixel(6 * col, 6 * row); }

  TBitmapCanvas canvas;
  TCellGrid grid;
};

// The bytes that hold an extended real's value: the x87 format's ten, without padding.
constexpr std::size_t ValueBytes = ExtendedIsX87 ? 10 : sizeof(TExtended);
bool SameBits(TExtended a, TExtended b) { return std::memcmp(&a, &b, ValueBytes) == 0; }

TEST(CellGrid, CountsComeFromThePixelSizeRoundedToNearestTiesToEven) {
  const std::vector<std::pair<int, int>> cases = {{404, 67}, {4, 1},  {3, 0}, {0, 0}, {-20, 0},
                                                  {15, 2},   {21, 4}, {9, 2}, {8, 1}, {6, 1}};
  for (const auto& [pixels, count] : cases) {
    const TCellGrid wide(pixels, 12);
    const TCellGrid tall(12, pixels);
    EXPECT_EQ(wide.ColCount(), count) << pixels << " pixels";
    EXPECT_EQ(tall.RowCount(), count) << pixels << " pixels";
    EXPECT_EQ(wide.RowCount(), 2);
  }
}

TEST(CellGrid, SetupGivesPlusOrMinusOneWithBlackAndWhiteSquaresAtTheirPlaces) {
  TBitmapCanvas canvas(design::PanelSize, design::PanelSize);
  TCellGrid grid(design::PanelSize, design::PanelSize);
  grid.SetupCells(canvas);
  EXPECT_EQ(grid.StepCount(), 0);
  int plus = 0;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      const TCell& cell = grid.Cells(col, row);
      ASSERT_EQ(cell.PositionX(), 6 * col + 3);
      ASSERT_EQ(cell.PositionY(), 6 * row + 3);
      ASSERT_EQ(cell.Size(), 3);
      ASSERT_EQ(cell.FillColor(), 0);
      ASSERT_TRUE(cell.State() == TExtended(1.0L) || cell.State() == -TExtended(1.0L));
      ASSERT_EQ(cell.GreyLevel, cell.State() > 0 ? 255 : 0);
      const TColor expected = cell.State() > 0 ? clWhite : clBlack;
      ASSERT_EQ(canvas.Pixel(6 * col, 6 * row), expected);
      ASSERT_EQ(canvas.Pixel(6 * col + 5, 6 * row + 5), expected);
      plus += cell.State() > 0;
    }
  }
  // A fair coin flip a cell, 4489 of them on the window's grid: far outside 40 % .. 60 % only
  // when the draw is broken.
  const int cells = grid.ColCount() * grid.RowCount();
  EXPECT_GT(plus, cells * 4 / 10);
  EXPECT_LT(plus, cells * 6 / 10);
  // The grid covers 402 x 402 pixels of the window's panel of 404; the panel's last two columns
  // and rows stay unpainted.
  const int covered = grid.ColCount() * TCellGrid::CellSpacing;
  EXPECT_EQ(covered, design::PanelSize - 2);
  EXPECT_EQ(canvas.Pixel(covered, 10), clBlack);
  EXPECT_EQ(canvas.Pixel(design::PanelSize - 1, design::PanelSize - 1), clBlack);
}

TEST(CellGrid, EachSetupDrawsAFreshPatternAndAFixedSeedRepeatsIt) {
  TBitmapCanvas canvas(60, 60);
  auto pattern = [](const TCellGrid& grid) {
    std::vector<TExtended> states;
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col)
        states.push_back(grid.Cells(col, row).State());
    return states;
  };
  TCellGrid clocked(60, 60);
  clocked.SetupCells(canvas);
  const auto first = pattern(clocked);
  clocked.ResetCells(canvas);
  EXPECT_NE(pattern(clocked), first);

  TCellGrid a(60, 60), b(60, 60);
  a.UseFixedSeed(42);
  b.UseFixedSeed(42);
  a.SetupCells(canvas);
  b.SetupCells(canvas);
  EXPECT_EQ(pattern(a), pattern(b));
}

struct SingleOneCase {
  int cols, rows;
  Position one;
  std::vector<Position> fifths;  // where 1/5 is expected; 0 everywhere else
  Position highlighted;
};

void PrintTo(const SingleOneCase& c, std::ostream* out) {
  *out << c.cols << "x" << c.rows << " with 1 at " << c.one.first << "," << c.one.second;
}

class CellGridSingleOne : public testing::TestWithParam<SingleOneCase> {};

TEST_P(CellGridSingleOne, SpreadsAFifthToItselfAndItsFourTorusNeighboursAtOnce) {
  const SingleOneCase& c = GetParam();
  Fixture f(c.cols, c.rows, {{c.one, TExtended(1.0L)}});
  const TStepResult result = f.grid.Step(f.canvas);

  ASSERT_FALSE(result.Stopped);
  EXPECT_TRUE(SameBits(result.Max, TExtended(1.0L) / TExtended(5.0L)));
  EXPECT_EQ((Position{result.MaxCol, result.MaxRow}), c.highlighted);
  EXPECT_EQ(f.Highlighted(), std::vector<Position>{c.highlighted});
  for (int row = 0; row < c.rows; ++row) {
    for (int col = 0; col < c.cols; ++col) {
      const bool fifth =
          std::find(c.fifths.begin(), c.fifths.end(), Position(col, row)) != c.fifths.end();
      EXPECT_EQ(f.grid.Cells(col, row).State(),
                fifth ? TExtended(1.0L) / TExtended(5.0L) : TExtended(0.0L))
          << "at " << col << ", " << row;
      // 0 at a maximum of 0.2 is round(127.5) = 128; +0.2 is 255.
      EXPECT_EQ(f.grid.Cells(col, row).GreyLevel, fifth ? 255 : 128);
    }
  }
  EXPECT_EQ(f.grid.StepCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, CellGridSingleOne,
    testing::Values(SingleOneCase{3, 3, {1, 1}, {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}, {1, 0}},
                    SingleOneCase{5, 3, {4, 0}, {{4, 0}, {3, 0}, {0, 0}, {4, 1}, {4, 2}}, {0, 0}},
                    SingleOneCase{5, 3, {0, 0}, {{0, 0}, {4, 0}, {1, 0}, {0, 1}, {0, 2}}, {0, 0}},
                    SingleOneCase{5, 4, {2, 3}, {{2, 3}, {1, 3}, {3, 3}, {2, 0}, {2, 2}}, {2, 0}}));

TEST(CellGrid, AllEqualValuesStayAndTheFirstCellInPassOrderIsHighlighted) {
  Fixture f(4, 3);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) f.grid.Cells(col, row).SetState(TExtended(1.0L));
  const TStepResult result = f.grid.Step(f.canvas);
  EXPECT_EQ(result.Max, TExtended(1.0L));
  EXPECT_EQ(f.Highlighted(), (std::vector<Position>{{0, 0}}));
  EXPECT_EQ(f.Inside(0, 0), clGreen);
  EXPECT_EQ(f.Rim(0, 0), clWhite);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(f.grid.Cells(col, row).State(), TExtended(1.0L));
      if (col || row) {
        EXPECT_EQ(f.Inside(col, row), clWhite);
      }
    }
  }
}

TEST(CellGrid, MaximumIsStrictSignedAndFirstInPassOrder) {
  // After the step (5, 0) holds -0.6 and (0, 1) holds +0.6, each first of its five equal cells.
  Fixture f(10, 4, {{{5, 1}, -TExtended(3.0L)}, {{0, 2}, TExtended(3.0L)}});
  const TStepResult result = f.grid.Step(f.canvas);
  EXPECT_EQ(f.grid.Cells(5, 0).State(), -TExtended(3.0L) / TExtended(5.0L));
  EXPECT_EQ(f.grid.Cells(0, 1).State(), TExtended(3.0L) / TExtended(5.0L));
  EXPECT_EQ(result.Max, -TExtended(3.0L) / TExtended(5.0L));
  EXPECT_EQ((Position{result.MaxCol, result.MaxRow}), (Position{5, 0}));
  EXPECT_EQ(f.Highlighted(), (std::vector<Position>{{5, 0}}));
  EXPECT_EQ(f.Inside(5, 0), clGreen);
  EXPECT_EQ(f.Rim(5, 0), clBlack);
  EXPECT_EQ(f.Inside(0, 1), clWhite);
}

TEST(CellGrid, ANotANumberIsNeverTheLargestAndAnInfinityIs) {
  // The NaN at (0, 0) reaches its own cross only; the 1 at (2, 2) makes five cells of 0.2.
  Fixture withNaN(
      4, 4, {{{0, 0}, std::numeric_limits<TExtended>::quiet_NaN()}, {{2, 2}, TExtended(1.0L)}});
  const TStepResult finite = withNaN.grid.Step(withNaN.canvas);
  EXPECT_EQ(finite.Max, TExtended(0.2L));
  EXPECT_EQ((Position{finite.MaxCol, finite.MaxRow}), (Position{2, 1}));

  Fixture onlyNaN(3, 1, {{{1, 0}, std::numeric_limits<TExtended>::quiet_NaN()}});
  EXPECT_TRUE(onlyNaN.grid.Step(onlyNaN.canvas).Stopped);

  Fixture withInfinity(4, 4, {{{3, 3}, -std::numeric_limits<TExtended>::infinity()}});
  const TStepResult infinite = withInfinity.grid.Step(withInfinity.canvas);
  EXPECT_EQ(infinite.Max, -std::numeric_limits<TExtended>::infinity());
  EXPECT_EQ((Position{infinite.MaxCol, infinite.MaxRow}), (Position{3, 0}));
}

TEST(CellGrid, GreyLevelsScaleToTheMaximumMagnitude) {
  // On a 2 x 1 torus a cell's neighbourhood is itself three times and the other cell twice.
  Fixture f(2, 1, {{{0, 0}, TExtended(2.0L)}, {{1, 0}, -TExtended(3.0L)}});
  const TStepResult result = f.grid.Step(f.canvas);
  EXPECT_EQ(result.Max, -TExtended(1.0L));
  EXPECT_EQ(f.grid.Cells(0, 0).State(), TExtended(0.0L));
  EXPECT_EQ(f.grid.Cells(0, 0).GreyLevel, 128);
  EXPECT_EQ(f.grid.Cells(1, 0).GreyLevel, 0);
  EXPECT_EQ(f.Inside(0, 0), GreyColor(128));
  EXPECT_EQ(f.Inside(1, 0), clGreen);
  EXPECT_EQ(f.Rim(1, 0), clBlack);
}

TEST(CellGrid, StoppedStepPaintsNothingCountsNothingAndClearsTheHighlight) {
  Fixture f(3, 3, {{{1, 1}, TExtended(1.0L)}});
  f.grid.Step(f.canvas);
  ASSERT_EQ(f.Highlighted().size(), 1u);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) f.grid.Cells(col, row).SetState(TExtended(0.0L));
  const std::vector<std::uint32_t> before(f.canvas.Bits(), f.canvas.Bits() + 18 * 18);

  for (int i = 0; i < 2; ++i) {
    const TStepResult result = f.grid.Step(f.canvas);
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(result.Max, TExtended(0.0L));
    EXPECT_EQ(f.grid.StepCount(), 1);
    EXPECT_TRUE(f.Highlighted().empty());
    EXPECT_EQ(std::vector<std::uint32_t>(f.canvas.Bits(), f.canvas.Bits() + 18 * 18), before);
  }
}

TEST(CellGrid, ResetKeepsTheLastHighlightAndDrawsItGreen) {
  TBitmapCanvas canvas(30, 24);
  TCellGrid grid(30, 24);
  grid.SetupCells(canvas);
  const TStepResult result = grid.Step(canvas);
  ASSERT_FALSE(result.Stopped);
  grid.ResetCells(canvas);
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      const TCell& cell = grid.Cells(col, row);
      const bool isMax = col == result.MaxCol && row == result.MaxRow;
      EXPECT_EQ(cell.Highlighted, isMax);
      EXPECT_TRUE(cell.State() == TExtended(1.0L) || cell.State() == -TExtended(1.0L));
      const TColor grey = cell.State() > 0 ? clWhite : clBlack;
      EXPECT_EQ(canvas.Pixel(6 * col + 2, 6 * row + 2), isMax ? clGreen : grey);
      EXPECT_EQ(canvas.Pixel(6 * col, 6 * row), grey);
    }
  }
}

TEST(CellGrid, StepKeepsTheTotal) {
  TBitmapCanvas canvas(design::PanelSize, design::PanelSize);
  TCellGrid grid(design::PanelSize, design::PanelSize);
  grid.UseFixedSeed(11);
  grid.SetupCells(canvas);
  TExtended total = TExtended(0.0L);
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) total += grid.Cells(col, row).State();
  for (int step = 0; step < 200; ++step) grid.Step(canvas);
  TExtended after = TExtended(0.0L);
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) after += grid.Cells(col, row).State();
  EXPECT_NEAR(static_cast<double>(after), static_cast<double>(total), 1e-12);
  // As many odd terms as cells, 4489 on the window's grid: an odd total, never all zero there.
  EXPECT_EQ(std::fmod(std::fabs(total), TExtended(2.0L)),
            TExtended((grid.ColCount() * grid.RowCount()) % 2));
  EXPECT_EQ(grid.StepCount(), 200);
}

TEST(CellGrid, TwoStepsOnThreeByThreeAreExactToTheLastBit) {
  // On a 3 x 3 torus a neighbourhood is the cell's whole row and whole column. From a single 1
  // the exact values after two steps are 1/5 in the middle, 3/25 beside it and 2/25 at the
  // corners. Rounded to 64 significant bits at every addition and division:
  //  - the middle: 0.2 + 0.2 + 0.2 + 0.2 + 0.2 rounds back to exactly 1, so 1/5 to nearest;
  //  - a corner: 0.2 + 0.2 is exact, and (2/5 + 2^-65/5) / 5 lies 0.40 ulp above a
  //    representable number, so it is 2/25 to nearest;
  //  - beside: 3 x 0.2 rounds to 3/5 + 0.4 x 2^-64, and that / 5 is exactly
  //    (3 x 2^64 + 2) / 25 x 2^-64, one ulp above 3/25 to nearest.
  Fixture f(3, 3, {{{1, 1}, TExtended(1.0L)}});
  f.grid.Step(f.canvas);
  const TStepResult result = f.grid.Step(f.canvas);

  // The same sums in the same order, in the same type: after the first step 1/5 at the middle
  // and its four neighbours, 0 at the corners.
  const TExtended fifth = TExtended(1) / TExtended(5);
  const TExtended middle = (fifth + fifth + fifth + fifth + fifth) / TExtended(5);
  const TExtended beside = (fifth + fifth + fifth + TExtended(0) + TExtended(0)) / TExtended(5);
  const TExtended corner =
      (TExtended(0) + TExtended(0) + fifth + fifth + TExtended(0)) / TExtended(5);
  if constexpr (ExtendedIsX87) {
    // 2^64 = 25k + 16, so (3 x 2^64 + 2) / 25 = 3k + 2.
    const std::uint64_t twoTo64Minus16 = UINT64_MAX - 15;
    ASSERT_EQ(twoTo64Minus16 % 25, 0u);
    const std::uint64_t k = twoTo64Minus16 / 25;
    const TExtended exactBeside = std::ldexp(static_cast<TExtended>(3 * k + 2), -64);
    EXPECT_TRUE(
        SameBits(exactBeside, std::nextafter(TExtended(3.0L) / TExtended(25.0L), TExtended(1.0L))));
    EXPECT_TRUE(SameBits(beside, exactBeside));
    EXPECT_TRUE(SameBits(middle, 0xC.CCCCCCCCCCCCCCDp-6L));
    EXPECT_TRUE(SameBits(corner, TExtended(2.0L) / TExtended(25.0L)));
  }

  EXPECT_TRUE(SameBits(f.grid.Cells(1, 1).State(), middle));
  for (const Position& at : {Position{0, 1}, {2, 1}, {1, 0}, {1, 2}})
    EXPECT_TRUE(SameBits(f.grid.Cells(at.first, at.second).State(), beside));
  for (const Position& at : {Position{0, 0}, {2, 0}, {0, 2}, {2, 2}})
    EXPECT_TRUE(SameBits(f.grid.Cells(at.first, at.second).State(), corner));
  EXPECT_TRUE(SameBits(result.Max, middle));
  EXPECT_EQ((Position{result.MaxCol, result.MaxRow}), (Position{1, 1}));
}

TEST(CellGrid, TheCellsOwnValueIsAddedFirst) {
  // 1 + 2^-64 (in the x87 format; 2^-53 in double) is a tie that rounds back to 1, four times
  // over; had the four neighbours been added first, their 2^-62 would have survived.
  const TExtended tiny = std::ldexp(TExtended(1), -std::numeric_limits<TExtended>::digits);
  Fixture f(
      3, 3,
      {{{1, 1}, TExtended(1.0L)}, {{0, 1}, tiny}, {{2, 1}, tiny}, {{1, 0}, tiny}, {{1, 2}, tiny}});
  f.grid.Step(f.canvas);
  EXPECT_TRUE(SameBits(f.grid.Cells(1, 1).State(), TExtended(1.0L) / TExtended(5.0L)));
}

class CellGridShapes : public testing::TestWithParam<Position> {};

// Every shape of grid, odd and even row counts, a single row or column, against plain arrays
// summed in the fixed order; the largest magnitude as a plain search finds it.
TEST_P(CellGridShapes, ManyStepsMatchAPlainReferenceBitForBit) {
  const int kCols = GetParam().first, kRows = GetParam().second;
  Fixture f(kCols, kRows);
  f.grid.UseFixedSeed(7);
  f.grid.ResetCells(f.canvas);
  std::vector<TExtended> v(kCols * kRows);
  auto at = [&](std::vector<TExtended>& values, int c, int r) -> TExtended& {
    return values[((r + kRows) % kRows) * kCols + (c + kCols) % kCols];
  };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) at(v, c, r) = f.grid.Cells(c, r).State();

  for (int step = 0; step < 40; ++step) {
    std::vector<TExtended> next(v.size());
    TExtended max = TExtended(0.0L);
    Position maxAt{0, 0};
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        TExtended s = at(v, c, r);
        s = s + at(v, c - 1, r);
        s = s + at(v, c + 1, r);
        s = s + at(v, c, r + 1);
        s = s + at(v, c, r - 1);
        at(next, c, r) = s / TExtended(5.0L);
        if (std::fabs(at(next, c, r)) > std::fabs(max)) {
          max = at(next, c, r);
          maxAt = {c, r};
        }
      }
    }
    v = next;
    const TStepResult result = f.grid.Step(f.canvas);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        ASSERT_TRUE(SameBits(f.grid.Cells(c, r).State(), at(v, c, r)))
            << "step " << step + 1 << " at " << c << ", " << r;
    ASSERT_TRUE(SameBits(result.Max, max)) << "step " << step + 1;
    ASSERT_EQ((Position{result.MaxCol, result.MaxRow}), maxAt) << "step " << step + 1;
  }
}

// SumNeighbours, which the step does not call, adds up what the step averages, to the last bit.
TEST_P(CellGridShapes, SumNeighboursFormsTheSumThatTheStepDividesByFive) {
  const int kCols = GetParam().first, kRows = GetParam().second;
  Fixture f(kCols, kRows);
  f.grid.UseFixedSeed(11);
  f.grid.ResetCells(f.canvas);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      f.grid.Cells(c, r).SetState(f.grid.Cells(c, r).State() / TExtended(3 + c + 2 * r));
  TCellGrid summed = f.grid;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) summed.SumNeighbours(c, r);
  f.grid.Step(f.canvas);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      EXPECT_TRUE(SameBits(f.grid.Cells(c, r).State(), summed.Sums(c, r) / TExtended(5.0L)))
          << c << ", " << r;
}

INSTANTIATE_TEST_SUITE_P(Shapes, CellGridShapes,
                         testing::Values(Position{5, 3}, Position{4, 4}, Position{3, 2},
                                         Position{6, 1}, Position{1, 5}, Position{7, 6}));

TEST(CellGrid, TheStepCountStopsAtItsLargestValue) {
  Fixture f(3, 3, {{{1, 1}, TExtended(1.0L)}});
  f.grid.SetStepCount(std::numeric_limits<std::int32_t>::max() - 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.grid.Step(f.canvas).Stopped);
    EXPECT_EQ(f.grid.StepCount(), std::numeric_limits<std::int32_t>::max());
  }
}

TEST(CellGrid, DegenerateAreasHaveNoCellsAndStopAtOnce) {
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{3, 404}, {404, 3}, {0, 0}, {-6, 12}}) {
    TBitmapCanvas canvas(8, 8);
    TCellGrid grid(w, h);
    grid.SetupCells(canvas);
    grid.ResetCells(canvas);
    const TStepResult result = grid.Step(canvas);
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(result.Max, TExtended(0.0L));
    EXPECT_EQ(grid.StepCount(), 0);
  }
  TBitmapCanvas canvas(8, 8);
  TCellGrid notSetUp(24, 24);
  EXPECT_TRUE(notSetUp.Step(canvas).Stopped);
}

}  // namespace
}  // namespace sa
