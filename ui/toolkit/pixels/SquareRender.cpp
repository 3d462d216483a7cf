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

TSquareRender::TColumns TSquareRender::Columns(std::span<const int> cols) {
  if (cols.empty()) return {};
  const auto [low, high] = std::minmax_element(cols.begin(), cols.end());
  const bool inOrder = std::adjacent_find(cols.begin(), cols.end(),
                                          [](int a, int b) { return b != a + 1; }) == cols.end();
  return {*low, *high + 1, inOrder};
}

TSquareRender::TSquareRender(const TSquareCanvas& picture, std::span<const int> cols)
    : FPicture(picture),
      FCols(cols),
      FGridCols(static_cast<std::size_t>(
          std::find_if(cols.begin(), cols.end(),
                       [&](int x) { return x >= picture.Cols() * picture.Pitch(); }) -
          cols.begin())),
      FGrid(Columns(cols.first(FGridCols))),
      FAll(Columns(cols)),
      FRest(Columns(cols.subspan(FGridCols))),
      FRimLine(static_cast<std::size_t>(picture.Cols()) *
               static_cast<std::size_t>(std::max(picture.Pitch(), 0))),
      FInsideLine(FRimLine.size()),
      FLine(static_cast<std::size_t>(picture.Width())),
      FScaledRim(FGridCols),
      FScaledInside(FGridCols),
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

void TSquareRender::Scale(const std::uint32_t* line, int lineFirst, std::size_t first,
                          std::size_t last, std::uint32_t* out) const {
  for (std::size_t i = first; i < last; ++i)
    out[i - first] = line[static_cast<std::size_t>(FCols[i] - lineFirst)];
}

const std::uint32_t* TSquareRender::HeldLine(int y) {
  // Where any target column shows the grid, the picture has whole squares: a pitch above 0.
  if (FGridCols == 0) return nullptr;
  const int pitch = FPicture.Pitch();
  const int row = y / pitch;
  if (row >= FPicture.Rows()) return nullptr;
  MakeRowLines(row);
  if (!FLinesAllHeld) return nullptr;
  const int inY = y - row * pitch;
  const bool rim = inY == 0 || inY == pitch - 1;
  if (FGrid.AsTheyAre) return (rim ? FRimLine : FInsideLine).data() + FGrid.From;
  if (row != FScaledRow) {
    Scale(FRimLine.data(), 0, 0, FGridCols, FScaledRim.data());
    Scale(FInsideLine.data(), 0, 0, FGridCols, FScaledInside.data());
    FScaledRow = row;
  }
  return (rim ? FScaledRim : FScaledInside).data();
}

const std::uint32_t* TSquareRender::RenderedLine(int y, const TColumns& columns,
                                                 std::size_t first) {
  RenderLine(y, columns.From, columns.To, FLine.data());
  if (columns.AsTheyAre) return FLine.data();
  Scale(FLine.data(), columns.From, first, FCols.size(), FScaledLine.data());
  return FScaledLine.data();
}

void TSquareRender::Render(std::uint32_t* target, std::size_t wordsPerLine,
                           std::span<const int> rows) {
  const std::size_t width = FCols.size();
  if (width == 0) return;
  // Each target row is copied from finished lines: the grid's columns from a scaled rim or
  // inside row where it can, the rest rendered. A row that repeats the one above it is copied
  // from the same lines.
  const std::uint32_t* grid = nullptr;
  const std::uint32_t* rendered = nullptr;
  std::size_t split = 0;  // where the rendered line begins
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int y = rows[j];
    if (j == 0 || y != rows[j - 1]) {
      grid = HeldLine(y);
      split = grid ? FGridCols : 0;
      rendered = split < width ? RenderedLine(y, grid ? FRest : FAll, split) : nullptr;
    }
    std::uint32_t* const out = target + j * wordsPerLine;
    if (grid) std::memcpy(out, grid, split * sizeof *out);
    if (rendered) std::memcpy(out + split, rendered, (width - split) * sizeof *out);
  }
}

}  // namespace sa
