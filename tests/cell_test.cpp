#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BitmapCanvas.h"
#include "cell_P.h"

namespace sa {
namespace {

// Colour of every pixel of the 6 x 6 square of a cell centred at (5, 4) on a 10 x 8 canvas,
// checking on the way that nothing outside the square was painted.
struct Square {
  TColor rim;
  TColor inside;
};

Square PaintedSquare(const TCell& cell) {
  TBitmapCanvas canvas(10, 8);
  cell.Draw(canvas);
  Square result{canvas.Pixel(2, 1), canvas.Pixel(3, 2)};
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const bool inSquare = x >= 2 && x <= 7 && y >= 1 && y <= 6;
      const bool onRim = inSquare && (x == 2 || x == 7 || y == 1 || y == 6);
      const TColor expected = !inSquare ? clBlack : onRim ? result.rim : result.inside;
      EXPECT_EQ(canvas.Pixel(x, y), expected) << "at " << x << ", " << y;
    }
  }
  return result;
}

TEST(Cell, ConstructorStoresPositionSizeAndFillColourAndZeroesTheRest) {
  const TCell cell(9, 15, 3, 7);
  EXPECT_EQ(cell.PositionX(), 9);
  EXPECT_EQ(cell.PositionY(), 15);
  EXPECT_EQ(cell.Size(), 3);
  EXPECT_EQ(cell.FillColor(), 7);
  EXPECT_EQ(cell.State(), TExtended(0.0L));
  EXPECT_EQ(cell.GreyLevel, 0);
  EXPECT_FALSE(cell.Highlighted);
}

TEST(Cell, StateKeepsItsFullExtendedValue) {
  TCell cell(0, 0, 3, 0);
  // One unit in the last place above 1: 2^-63 in the x87 format, which double cannot hold.
  const TExtended value =
      TExtended(1) + std::ldexp(TExtended(1), 1 - std::numeric_limits<TExtended>::digits);
  cell.SetState(value);
  EXPECT_EQ(cell.State(), value);
  if constexpr (ExtendedIsX87) {
    EXPECT_NE(static_cast<double>(cell.State()), cell.State());
  }
}

struct GreyCase {
  std::int32_t greyLevel;
  TColor color;
};

void PrintTo(const GreyCase& c, std::ostream* out) { *out << "GreyLevel " << c.greyLevel; }

class CellGrey : public testing::TestWithParam<GreyCase> {};

TEST_P(CellGrey, PaintsAUniformSquareOfTheLowByteGrey) {
  TCell cell(5, 4, 3, 0);
  cell.GreyLevel = GetParam().greyLevel;
  const Square square = PaintedSquare(cell);
  EXPECT_EQ(square.rim, GetParam().color);
  EXPECT_EQ(square.inside, GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Levels, CellGrey,
                         testing::Values(GreyCase{255, 0xFFFFFF}, GreyCase{0, 0x000000},
                                         GreyCase{128, 0x808080}, GreyCase{1, 0x010101},
                                         GreyCase{256, 0x000000}, GreyCase{-1, 0xFFFFFF},
                                         GreyCase{0x1234, 0x343434}));

TEST(Cell, HighlightedCellIsGreenWithAOnePixelGreyRim) {
  TCell cell(5, 4, 3, 0);
  cell.Highlighted = true;
  Square square = PaintedSquare(cell);
  EXPECT_EQ(square.rim, clBlack);
  EXPECT_EQ(square.inside, clGreen);

  cell.GreyLevel = 255;
  square = PaintedSquare(cell);
  EXPECT_EQ(square.rim, clWhite);
  EXPECT_EQ(square.inside, clGreen);
}

TEST(Cell, WritingPropertiesNeverPaints) {
  TBitmapCanvas canvas(10, 8);
  TCell cell(5, 4, 3, 0);
  cell.GreyLevel = 255;
  cell.Draw(canvas);
  cell.SetState(-TExtended(1.0L));
  cell.SetPositionX(1);
  cell.SetPositionY(1);
  cell.SetSize(1);
  cell.SetFillColor(0x00FF00);
  cell.GreyLevel = 0;
  EXPECT_EQ(canvas.Pixel(3, 2), clWhite);
  EXPECT_EQ(canvas.Pixel(0, 0), clBlack);
  EXPECT_EQ(cell.PositionX(), 1);
  EXPECT_EQ(cell.FillColor(), 0x00FF00);
}

TEST(Cell, FillColourDoesNotReachThePicture) {
  TCell plain(5, 4, 3, 0);
  TCell coloured(5, 4, 3, 0x0000FF);
  plain.GreyLevel = coloured.GreyLevel = 77;
  const Square a = PaintedSquare(plain);
  const Square b = PaintedSquare(coloured);
  EXPECT_EQ(a.rim, b.rim);
  EXPECT_EQ(a.inside, b.inside);
}

}  // namespace
}  // namespace sa
