#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BitmapCanvas.h"
#include "CanvasRules.h"
#include "CellGrid.h"
#include "SquareCanvas.h"

namespace sa {
namespace {

using test::Apply;
using test::Draw;

// 15 x 13 pixels with squares of 6: two by two whole squares, three columns and one row of
// pixels beyond them.
constexpr int kWidth = 15;
constexpr int kHeight = 13;
constexpr int kPitch = 6;

constexpr TColor kGrey = 0x808080;
constexpr TColor kPen = 0x112233;
constexpr TColor kBrush = 0x445566;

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

// The canvas's pixels, row after row.
std::vector<TColor> Picture(const TSquareCanvas& canvas) {
  std::vector<TColor> picture;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) picture.push_back(canvas.Pixel(x, y));
  return picture;
}

// Takes the canvas's changes and names every pixel that differs from `before` but lies in none
// of them.
std::string Uncovered(TSquareCanvas& canvas, const std::vector<TColor>& before) {
  const std::vector<TSquareCanvas::TArea> changes = canvas.TakeChanges();
  const std::vector<TColor> now = Picture(canvas);
  std::string found;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y * canvas.Width() + x);
      if (now[i] == before[i]) continue;
      const bool covered = std::any_of(changes.begin(), changes.end(), [&](const auto& a) {
        return x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom;
      });
      if (!covered) found += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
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
  // Every few drawings the changes are taken: each changed pixel must lie in them.
  std::vector<TColor> seen = Picture(squares);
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
    if (i % 7 == 6) {
      ASSERT_EQ(Uncovered(squares, seen), "") << "after drawing " << i;
      seen = Picture(squares);
    }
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

TEST(SquareCanvas, ClipsEveryIntCoordinateAsTheRulesSay) {
  // Pitches of a grid square, of a pixel, and beyond any surface, where a square's far edge
  // lies beyond the int range.
  for (const int pitch : {6, 1, INT_MAX}) {
    test::RuleCanvas allRules(12, 6);
    TSquareCanvas all(12, 6, pitch);
    for (const Draw& draw : test::DrawingsAtTheIntLimits()) {
      test::RuleCanvas rules(12, 6);
      TSquareCanvas canvas(12, 6, pitch);
      rules.Apply(draw);
      Apply(canvas, draw);
      EXPECT_EQ(test::DifferencesFromRules(canvas, rules, 12, 6), "")
          << "pitch " << pitch << ", pen " << draw.penWidth << " at " << draw.left << ", "
          << draw.top << ", " << draw.right << ", " << draw.bottom;
      allRules.Apply(draw);
      Apply(all, draw);
    }
    EXPECT_EQ(test::DifferencesFromRules(all, allRules, 12, 6), "") << "pitch " << pitch;
  }
}

// A drawing, or (with `take`) a look at the changes, which must cover every changed pixel and,
// where `expected` is given, be just those areas.
struct ChangeStep {
  Draw draw;
  bool take = false;
  std::optional<std::vector<TSquareCanvas::TArea>> expected = std::nullopt;
};

struct ChangeCase {
  std::string name;
  std::vector<ChangeStep> steps;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class SquareCanvasChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(SquareCanvasChanges, CoverEveryChangedPixelAndNothingForASquareDrawnAsItWas) {
  // Two squares side by side, as in the window's grid.
  TSquareCanvas canvas(12, 6, kPitch);
  std::vector<TColor> seen = Picture(canvas);
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    const ChangeStep& step = GetParam().steps[i];
    if (!step.take) {
      Apply(canvas, step.draw);
      continue;
    }
    if (step.expected) {
      TSquareCanvas copy = canvas;
      EXPECT_EQ(copy.TakeChanges(), *step.expected) << "at step " << i;
    }
    EXPECT_EQ(Uncovered(canvas, seen), "") << "at step " << i;
    seen = Picture(canvas);
  }
}

using Areas = std::vector<TSquareCanvas::TArea>;
const ChangeStep kTake{{}, true};
const ChangeStep kTakeNothing{{}, true, Areas{}};
const Draw kWhiteAll{1, clWhite, clWhite, 0, 0, 12, 6};
const Draw kBlackLeft{1, clBlack, clBlack, 0, 0, 6, 6};
const Draw kGreyLeft{1, kGrey, kGrey, 0, 0, 6, 6};
const Draw kWhiteLeft{1, clWhite, clWhite, 0, 0, 6, 6};

INSTANTIATE_TEST_SUITE_P(
    Drawings, SquareCanvasChanges,
    testing::Values(
        ChangeCase{"a held square let go by pixels over part of it",
                   {{kWhiteAll},
                    kTake,
                    {kBlackLeft},
                    {{1, clWhite, clWhite, 5, 0, 6, 1}},
                    {{}, true, Areas{{0, 0, 6, 6}}}}},
        ChangeCase{"pixels over a held square that was seen",
                   {{kGreyLeft}, kTake, {{1, kPen, kBrush, 2, 2, 4, 4}}, kTake}},
        ChangeCase{"pixels drawn again as a square of the colours they show",
                   {{kWhiteAll}, kTake, {kWhiteLeft}, kTakeNothing}},
        ChangeCase{"a held square drawn again", {{kGreyLeft}, kTake, {kGreyLeft}, kTakeNothing}},
        ChangeCase{"a square let go, then held again in the colours seen before",
                   {{kGreyLeft},
                    kTake,
                    {{2, kPen, kBrush, 0, 0, 6, 6}},
                    kTake,
                    {kGreyLeft},
                    {{}, true, Areas{{0, 0, 6, 6}}}}},
        ChangeCase{"let go and held again in another colour between two looks",
                   {{kGreyLeft}, kTake, {{1, kPen, kBrush, 1, 1, 3, 3}}, {kBlackLeft}, kTake}},
        ChangeCase{"a black square on the black start", {{kBlackLeft}, kTakeNothing}},
        ChangeCase{"a square let go and drawn over in the colours it showed",
                   {{kGreyLeft},
                    kTake,
                    {{1, kGrey, kGrey, 0, 0, 7, 6}},
                    {{}, true, Areas{{0, 0, 7, 6}}},
                    {kGreyLeft},
                    kTakeNothing}}));

TEST(CellGrid, PaintsTheSamePictureOnTheSquareCanvasAsOnABitmap) {
  // 5 x 3 cells on a surface two pixels wider and higher than the grid, as the window's panel;
  // on the square canvas as its own class, with the drawing inlined, and through Canvas.
  TBitmapCanvas pixels(32, 20);
  TSquareCanvas squares(32, 20, TCellGrid::CellSpacing);
  TSquareCanvas squaresAsCanvas(32, 20, TCellGrid::CellSpacing);
  Canvas& anyCanvas = squaresAsCanvas;
  TCellGrid onPixels(32, 20), onSquares(32, 20), onAnyCanvas(32, 20);
  onPixels.UseFixedSeed(5);
  onSquares.UseFixedSeed(5);
  onAnyCanvas.UseFixedSeed(5);
  onPixels.SetupCells(pixels);
  onSquares.SetupCells(squares);
  onAnyCanvas.SetupCells(anyCanvas);
  auto same = [&] {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 32; ++x)
        if (pixels.Pixel(x, y) != squares.Pixel(x, y) ||
            pixels.Pixel(x, y) != squaresAsCanvas.Pixel(x, y))
          return false;
    return true;
  };
  EXPECT_TRUE(same()) << "after the set-up";
  for (int step = 1; step <= 3; ++step) {
    onPixels.Step(pixels);
    onSquares.Step(squares);
    onAnyCanvas.Step(anyCanvas);
    EXPECT_TRUE(same()) << "after step " << step;
  }
  onPixels.ResetCells(pixels);
  onSquares.ResetCells(squares);
  onAnyCanvas.ResetCells(anyCanvas);
  EXPECT_TRUE(same()) << "after a new set-up";
}

}  // namespace
}  // namespace sa
