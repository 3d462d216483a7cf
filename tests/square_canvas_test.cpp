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

// The colour as an opaque 0xFFRRGGBB word.
std::uint32_t Screen(TColor colour) {
  return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// from, from + 1, .. to - 1.
std::vector<int> Range(int from, int to) {
  std::vector<int> range;
  for (int i = from; i < to; ++i) range.push_back(i);
  return range;
}

// Where the square canvas, read and rendered, differs from a plain bitmap after the same
// drawings: the bitmap shows the picture the square canvas must give.
std::string Differences(const TSquareCanvas& squares, const TBitmapCanvas& pixels) {
  std::string found;
  std::vector<std::uint32_t> rendered(kWidth * kHeight, 0);
  squares.Render(rendered.data(), kWidth, Range(0, kWidth), Range(0, kHeight));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const TColor expected = pixels.Pixel(x, y);
      if (squares.Pixel(x, y) != expected || rendered[y * kWidth + x] != Screen(expected))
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

TEST(SquareCanvas, RendersAnAreaAsOpaqueRedGreenBlueWords) {
  TSquareCanvas canvas(kWidth, kHeight, kPitch);
  Apply(canvas, {1, 0x0000FF, 0x008000, 6, 6, 12, 12});  // red rim, green inside
  // Columns 5 to 7 of rows 6 and 7, into a target of 4 words a line.
  std::vector<std::uint32_t> target(8, 0);
  canvas.Render(target.data(), 4, Range(5, 8), Range(6, 8));
  EXPECT_EQ(target, (std::vector<std::uint32_t>{0xFF000000, 0xFFFF0000, 0xFFFF0000, 0,  //
                                                0xFF000000, 0xFFFF0000, 0xFF008000, 0}));
}

TEST(SquareCanvas, RendersScaledByItsMapsFromEverySource) {
  // Held squares, pixels over part of them and the pixels beyond the whole squares, enlarged
  // one and a half and two times, and shrunk.
  TSquareCanvas canvas(kWidth, kHeight, kPitch);
  Apply(canvas, kLeftSquare);
  Apply(canvas, kRightSquare);
  Apply(canvas, {1, kGrey, clGreen, 0, 6, 6, 12});
  Apply(canvas, {1, kPen, kBrush, 4, 9, 7, 13});
  Apply(canvas, {1, kBrush, kPen, 12, 2, 15, 5});
  auto scaled = [](int size, double factor) {
    std::vector<int> map;
    for (int i = 0; i < static_cast<int>(size * factor); ++i)
      map.push_back(std::min(static_cast<int>((i + 0.5) / factor), size - 1));
    return map;
  };
  for (const double factor : {1.0, 1.5, 2.0, 0.5}) {
    const std::vector<int> cols = scaled(kWidth, factor), rows = scaled(kHeight, factor);
    std::vector<std::uint32_t> target(cols.size() * rows.size());
    canvas.Render(target.data(), cols.size(), cols, rows);
    for (std::size_t j = 0; j < rows.size(); ++j)
      for (std::size_t i = 0; i < cols.size(); ++i)
        ASSERT_EQ(target[j * cols.size() + i], Screen(canvas.Pixel(cols[i], rows[j])))
            << "factor " << factor << " at " << i << ", " << j;
  }
}

TEST(SquareCanvas, TellsWhichAreasChangedSinceItWasLastAsked) {
  using Area = TSquareCanvas::TArea;
  TSquareCanvas canvas(kWidth, kHeight, kPitch);
  EXPECT_TRUE(canvas.TakeChanges().empty()) << "nothing drawn yet";
  // Both squares of the top row, then the left one of the second: two rows of different width.
  Apply(canvas, kLeftSquare);
  Apply(canvas, kRightSquare);
  Apply(canvas, {1, kGrey, kGrey, 0, 6, 6, 12});
  EXPECT_EQ(canvas.TakeChanges(), (std::vector<Area>{{0, 0, 12, 6}, {0, 6, 6, 12}}));
  // The same squares in the same colours change nothing; another colour does.
  Apply(canvas, kLeftSquare);
  Apply(canvas, kRightSquare);
  EXPECT_TRUE(canvas.TakeChanges().empty());
  Apply(canvas, {1, kGrey, kGrey, 6, 0, 12, 6});  // the right one loses its green
  Apply(canvas, {1, kGrey, kBrush, 6, 6, 12, 12});
  EXPECT_EQ(canvas.TakeChanges(), (std::vector<Area>{{6, 0, 12, 12}}));
  // Pixels painted count as changed where they lie on the surface.
  Apply(canvas, {2, kPen, kBrush, 10, 9, 40, 11});
  EXPECT_EQ(canvas.TakeChanges(), (std::vector<Area>{{10, 9, 15, 11}}));
  EXPECT_TRUE(canvas.TakeChanges().empty());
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
