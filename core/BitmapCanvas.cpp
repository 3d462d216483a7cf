#include "BitmapCanvas.h"

#include <algorithm>
#include <cstring>

namespace sa {

TBitmapCanvas::TBitmapCanvas(int width, int height)
    : FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FPixels(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight),
              clBlack | OpaqueBits) {}

void TBitmapCanvas::Fill(int left, int top, int right, int bottom, TColor color) {
  const std::uint32_t word = color | OpaqueBits;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, FWidth);
  bottom = std::min(bottom, FHeight);
  if (left >= right || top >= bottom) return;
  // Rows are short (a cell is 6 pixels wide), so each row goes as a few wide stores, the last
  // of them overlapping the one before, instead of a loop over single pixels.
  const std::size_t width = static_cast<std::size_t>(right - left);
  const std::size_t stride = static_cast<std::size_t>(FWidth);
  std::uint32_t* line = &FPixels[Index(left, top)];
  std::uint32_t* const end = line + static_cast<std::size_t>(bottom - top) * stride;
  if (width >= 4) {
    const std::uint32_t quad[4] = {word, word, word, word};
    for (; line != end; line += stride) {
      for (std::size_t x = 0; x + 4 < width; x += 4) std::memcpy(line + x, quad, sizeof quad);
      std::memcpy(line + width - 4, quad, sizeof quad);
    }
  } else if (width >= 2) {
    const std::uint32_t pair[2] = {word, word};
    for (; line != end; line += stride) {
      std::memcpy(line, pair, sizeof pair);
      std::memcpy(line + width - 2, pair, sizeof pair);
    }
  } else {
    for (; line != end; line += stride) *line = word;
  }
}

void TBitmapCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  if (PenColor() == BrushColor()) {
    Fill(left, top, right, bottom, PenColor());
    return;
  }
  // The outline takes at least one pixel and at most the whole rectangle.
  const int pen = std::clamp(PenWidth(), 1, std::max(right - left, bottom - top));
  Fill(left, top, right, std::min(top + pen, bottom), PenColor());
  Fill(left, std::max(bottom - pen, top), right, bottom, PenColor());
  Fill(left, top + pen, std::min(left + pen, right), bottom - pen, PenColor());
  Fill(std::max(right - pen, left), top + pen, right, bottom - pen, PenColor());
  Fill(left + pen, top + pen, right - pen, bottom - pen, BrushColor());
}

}  // namespace sa
