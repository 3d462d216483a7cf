/*
 * Checks the rectangle painting of TBitmapCanvas pixel by pixel, on surfaces small enough to
 * compare whole. The fixed cases paint a 6 x 5 canvas and turn it into text, so that a failure
 * shows the picture itself. The last test compares with RuleCanvas instead, which decides each
 * pixel on its own. Each test builds its own canvases, so no pixels carry over between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "BitmapCanvas.h"
#include "CanvasRules.h"

namespace sa {
namespace {

// Differs from kBrush and from black, so that outline, fill and untouched surface get different
// letters in Picture.
constexpr TColor kPen = 0x112233;
constexpr TColor kBrush = 0x445566;

// The canvas as text, one character a pixel: '.' black, 'p' pen, 'b' brush, '?' anything else.
std::string Picture(const TBitmapCanvas& canvas) {
  std::string text;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const TColor c = canvas.Pixel(x, y);
      text += c == clBlack ? '.' : c == kPen ? 'p' : c == kBrush ? 'b' : '?';
    }
    text += '\n';
  }
  return text;
}

TBitmapCanvas PaintOne(int left, int top, int right, int bottom, TColor pen, TColor brush) {
  TBitmapCanvas canvas(6, 5);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(pen);
  canvas.SetBrushColor(brush);
  canvas.Rectangle(left, top, right, bottom);
  return canvas;
}

TEST(BitmapCanvas, StartsBlackAndKnowsItsSize) {
  const TBitmapCanvas canvas(6, 5);
  EXPECT_EQ(canvas.Width(), 6);
  EXPECT_EQ(canvas.Height(), 5);
  EXPECT_EQ(canvas.BytesPerLine(), 24);
  EXPECT_EQ(Picture(canvas), "......\n......\n......\n......\n......\n");
}

TEST(BitmapCanvas, RectangleOutlinesWithThePenAndFillsWithTheBrushRightAndBottomExclusive) {
  EXPECT_EQ(Picture(PaintOne(1, 0, 5, 4, kPen, kBrush)),
            ".pppp.\n"
            ".pbbp.\n"
            ".pbbp.\n"
            ".pppp.\n"
            "......\n");
}

TEST(BitmapCanvas, RectangleIsClippedAtTheEdges) {
  // The outline belongs to the unclipped rectangle: its left and top edges lie at -2, off the
  // surface, so the brush reaches the corner and only column 1 and row 2 show pen.
  EXPECT_EQ(Picture(PaintOne(-2, -2, 2, 3, kPen, kBrush)),
            "bp....\n"
            "bp....\n"
            "pp....\n"
            "......\n"
            "......\n");
  EXPECT_EQ(Picture(PaintOne(4, 3, 9, 9, kPen, kBrush)),
            "......\n"
            "......\n"
            "......\n"
            "....pp\n"
            "....pb\n");
  EXPECT_EQ(Picture(PaintOne(-50, -50, -40, -40, kPen, kBrush)), Picture(TBitmapCanvas(6, 5)));
}

TEST(BitmapCanvas, NarrowAndEmptyRectangles) {
  // Two pixels each way are all outline, which leaves no room for the brush.
  EXPECT_EQ(Picture(PaintOne(1, 1, 3, 3, kPen, kBrush)),
            "......\n.pp...\n.pp...\n......\n......\n");
  EXPECT_EQ(Picture(PaintOne(1, 1, 1, 4, kPen, kBrush)), Picture(TBitmapCanvas(6, 5)));
  // With right < left and bottom < top nothing is painted: the corners are not swapped.
  EXPECT_EQ(Picture(PaintOne(3, 3, 1, 1, kPen, kBrush)), Picture(TBitmapCanvas(6, 5)));
}

TEST(BitmapCanvas, WiderPenGrowsTheOutlineInwards) {
  TBitmapCanvas canvas(6, 5);
  canvas.SetPenWidth(2);
  canvas.SetPenColor(kPen);
  canvas.SetBrushColor(kBrush);
  // 5 - 2 * 2 = 1 pixel of brush is left, at (2, 2).
  canvas.Rectangle(0, 0, 5, 5);
  EXPECT_EQ(Picture(canvas),
            "ppppp.\n"
            "ppppp.\n"
            "ppbpp.\n"
            "ppppp.\n"
            "ppppp.\n");
}

TEST(BitmapCanvas, ClipsEveryIntCoordinateAsTheRulesSay) {
  // Each drawing alone, and all of them one after the other.
  test::RuleCanvas allRules(12, 6);
  TBitmapCanvas all(12, 6);
  for (const test::Draw& draw : test::DrawingsAtTheIntLimits()) {
    test::RuleCanvas rules(12, 6);
    TBitmapCanvas canvas(12, 6);
    rules.Apply(draw);
    test::Apply(canvas, draw);
    EXPECT_EQ(test::DifferencesFromRules(canvas, rules, 12, 6), "")
        << "pen " << draw.penWidth << " at " << draw.left << ", " << draw.top << ", " << draw.right
        << ", " << draw.bottom;
    // This pair keeps the earlier drawings, so a later one that disturbs pixels outside its own
    // area shows up against them.
    allRules.Apply(draw);
    test::Apply(all, draw);
  }
  EXPECT_EQ(test::DifferencesFromRules(all, allRules, 12, 6), "");
}

}  // namespace
}  // namespace sa
