#include "BitmapCanvas.h"

#include <algorithm>
#include <cstring>

namespace sa {

TBitmapCanvas::TBitmapCanvas(int width, int height)
    : FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FPixels(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight),
              clBlack | OpaqueBits) {}

void TBitmapCanvas::Fill(std::int64_t left, std::int64_t top, std::int64_t right,
                         std::int64_t bottom, TColor color) {
  const std::uint32_t word = color | OpaqueBits;
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, FWidth);
  bottom = std::min<std::int64_t>(bottom, FHeight);
  if (left >= right || top >= bottom) return;
  // Rows are short (a cell is 6 pixels wide), so each row goes as a few wide stores, the last
  // of them overlapping the one before, instead of a loop over single pixels. core_bench
  // BM_Step67x67Bitmap: 69 µs a step, 97 µs with std::fill (callgrind: 954 000 instructions a
  // step, 1 538 000).
  const std::size_t width = static_cast<std::size_t>(right - left);
  const std::size_t stride = static_cast<std::size_t>(FWidth);
  std::uint32_t* line = &FPixels[Index(static_cast<int>(left), static_cast<int>(top))];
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
  // In 64 bits, where no coordinate the rectangle may have, nor a pen's width beyond it, can
  // overflow. The bands of the outline may overlap, or leave no inside at all.
  const std::int64_t l = left, t = top, r = right, b = bottom;
  const std::int64_t pen = std::max(PenWidth(), 1);
  Fill(l, t, r, std::min(t + pen, b), PenColor());
  Fill(l, std::max(b - pen, t), r, b, PenColor());
  Fill(l, t + pen, std::min(l + pen, r), b - pen, PenColor());
  Fill(std::max(r - pen, l), t + pen, r, b - pen, PenColor());
  Fill(l + pen, t + pen, r - pen, b - pen, BrushColor());
}

}  // namespace sa
