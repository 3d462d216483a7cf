#pragma once

#include <cstddef>
#include <cstdint>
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
  // Writes the pixels of the area left .. right - 1, top .. bottom - 1, clipped to the surface,
  // into `target` as opaque words 0xFFRRGGBB (red in the third byte, the order of a screen's
  // 32-bit images): pixel (x, y) goes to target[y * wordsPerLine + x].
  void Render(std::uint32_t* target, std::size_t wordsPerLine, int left, int top, int right,
              int bottom) const;

 private:
  // The square whose top left pixel is at `x` (or `y`); -1 where no square starts.
  static std::vector<int> SquareStarts(int pixels, int pitch, int count);
  std::size_t SquareIndex(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(FCols) +
           static_cast<std::size_t>(col);
  }
  // Notes the rectangle as a square's record if it is one; whether it was.
  bool HoldSquare(int left, int top, int right, int bottom) {
    if (right - left != FPitch || bottom - top != FPitch || left < 0 || top < 0 ||
        left >= Width() || top >= Height())
      return false;
    if (PenWidth() > 1 && (PenColor() & ColourBits) != (BrushColor() & ColourBits)) return false;
    const int col = FSquareAtX[static_cast<std::size_t>(left)];
    const int row = FSquareAtY[static_cast<std::size_t>(top)];
    if (col < 0 || row < 0) return false;
    const std::size_t i = SquareIndex(col, row);
    FPens[i] = PenColor() & ColourBits;
    FBrushes[i] = BrushColor() & ColourBits;
    FHeld[i] = 1;
    return true;
  }
  void PaintPixels(int left, int top, int right, int bottom);
  // Paints the held squares that the rectangle touches into pixels, and lets them go.
  void ReleaseSquares(int left, int top, int right, int bottom);
  void RenderPixels(std::uint32_t* out, int y, int from, int to) const;

  static constexpr TColor ColourBits = 0xFFFFFF;

  int FPitch;
  int FCols;
  int FRows;
  std::vector<int> FSquareAtX;
  std::vector<int> FSquareAtY;
  // Each square's colours, in two rows of their own: the caller sets the pen and the brush
  // one after the other, and reading them back as one wider word, which a record of both
  // invites the compiler to do, would wait for both writes to reach the cache.
  std::vector<TColor> FPens;
  std::vector<TColor> FBrushes;
  // 1 where the record holds the square's picture, 0 where its pixels do.
  std::vector<std::uint8_t> FHeld;
  // Everything that is not a held square.
  TBitmapCanvas FPixels;
  // Render's scratch: the rim and the inside pixel rows of one row of squares.
  mutable std::vector<std::uint32_t> FRimLine;
  mutable std::vector<std::uint32_t> FInsideLine;
};

}  // namespace sa
