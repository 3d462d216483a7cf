#include "SquareRender.h"

#include <algorithm>
#include <cstring>

namespace sa {
namespace {

// 0x..BBGGRR to 0xFFRRGGBB: red and blue swap places, the high byte is set.
constexpr std::uint32_t ScreenWord(std::uint32_t colour) {
  return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

}  // namespace

TSquareRender::TSquareRender(const TSquareCanvas& picture, std::span<const int> cols)
    : FPicture(picture),
      FCols(cols),
      FFrom(cols.empty() ? 0 : *std::min_element(cols.begin(), cols.end())),
      FTo(cols.empty() ? 0 : *std::max_element(cols.begin(), cols.end()) + 1),
      FAsTheyAre(std::adjacent_find(cols.begin(), cols.end(),
                                    [](int a, int b) { return b != a + 1; }) == cols.end()),
      FRimLine(static_cast<std::size_t>(picture.Cols()) *
               static_cast<std::size_t>(std::max(picture.Pitch(), 0))),
      FInsideLine(FRimLine.size()),
      FLine(static_cast<std::size_t>(picture.Width())),
      FScaledRim(cols.size()),
      FScaledInside(cols.size()),
      FScaledLine(cols.size()) {}

void TSquareRender::MakeRowLines(int row) {
  if (row == FLinesRow) return;
  const int pitch = FPicture.Pitch();
  FLinesRow = row;
  FLinesAllHeld = true;
  for (int col = 0; col < FPicture.Cols(); ++col) {
    const std::size_t i = FPicture.SquareIndex(col, row);
    FLinesAllHeld = FLinesAllHeld && FPicture.Held(i);
    const std::uint32_t pen = ScreenWord(FPicture.Pen(i));
    std::uint32_t* const rim = FRimLine.data() + col * pitch;
    std::uint32_t* const inside = FInsideLine.data() + col * pitch;
    std::fill(rim, rim + pitch, pen);
    std::fill(inside, inside + pitch, ScreenWord(FPicture.Brush(i)));
    inside[0] = pen;
    inside[pitch - 1] = pen;
  }
}

void TSquareRender::RenderPixels(int y, int from, int to, std::uint32_t* line) const {
  const std::uint32_t* bits =
      FPicture.Pixels().Bits() + static_cast<std::size_t>(y) * FPicture.Width();
  for (int x = from; x < to; ++x) line[x - from] = ScreenWord(bits[x]);
}

void TSquareRender::RenderLine(int y, int from, int to, std::uint32_t* line) {
  const int pitch = FPicture.Pitch();
  const int row = FPicture.Rows() > 0 ? y / pitch : 0;
  const int gridTo = std::clamp(FPicture.Cols() * pitch, from, to);
  if (row < FPicture.Rows() && from < gridTo) {
    // The row's rim or inside line, with the squares held as pixels copied over it.
    MakeRowLines(row);
    const int inY = y - row * pitch;
    const std::uint32_t* source =
        inY == 0 || inY == pitch - 1 ? FRimLine.data() : FInsideLine.data();
    std::memcpy(line, source + from, static_cast<std::size_t>(gridTo - from) * sizeof *line);
    if (!FLinesAllHeld) {
      for (int col = from / pitch; col * pitch < gridTo; ++col) {
        if (FPicture.Held(FPicture.SquareIndex(col, row))) continue;
        const int start = std::max(col * pitch, from);
        RenderPixels(y, start, std::min((col + 1) * pitch, gridTo), line + (start - from));
      }
    }
    line += gridTo - from;
    from = gridTo;
  }
  RenderPixels(y, from, to, line);
}

void TSquareRender::Scale(const std::uint32_t* line, int first, std::uint32_t* out) const {
  for (std::size_t i = 0; i < FCols.size(); ++i)
    out[i] = line[static_cast<std::size_t>(FCols[i] - first)];
}

void TSquareRender::Render(std::uint32_t* target, std::size_t wordsPerLine,
                           std::span<const int> rows) {
  if (FCols.empty()) return;
  const int pitch = FPicture.Pitch();
  int scaledRow = -1;
  // Each target row is copied from a finished line of the target's width; a row that repeats
  // the one above it is copied from the same line.
  const std::uint32_t* line = nullptr;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int y = rows[j];
    if (j == 0 || y != rows[j - 1]) {
      const int row = FPicture.Rows() > 0 ? y / pitch : 0;
      const bool inGrid = row < FPicture.Rows() && FTo <= FPicture.Cols() * pitch;
      if (inGrid) MakeRowLines(row);
      if (inGrid && FLinesAllHeld) {
        // Every pixel row of a row of squares all held is its rim or its inside row.
        if (row != scaledRow) {
          Scale(FRimLine.data(), 0, FScaledRim.data());
          Scale(FInsideLine.data(), 0, FScaledInside.data());
          scaledRow = row;
        }
        const int inY = y - row * pitch;
        line = (inY == 0 || inY == pitch - 1 ? FScaledRim : FScaledInside).data();
      } else {
        RenderLine(y, FFrom, FTo, FLine.data());
        if (!FAsTheyAre) Scale(FLine.data(), FFrom, FScaledLine.data());
        line = FAsTheyAre ? FLine.data() : FScaledLine.data();
      }
    }
    std::memcpy(target + j * wordsPerLine, line, FCols.size() * sizeof *line);
  }
}

}  // namespace sa
