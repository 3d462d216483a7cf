/*
 * Checks UnionOfRects against the region QRegion itself builds when the same rectangles are added
 * one after another. Hand-picked shapes and seeded random sets take the same path: AddedOneByOne
 * gives the expected region, UnionOfRects the tested one. When the two differ, Describe writes
 * both into the failure message.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RectUnion.h"

namespace sa {
namespace {

// Qt's own union, one rectangle at a time.
QRegion AddedOneByOne(const std::vector<QRect>& rects) {
  QRegion region;
  for (const QRect& rect : rects) region += rect;
  return region;
}

// Each rectangle brings its own leading space, so the messages put "got" and "not" directly before
// it; an empty region adds nothing.
std::string Describe(const QRegion& region) {
  std::string text;
  for (const QRect& rect : region)
    text += " (" + std::to_string(rect.left()) + ", " + std::to_string(rect.top()) + ", " +
            std::to_string(rect.width()) + " x " + std::to_string(rect.height()) + ")";
  return text;
}

struct UnionCase {
  std::string name;
  std::vector<QRect> rects;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnionCase.
void PrintTo(const UnionCase& c, std::ostream* out) { *out << c.name; }

class RectUnionCases : public testing::TestWithParam<UnionCase> {};

// Equal as QRegion compares: the same rectangles in the same order, which only a region built
// as Qt builds its own (bands, merged where they can be) can be.
TEST_P(RectUnionCases, IsTheRegionQtBuildsOfTheSameRectangles) {
  const QRegion expected = AddedOneByOne(GetParam().rects);
  const QRegion region = UnionOfRects(GetParam().rects);
  EXPECT_EQ(region, expected) << "got" << Describe(region) << "\nnot" << Describe(expected);
  // Compares the area covered, independently of how it is cut into rectangles.
  EXPECT_TRUE(region.xored(expected).isEmpty());
  EXPECT_EQ(region.boundingRect(), expected.boundingRect());
}

// In the grown squares, rows 5 and 6 are shared by the first three rectangles: columns -1 to 12,
// 29 to 36 and 5 to 30 join into one piece 38 wide.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RectUnionCases,
    testing::Values(
        UnionCase{"nothing", {}}, UnionCase{"only empty rectangles", {QRect(3, 3, 0, 5), QRect()}},
        UnionCase{"one", {QRect(2, 3, 4, 5)}},
        UnionCase{"side by side, touching", {QRect(0, 0, 6, 6), QRect(6, 0, 6, 6)}},
        UnionCase{"one above the other, same columns", {QRect(0, 6, 6, 6), QRect(0, 0, 6, 6)}},
        UnionCase{"one above the other, other columns", {QRect(0, 0, 6, 6), QRect(6, 6, 6, 6)}},
        UnionCase{"a gap between bands", {QRect(0, 0, 6, 6), QRect(0, 7, 6, 6)}},
        UnionCase{"one inside another", {QRect(0, 0, 20, 20), QRect(5, 5, 3, 3)}},
        // Squares' areas grown by a pixel all round, as a frame of the panel gives them.
        UnionCase{"grown squares, overlapping",
                  {QRect(-1, -1, 14, 8), QRect(29, -1, 8, 8), QRect(5, 5, 26, 8),
                   QRect(-1, 11, 8, 8), QRect(23, 11, 8, 8)}},
        UnionCase{"a cross", {QRect(10, 0, 4, 30), QRect(0, 10, 30, 4)}}));

TEST(RectUnion, ManyRandomRectanglesGiveQtsRegion) {
  // A fixed seed, so that a failing round comes again on the next run.
  std::mt19937 random(20261219);
  for (int round = 0; round < 200; ++round) {
    std::vector<QRect> rects;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      // The cast comes before the subtraction, which would wrap below zero in unsigned arithmetic.
      // Widths and heights can be 0, mixing in empty rectangles.
      const int left = static_cast<int>(random() % 60) - 5, top = static_cast<int>(random() % 60);
      rects.emplace_back(left, top, static_cast<int>(random() % 20),
                         static_cast<int>(random() % 12));
    }
    const QRegion expected = AddedOneByOne(rects);
    const QRegion region = UnionOfRects(rects);
    ASSERT_EQ(region, expected) << "round " << round << ": got" << Describe(region) << "\nnot"
                                << Describe(expected);
    ASSERT_TRUE(region.xored(expected).isEmpty()) << "round " << round;
  }
}

}  // namespace
}  // namespace sa
