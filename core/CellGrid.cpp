#include "CellGrid.h"

#include <algorithm>
#include <chrono>

#include "Rounding.h"

namespace sa {
namespace {

constexpr long double NeighbourhoodSize = 5.0L;
constexpr long double SetupGreyFactor = 127.5L;
constexpr long double GreyRange = 255.0L;

std::int32_t CountFor(int pixels) {
  return std::max(RoundToInt(static_cast<long double>(pixels) / TCellGrid::CellSpacing), 0);
}

}  // namespace

TCellGrid::TCellGrid(int width, int height)
    : FColCount(CountFor(width)), FRowCount(CountFor(height)) {
  const auto count = static_cast<std::size_t>(FColCount) * static_cast<std::size_t>(FRowCount);
  FCells.reserve(count);
  FSums.assign(count, 0.0L);
}

void TCellGrid::Reseed() {
  if (FixedSeed) {
    Random.seed(*FixedSeed);
    return;
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  Random.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

long double TCellGrid::RandomStartValue() {
  const int r = static_cast<int>(Random() & 1u);
  return 2.0L * r - 1.0L;
}

std::int32_t TCellGrid::SetupGreyLevel(long double state) {
  return RoundToInt((state + 1.0L) * SetupGreyFactor);
}

void TCellGrid::SetupCells(Canvas& canvas) {
  Reseed();
  FCells.clear();
  for (int row = 0; row < FRowCount; ++row) {
    for (int col = 0; col < FColCount; ++col) {
      TCell& cell = FCells.emplace_back(CellSpacing * col + CellOffset,
                                        CellSpacing * row + CellOffset, CellHalfSize, 0);
      cell.SetState(RandomStartValue());
      cell.GreyLevel = SetupGreyLevel(cell.State());
      cell.Draw(canvas);
    }
  }
}

void TCellGrid::ResetCells(Canvas& canvas) {
  Reseed();
  for (TCell& cell : FCells) {
    cell.SetState(RandomStartValue());
    cell.GreyLevel = SetupGreyLevel(cell.State());
    cell.Draw(canvas);
  }
}

namespace {

// The five additions of a neighbourhood sum, in their fixed order, each rounded to extended.
inline long double AddNeighbourhood(long double sum, long double self, long double left,
                                    long double right, long double below, long double above) {
  sum += self;
  sum += left;
  sum += right;
  sum += below;
  sum += above;
  return sum;
}

}  // namespace

void TCellGrid::SumNeighbours(int col, int row) {
  const int left = col == 0 ? FColCount - 1 : col - 1;
  const int right = col == FColCount - 1 ? 0 : col + 1;
  const int below = row == FRowCount - 1 ? 0 : row + 1;
  const int above = row == 0 ? FRowCount - 1 : row - 1;
  long double& sum = FSums[Index(col, row)];
  sum = AddNeighbourhood(sum, Cells(col, row).State(), Cells(left, row).State(),
                         Cells(right, row).State(), Cells(col, below).State(),
                         Cells(col, above).State());
}

TStepResult TCellGrid::Step(Canvas& canvas) {
  TStepResult result;
  if (FCells.empty()) return result;

  // Pass 1, the same sums as zeroing each one and calling SumNeighbours, with the values of a
  // row carried along it: the right neighbour of one cell is the next cell itself.
  for (int row = 0; row < FRowCount; ++row) {
    const TCell* line = &FCells[Index(0, row)];
    const TCell* lineBelow = &FCells[Index(0, row == FRowCount - 1 ? 0 : row + 1)];
    const TCell* lineAbove = &FCells[Index(0, row == 0 ? FRowCount - 1 : row - 1)];
    long double* sums = &FSums[Index(0, row)];
    long double left = line[FColCount - 1].State();
    long double self = line[0].State();
    for (int col = 0; col < FColCount; ++col) {
      const long double right = line[col == FColCount - 1 ? 0 : col + 1].State();
      sums[col] =
          AddNeighbourhood(0.0L, self, left, right, lineBelow[col].State(), lineAbove[col].State());
      left = self;
      self = right;
    }
  }

  long double max = 0.0L;
  long double magnitude = 0.0L;
  std::size_t maxIndex = 0;
  for (std::size_t i = 0; i < FCells.size(); ++i) {
    TCell& cell = FCells[i];
    cell.Highlighted = false;
    const long double state = FSums[i] / NeighbourhoodSize;
    cell.SetState(state);
    if (std::fabs(state) > magnitude) {
      max = state;
      magnitude = std::fabs(state);
      maxIndex = i;
    }
  }
  if (max == 0.0L) return result;

  FCells[maxIndex].Highlighted = true;
  const long double scale = GreyRange / (magnitude * 2.0L);
  for (TCell& cell : FCells) {
    cell.GreyLevel = RoundToInt((magnitude + cell.State()) * scale);
    cell.Draw(canvas);
  }
  ++FStepCount;

  result.Stopped = false;
  result.Max = max;
  result.MaxCol = static_cast<std::int32_t>(maxIndex % static_cast<std::size_t>(FColCount));
  result.MaxRow = static_cast<std::int32_t>(maxIndex / static_cast<std::size_t>(FColCount));
  return result;
}

}  // namespace sa
