#include "CellGrid.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace sa {
namespace {

constexpr TExtended NeighbourhoodSize = TExtended{5};
constexpr TExtended SetupGreyFactor = TExtended{127.5};

std::int32_t CountFor(int pixels) {
  return std::max(RoundToInt(static_cast<TExtended>(pixels) / TCellGrid::CellSpacing), 0);
}

}  // namespace

TCellGrid::TCellGrid(int width, int height)
    : FColCount(CountFor(width)), FRowCount(CountFor(height)) {
  const auto count = static_cast<std::size_t>(FColCount) * static_cast<std::size_t>(FRowCount);
  FCells.reserve(count);
  FSums.assign(count, TExtended{0});
}

void TCellGrid::Reseed() {
  if (FixedSeed) {
    Random.seed(*FixedSeed);
    return;
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  Random.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

TExtended TCellGrid::RandomStartValue() {
  const int r = static_cast<int>(Random() & 1u);
  return TExtended{2} * r - TExtended{1};
}

std::int32_t TCellGrid::SetupGreyLevel(TExtended state) {
  return RoundToInt((state + TExtended{1}) * SetupGreyFactor);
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
inline TExtended AddNeighbourhood(TExtended sum, TExtended self, TExtended left, TExtended right,
                                  TExtended below, TExtended above) {
  sum += self;
  sum += left;
  sum += right;
  sum += below;
  sum += above;
  return sum;
}

#if SA_EXTENDED_IS_X87 && (defined(__x86_64__) || defined(__i386__))
// The magnitude of an extended real read from its bits, without loading it into the
// floating-point unit, where moving a value in or out costs several times an addition. In the
// x87 format the exponent (above the sign bit) and then the 64-bit significand, with its
// integer bit, order magnitudes as two unsigned integers do. A NaN counts as 0, since no
// comparison with it holds. core_bench BM_Step67x67: 40 µs a step, 45 µs with std::fabs
// (callgrind: 460 000 instructions a step, 476 000).
class TMagnitude {
 public:
  TMagnitude() = default;
  explicit TMagnitude(const TExtended& value) {
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::memcpy(&FSignificand, bytes, 8);
    std::memcpy(&FExponent, bytes + 8, 2);
    FExponent &= 0x7FFF;
    if (FExponent == 0x7FFF && FSignificand != InfinitySignificand) *this = TMagnitude();
  }
  bool operator>(const TMagnitude& other) const {
    return FExponent > other.FExponent ||
           (FExponent == other.FExponent && FSignificand > other.FSignificand);
  }
  bool operator==(const TMagnitude& other) const = default;
  bool IsZero() const { return FExponent == 0 && FSignificand == 0; }

 private:
  static constexpr std::uint64_t InfinitySignificand = 0x8000000000000000u;
  std::uint16_t FExponent = 0;
  std::uint64_t FSignificand = 0;
};
#else
// Where the extended real has another format, its magnitude as it is.
class TMagnitude {
 public:
  TMagnitude() = default;
  explicit TMagnitude(const TExtended& value) : FValue(std::fabs(value)) {}
  bool operator>(const TMagnitude& other) const { return FValue > other.FValue; }
  bool operator==(const TMagnitude& other) const { return FValue == other.FValue; }
  bool IsZero() const { return FValue == TExtended{0}; }

 private:
  TExtended FValue = 0;
};
#endif

// The first cell of the largest magnitude among the cells offered, in whatever order they come:
// a larger magnitude wins, and of equal ones the cell first in pass order. A magnitude of 0 (or
// a NaN) never wins.
struct TLargest {
  TMagnitude Magnitude;
  std::size_t Index = 0;

  void Offer(const TMagnitude& magnitude, std::size_t index) {
    if (magnitude > Magnitude || (magnitude == Magnitude && index < Index)) {
      if (magnitude.IsZero()) return;
      Magnitude = magnitude;
      Index = index;
    }
  }
};

}  // namespace

void TCellGrid::SumNeighbours(int col, int row) {
  const int left = col == 0 ? FColCount - 1 : col - 1;
  const int right = col == FColCount - 1 ? 0 : col + 1;
  const int below = row == FRowCount - 1 ? 0 : row + 1;
  const int above = row == 0 ? FRowCount - 1 : row - 1;
  TExtended& sum = FSums[Index(col, row)];
  sum = AddNeighbourhood(sum, Cells(col, row).State(), Cells(left, row).State(),
                         Cells(right, row).State(), Cells(col, below).State(),
                         Cells(col, above).State());
}

void TCellGrid::SumRow(int row) {
  const TCell* line = &FCells[Index(0, row)];
  const TCell* lineBelow = &FCells[Index(0, row == FRowCount - 1 ? 0 : row + 1)];
  const TCell* lineAbove = &FCells[Index(0, row == 0 ? FRowCount - 1 : row - 1)];
  TExtended* sums = &FSums[Index(0, row)];
  TExtended left = line[FColCount - 1].State();
  TExtended self = line[0].State();
  for (int col = 0; col < FColCount; ++col) {
    const TExtended right = line[col == FColCount - 1 ? 0 : col + 1].State();
    sums[col] = AddNeighbourhood(TExtended{0}, self, left, right, lineBelow[col].State(),
                                 lineAbove[col].State()) /
                NeighbourhoodSize;
    left = self;
    self = right;
  }
}

void TCellGrid::SumTwoRows(int row) {
  const TCell* upper = &FCells[Index(0, row)];
  const TCell* lower = &FCells[Index(0, row + 1)];
  const TCell* aboveUpper = &FCells[Index(0, row == 0 ? FRowCount - 1 : row - 1)];
  const TCell* belowLower = &FCells[Index(0, (row + 2) % FRowCount)];
  TExtended* upperSums = &FSums[Index(0, row)];
  TExtended* lowerSums = &FSums[Index(0, row + 1)];
  TExtended upperLeft = upper[FColCount - 1].State();
  TExtended upperSelf = upper[0].State();
  TExtended lowerLeft = lower[FColCount - 1].State();
  TExtended lowerSelf = lower[0].State();
  for (int col = 0; col < FColCount; ++col) {
    const int next = col == FColCount - 1 ? 0 : col + 1;
    const TExtended upperRight = upper[next].State();
    const TExtended lowerRight = lower[next].State();
    upperSums[col] = AddNeighbourhood(TExtended{0}, upperSelf, upperLeft, upperRight, lowerSelf,
                                      aboveUpper[col].State()) /
                     NeighbourhoodSize;
    lowerSums[col] = AddNeighbourhood(TExtended{0}, lowerSelf, lowerLeft, lowerRight,
                                      belowLower[col].State(), upperSelf) /
                     NeighbourhoodSize;
    upperLeft = upperSelf;
    upperSelf = upperRight;
    lowerLeft = lowerSelf;
    lowerSelf = lowerRight;
  }
}

TStepResult TCellGrid::Average() {
  TStepResult result;
  if (FCells.empty()) return result;

  // Pass 1 forms every sum from the values before the step, and pass 2 stores the new values
  // and finds the first cell of the largest magnitude. Here they go row by row together: the
  // sums of a row are zeroed and filled as SumNeighbours would, each divided by 5 as soon as
  // it is complete, while it is still in a register; and a row takes its new values as soon as
  // no sum needs its old ones any more, which is after the sums of the row below it. Row 0 is
  // needed by the last row, so it comes last; the largest magnitude still goes to the first
  // such cell in pass order. Each row is thus read while it is still in the cache.
  TLargest largest;
  auto newValues = [&](int row) {
    const std::size_t start = Index(0, row);
    for (std::size_t i = start; i < start + static_cast<std::size_t>(FColCount); ++i) {
      TCell& cell = FCells[i];
      cell.Highlighted = false;
      cell.SetState(FSums[i]);
      largest.Offer(TMagnitude(FSums[i]), i);
    }
  };
  // Rows are summed two at a time where two are left: each row's values are the other's
  // neighbours below or above, so every value is read once less. core_bench BM_Step67x67: 40 µs
  // a step, 46 µs a row at a time (callgrind: 460 000 instructions a step, 493 000).
  int nextNewValues = 1;
  for (int row = 0; row < FRowCount;) {
    const bool two = row + 1 < FRowCount;
    if (two)
      SumTwoRows(row);
    else
      SumRow(row);
    row += two ? 2 : 1;
    // Every row above the last one summed is done with as a neighbour, row 0 excepted.
    while (nextNewValues < row - 1) newValues(nextNewValues++);
  }
  while (nextNewValues < FRowCount) newValues(nextNewValues++);
  newValues(0);

  const std::size_t maxIndex = largest.Index;
  const TExtended max = largest.Magnitude.IsZero() ? TExtended{0} : FCells[maxIndex].State();
  if (max == TExtended{0}) return result;

  FCells[maxIndex].Highlighted = true;
  result.Stopped = false;
  result.Max = max;
  result.MaxCol = static_cast<std::int32_t>(maxIndex % static_cast<std::size_t>(FColCount));
  result.MaxRow = static_cast<std::int32_t>(maxIndex / static_cast<std::size_t>(FColCount));
  return result;
}

void TCellGrid::CountStep() {
  // The count stops at its largest value: after 2^31 - 1 steps (some 25 days at a thousand a
  // second) it stays there, never more than the steps done, and never wraps round to negative
  // counts that would start the chart afresh.
  if (FStepCount < std::numeric_limits<std::int32_t>::max()) ++FStepCount;
}

}  // namespace sa
