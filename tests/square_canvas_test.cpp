#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BitmapCanvas.h"
#include "SquareCanvas.h"

namespace sa {
namespace {

// 15 x 13 pixels with squares of 6: two by two whole squares, three columns and one row of
// pixels beyond them.
constexpr int kWidth = 15;
constexpr int kHeight = 13;
constexpr int kPitch = 6;

constexpr TColor kGrey = 0x808080;
constexpr TColor kPen = 0x112233;
constexpr TColor kBrush = 0x445566;

struct Draw {
  int penWidth;
  TColor pen;
  TColor brush;
  int left, top, right, bottom;
};

template <typename TCanvas>
void Apply(TCanvas& canvas, const Draw& draw) {
  canvas.SetPenWidth(draw.penWidth);
  canvas.SetPenColor(draw.pen);
  canvas.SetBrushColor(draw.brush);
  canvas.Rectangle(draw.left, draw.top, draw.right, draw.bottom);
}

// What a plain bitmap shows after the same drawings: the picture the square canvas must give.
std::string Differences(const TSquareCanvas& squares, const TBitmapCanvas& pixels) {
  std::string found;
  std::vector<std::uint32_t> rendered(kWidth * kHeight, 0);
  squares.Render(rendered.data(), kWidth, 0, 0, kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const TColor expected = pixels.Pixel(x, y);
      const std::uint32_t screen =
          0xFF000000u | ((expected & 0xFF) << 16) | (expected & 0xFF00) | ((expected >> 16) & 0xFF);
      if (squares.Pixel(x, y) != expected || rendered[y * kWidth + x] != screen)
        found += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return found;
}

struct Case {
  std::string name;
  std::vector<Draw> draws;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SquareCanvasAgainstBitmap : public testing::TestWithParam<Case> {};

TEST_P(SquareCanvasAgainstBitmap, ShowsWhatPaintingEveryRectangleIntoPixelsShows) {
  TSquareCanvas squares(kWidth, kHeight, kPitch);
  TBitmapCanvas pixels(kWidth, kHeight);
  EXPECT_EQ(Differences(squares, pixels), "") << "at the start";
  for (std::size_t i = 0; i < GetParam().draws.size(); ++i) {
    Apply(squares, GetParam().draws[i]);
    Apply(pixels, GetParam().draws[i]);
    ASSERT_EQ(Differences(squares, pixels), "") << "after drawing " << i;
  }
}

// The two upper squares as a step draws them, the right one highlighted.
const Draw kLeftSquare{1, kGrey, kGrey, 0, 0, 6, 6};
const Draw kRightSquare{1, kGrey, clGreen, 6, 0, 12, 6};

INSTANTIATE_TEST_SUITE_P(
    Drawings, SquareCanvasAgainstBitmap,
    testing::Values(
        Case{"squares of the grid, one with a rim", {kLeftSquare, kRightSquare}},
        Case{"a square drawn again", {kRightSquare, {1, clWhite, clBlack, 6, 0, 12, 6}}},
        Case{"straddling two squares", {kLeftSquare, kRightSquare, {1, kPen, kBrush, 3, 2, 9, 8}}},
        Case{"off the pitch", {kLeftSquare, {1, kPen, kBrush, 1, 1, 7, 7}}},
        Case{"larger than a square", {kRightSquare, {1, kPen, kBrush, 5, 0, 12, 6}}},
        Case{"a wider pen on a square",
             {kLeftSquare,
              kRightSquare,
              {2, kPen, kBrush, 6, 0, 12, 6},
              {3, kPen, kPen, 0, 0, 6, 6}}},
        Case{"a pen of width 0 or less",
             {{0, kPen, kBrush, 0, 0, 6, 6}, {-4, kBrush, kPen, 6, 6, 12, 12}}},
        Case{"clipped at the edges",
             {kLeftSquare,
              kRightSquare,
              {1, kPen, kBrush, -3, -3, 3, 3},
              {1, kBrush, kPen, 10, 4, 20, 20},
              {1, kPen, kBrush, 12, 6, 18, 12}}},
        Case{"beyond the whole squares",
             {{1, kPen, kBrush, 12, 0, 18, 6}, {1, kPen, kBrush, 0, 12, 6, 18}}},
        Case{"a square over pixels, then pixels over part of it",
             {{1, kPen, kBrush, 0, 0, 15, 13},
              kRightSquare,
              {1, clWhite, clWhite, 10, 1, 14, 3},
              kRightSquare,
              {2, kBrush, kPen, 4, 4, 8, 8}}},
        Case{"empty rectangles",
             {kLeftSquare, {1, kPen, kBrush, 0, 0, 0, 6}, {1, kPen, kBrush, 6, 6, 0, 0}}},
        Case{"only the colour counts", {{1, 0xFF000000 | kPen, 0x7F000000 | kPen, 0, 6, 6, 12}}}));

// Random drawings, most of them squares of the grid, on both canvases.
void MixDrawings(int pitch) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> coordinate(-4, 20), pen(-1, 3), colour(0, 3), kind(0, 2);
  const TColor colours[] = {kGrey, kPen, kBrush, clGreen};
  TSquareCanvas squares(kWidth, kHeight, pitch);
  TBitmapCanvas pixels(kWidth, kHeight);
  for (int i = 0; i < 1000; ++i) {
    Draw draw{pen(random), colours[colour(random)], colours[colour(random)], 0, 0, 0, 0};
    if (kind(random) < 2) {
      // Most drawings are squares of the grid, as the cells draw themselves, some of them
      // beyond the whole squares.
      draw.left = pitch * (coordinate(random) % (kWidth / pitch + 1));
      draw.top = pitch * (coordinate(random) % (kHeight / pitch + 1));
      draw.right = draw.left + pitch;
      draw.bottom = draw.top + pitch;
    } else {
      draw.left = coordinate(random);
      draw.top = coordinate(random);
      draw.right = coordinate(random);
      draw.bottom = coordinate(random);
    }
    Apply(squares, draw);
    Apply(pixels, draw);
    ASSERT_EQ(Differences(squares, pixels), "") << "after drawing " << i;
  }
}

TEST(SquareCanvas, AnyMixOfDrawingsShowsWhatABitmapShows) {
  for (const int pitch : {6, 5, 2, 1}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    MixDrawings(pitch);
  }
}

TEST(SquareCanvas, RendersOnlyTheAreaAskedForAsOpaqueRedGreenBlueWords) {
  TSquareCanvas canvas(kWidth, kHeight, kPitch);
  Apply(canvas, {1, 0x0000FF, 0x008000, 6, 6, 12, 12});  // red rim, green inside
  constexpr std::uint32_t kUntouched = 0x12345678;
  std::vector<std::uint32_t> target(kWidth * kHeight, kUntouched);
  canvas.Render(target.data(), kWidth, 5, 6, 8, 8);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inArea = x >= 5 && x < 8 && y >= 6 && y < 8;
      const std::uint32_t expected = !inArea            ? kUntouched
                                     : x == 5           ? 0xFF000000u
                                     : x == 6 || y == 6 ? 0xFFFF0000u
                                                        : 0xFF008000u;
      ASSERT_EQ(target[y * kWidth + x], expected) << x << ", " << y;
    }
  }
  // An area reaching beyond the surface is cut to it.
  std::vector<std::uint32_t> whole(kWidth * kHeight, kUntouched);
  canvas.Render(whole.data(), kWidth, -10, -10, 100, 100);
  EXPECT_EQ(whole[12 * kWidth + 14], 0xFF000000u);
  EXPECT_EQ(whole[6 * kWidth + 11], 0xFFFF0000u);
}

TEST(SquareCanvas, WithoutWholeSquaresEverythingIsPixels) {
  for (const int pitch : {0, -6, 20}) {
    TSquareCanvas squares(kWidth, kHeight, pitch);
    TBitmapCanvas pixels(kWidth, kHeight);
    for (const Draw& draw : {kLeftSquare, Draw{1, kPen, kBrush, 0, 0, 20, 20}}) {
      Apply(squares, draw);
      Apply(pixels, draw);
      EXPECT_EQ(Differences(squares, pixels), "") << "pitch " << pitch;
    }
  }
}

}  // namespace
}  // namespace sa
