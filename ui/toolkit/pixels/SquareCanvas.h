#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "BitmapCanvas.h"
#include "Canvas.h"

namespace sa {

// A Canvas for a picture made of squares: it keeps each square of a grid as one record, its pen
// and brush colour, and makes pixels only when they are read or rendered. The squares are
// `pitch` pixels wide and high, laid from the top left corner, as many as fit whole on the
// surface. Starts black.
//
// A rectangle that is exactly one square of the grid, outlined with a one-pixel pen (or with a
// pen of the brush's colour), only writes that square's record. Any other rectangle is painted
// into pixels, after every square it touches has been turned into pixels; so the picture is
// always the one that painting every rectangle into pixels would give.
class TSquareCanvas final : public Canvas {
 public:
  TSquareCanvas(int width, int height, int pitch);

  // Inline, so that a caller who knows this class draws a square without a call.
  void Rectangle(int left, int top, int right, int bottom) override {
    if (!HoldSquare(left, top, right, bottom)) PaintPixels(left, top, right, bottom);
  }

  int Width() const { return FPixels.Width(); }
  int Height() const { return FPixels.Height(); }
  // The colour of the pixel at (x, y); both must lie on the surface.
  TColor Pixel(int x, int y) const;

  // An area of the surface in pixels, right and bottom exclusive.
  struct TArea {
    int Left, Top, Right, Bottom;
    bool operator==(const TArea&) const = default;
  };
  // The areas whose pixels changed since the last call (since the canvas was made, black, before
  // the first), row of squares by row of squares, rows with the same columns merged, and an area
  // around whatever else was painted; and forgets them. Every changed pixel lies in one of them.
  // A square drawn again in the colours it showed is no change, whether it was held as a record
  // or as pixels.
  std::vector<TArea> TakeChanges();

  // Makes this canvas's picture the one `other` shows now: its squares' records (8 bytes a
  // square), and its pixels only where they were painted since the last copy. Both canvases
  // have the same size and pitch. TakeChanges then tells what changed against what this one
  // showed when it was last asked: the squares that differ, and all pixels where pixels came.
  void CopyPictureFrom(const TSquareCanvas& other);

  // Writes the picture into `target` as opaque words 0xFFRRGGBB (red in the third byte, the
  // order of a screen's 32-bit images), scaled by two maps: target[j * wordsPerLine + i] is the
  // pixel at column cols[i], row rows[j]. Identity maps give the pixels as they are; a map that
  // repeats a column or row enlarges the picture. Every entry must lie on the surface. The work
  // is TSquareRender's.
  void Render(std::uint32_t* target, std::size_t wordsPerLine, std::span<const int> cols,
              std::span<const int> rows) const;

  // The picture as a renderer reads it: the grid of squares, each square's record (its index
  // runs row by row), and the pixels of everything not held as a record.
  int Pitch() const { return FPitch; }
  int Cols() const { return FCols; }
  int Rows() const { return FRows; }
  std::size_t SquareIndex(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(FCols) +
           static_cast<std::size_t>(col);
  }
  bool Held(std::size_t square) const { return (FPens[square] & HeldBit) != 0; }
  // A held square's colours: its one-pixel rim, and its inside.
  TColor Pen(std::size_t square) const { return FPens[square] & ColourBits; }
  TColor Brush(std::size_t square) const { return FBrushes[square]; }
  const TBitmapCanvas& Pixels() const { return FPixels; }

 private:
  static constexpr TColor ColourBits = 0xFFFFFF;
  // Set in a square's pen word where the record holds the square's picture; and in the pen word
  // of what it showed at the last TakeChanges where that was a square's picture, rim and inside.
  static constexpr std::uint32_t HeldBit = 0x01000000;

  // Where a square starts at x (or y): its column (or its row's first index); -1 elsewhere.
  static std::vector<int> SquareStarts(int pixels, int pitch, int count, int step);
  // Notes the rectangle as a square's record if it is one; whether it was.
  bool HoldSquare(int left, int top, int right, int bottom) {
    // In unsigned arithmetic, which cannot overflow: where a square starts at left, left + FPitch
    // lies on the surface, so a difference of FPitch modulo 2^32 is one of FPitch exactly.
    const auto pitch = static_cast<unsigned>(FPitch);
    if (static_cast<unsigned>(left) >= static_cast<unsigned>(Width()) ||
        static_cast<unsigned>(top) >= static_cast<unsigned>(Height()) ||
        static_cast<unsigned>(right) - static_cast<unsigned>(left) != pitch ||
        static_cast<unsigned>(bottom) - static_cast<unsigned>(top) != pitch)
      return false;
    if (PenWidth() > 1 && (PenColor() & ColourBits) != (BrushColor() & ColourBits)) return false;
    const int col = FSquareAtX[static_cast<std::size_t>(left)];
    const int rowStart = FRowAtY[static_cast<std::size_t>(top)];
    if ((col | rowStart) < 0) return false;
    const std::size_t i = static_cast<std::size_t>(rowStart + col);
    FPens[i] = (PenColor() & ColourBits) | HeldBit;
    FBrushes[i] = BrushColor() & ColourBits;
    return true;
  }
  // Whether the held square shows what it showed at the last TakeChanges.
  bool ShowsAsSeen(std::size_t square) const {
    // Squares of two pixels or less are all rim: their brush shows nowhere.
    return FPens[square] == FSeenPens[square] &&
           (FPitch <= 2 || FBrushes[square] == FSeenBrushes[square]);
  }
  // Notes what the square's pixels show as its seen record: a rim and an inside, or neither.
  void SeePixels(int col, int row);
  void NoteChangedPixels(const TArea& area);
  void PaintPixels(int left, int top, int right, int bottom);
  // Paints the held squares that the rectangle touches into pixels, and lets them go.
  void ReleaseSquares(int left, int top, int right, int bottom);

  int FPitch;
  int FCols;
  int FRows;
  std::vector<int> FSquareAtX;
  std::vector<int> FRowAtY;
  // Each square's colours, in two rows of their own: the caller sets the pen and the brush
  // one after the other, and reading them back as one wider word, which a record of both
  // invites the compiler to do, would wait for both writes to reach the cache. core_bench
  // BM_Step67x67: 40.0 µs a step, 41.7 µs with one record of both (medians of 10 alternating
  // runs), though that takes fewer instructions (callgrind: 451 000 a step against 460 000).
  std::vector<std::uint32_t> FPens;
  std::vector<TColor> FBrushes;
  // Everything that is not a held square.
  TBitmapCanvas FPixels;
  // What each square showed when TakeChanges last looked, which it compares the squares with, so
  // that drawing costs nothing more; and an area around the pixels that may have changed since.
  std::vector<std::uint32_t> FSeenPens;
  std::vector<TColor> FSeenBrushes;
  TArea FChangedPixels{0, 0, 0, 0};
  // Counts the paintings into pixels, so that a copy of the picture copies pixels only after one.
  std::uint64_t FPixelsVersion = 0;
};

}  // namespace sa
