#include "SquareCanvas.h"

#include <algorithm>

namespace sa {
namespace {

// 0x..BBGGRR to 0xFFRRGGBB: red and blue swap places, the high byte is set.
constexpr std::uint32_t ScreenWord(std::uint32_t colour) {
  return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

int WholeSquares(int pixels, int pitch) { return pitch > 0 ? std::max(pixels, 0) / pitch : 0; }

}  // namespace

TSquareCanvas::TSquareCanvas(int width, int height, int pitch)
    : FPitch(pitch),
      FCols(WholeSquares(width, pitch)),
      FRows(WholeSquares(height, pitch)),
      FSquareAtX(SquareStarts(width, pitch, FCols)),
      FSquareAtY(SquareStarts(height, pitch, FRows)),
      FPens(static_cast<std::size_t>(FCols) * static_cast<std::size_t>(FRows)),
      FBrushes(FPens.size()),
      FHeld(FPens.size(), 0),
      FPixels(width, height),
      FRimLine(static_cast<std::size_t>(FCols * FPitch)),
      FInsideLine(FRimLine.size()) {}

std::vector<int> TSquareCanvas::SquareStarts(int pixels, int pitch, int count) {
  std::vector<int> starts(static_cast<std::size_t>(std::max(pixels, 0)), -1);
  for (int i = 0; i < count; ++i) starts[static_cast<std::size_t>(i * pitch)] = i;
  return starts;
}

void TSquareCanvas::PaintPixels(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  ReleaseSquares(left, top, right, bottom);
  FPixels.SetPenWidth(PenWidth());
  FPixels.SetPenColor(PenColor());
  FPixels.SetBrushColor(BrushColor());
  FPixels.Rectangle(left, top, right, bottom);
}

void TSquareCanvas::ReleaseSquares(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, FCols * FPitch);
  bottom = std::min(bottom, FRows * FPitch);
  if (left >= right || top >= bottom) return;
  FPixels.SetPenWidth(1);
  for (int row = top / FPitch; row <= (bottom - 1) / FPitch; ++row) {
    for (int col = left / FPitch; col <= (right - 1) / FPitch; ++col) {
      const std::size_t i = SquareIndex(col, row);
      if (!FHeld[i]) continue;
      FPixels.SetPenColor(FPens[i]);
      FPixels.SetBrushColor(FBrushes[i]);
      FPixels.Rectangle(col * FPitch, row * FPitch, (col + 1) * FPitch, (row + 1) * FPitch);
      FHeld[i] = 0;
    }
  }
}

TColor TSquareCanvas::Pixel(int x, int y) const {
  const int col = FCols > 0 ? x / FPitch : 0;
  const int row = FRows > 0 ? y / FPitch : 0;
  if (col < FCols && row < FRows && FHeld[SquareIndex(col, row)]) {
    const std::size_t i = SquareIndex(col, row);
    const int inX = x - col * FPitch;
    const int inY = y - row * FPitch;
    const bool rim = inX == 0 || inY == 0 || inX == FPitch - 1 || inY == FPitch - 1;
    return rim ? FPens[i] : FBrushes[i];
  }
  return FPixels.Pixel(x, y);
}

void TSquareCanvas::RenderPixels(std::uint32_t* out, int y, int from, int to) const {
  const std::uint32_t* bits = FPixels.Bits() + static_cast<std::size_t>(y) * Width();
  for (int x = from; x < to; ++x) out[x] = ScreenWord(bits[x]);
}

void TSquareCanvas::Render(std::uint32_t* target, std::size_t wordsPerLine, int left, int top,
                           int right, int bottom) const {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, Width());
  bottom = std::min(bottom, Height());
  if (left >= right) return;
  auto line = [&](int y) { return target + static_cast<std::size_t>(y) * wordsPerLine; };
  const int gridRight = std::min(right, FCols * FPitch);
  int y = top;
  // A row of squares has two kinds of pixel rows, its rims and its inside rows: each is made
  // once and copied to every pixel row of its kind. Squares held as pixels are then copied over.
  for (int row = FRows > 0 ? y / FPitch : 0; row < FRows && y < bottom && left < gridRight; ++row) {
    const int rowTop = row * FPitch;
    const int rowBottom = std::min(rowTop + FPitch, bottom);
    std::uint32_t* const rim = FRimLine.data();
    std::uint32_t* const inside = FInsideLine.data();
    bool allHeld = true;
    for (int col = left / FPitch; col * FPitch < gridRight; ++col) {
      const std::size_t i = SquareIndex(col, row);
      allHeld = allHeld && FHeld[i];
      const std::uint32_t pen = ScreenWord(FPens[i]);
      const int start = col * FPitch;
      std::fill(rim + start, rim + start + FPitch, pen);
      if (FPitch > 2)
        std::fill(inside + start + 1, inside + start + FPitch - 1, ScreenWord(FBrushes[i]));
      inside[start] = pen;
      inside[start + FPitch - 1] = pen;
    }
    for (; y < rowBottom; ++y) {
      std::uint32_t* const out = line(y);
      const int inY = y - rowTop;
      const std::uint32_t* from = inY == 0 || inY == FPitch - 1 ? rim : inside;
      std::copy(from + left, from + gridRight, out + left);
      if (!allHeld) {
        for (int col = left / FPitch; col * FPitch < gridRight; ++col) {
          if (FHeld[SquareIndex(col, row)]) continue;
          RenderPixels(out, y, std::max(col * FPitch, left), std::min((col + 1) * FPitch, right));
        }
      }
      RenderPixels(out, y, gridRight, right);
    }
  }
  for (; y < bottom; ++y) RenderPixels(line(y), y, left, right);
}

}  // namespace sa
