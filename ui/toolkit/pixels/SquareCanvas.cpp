#include "SquareCanvas.h"

#include <algorithm>
#include <numeric>

#include "SquareRender.h"

namespace sa {
namespace {

int WholeSquares(int pixels, int pitch) { return pitch > 0 ? std::max(pixels, 0) / pitch : 0; }

}  // namespace

TSquareCanvas::TSquareCanvas(int width, int height, int pitch)
    : FPitch(pitch),
      FCols(WholeSquares(width, pitch)),
      FRows(WholeSquares(height, pitch)),
      FSquareAtX(SquareStarts(width, pitch, FCols, 1)),
      FRowAtY(SquareStarts(height, pitch, FRows, FCols)),
      FPens(static_cast<std::size_t>(FCols) * static_cast<std::size_t>(FRows)),
      FBrushes(FPens.size()),
      FPixels(width, height),
      FSeenPens(FPens.size(), clBlack | HeldBit),
      FSeenBrushes(FPens.size(), clBlack) {}

std::vector<int> TSquareCanvas::SquareStarts(int pixels, int pitch, int count, int step) {
  std::vector<int> starts(static_cast<std::size_t>(std::max(pixels, 0)), -1);
  for (int i = 0; i < count; ++i) starts[static_cast<std::size_t>(i * pitch)] = i * step;
  return starts;
}

std::vector<TSquareCanvas::TArea> TSquareCanvas::TakeChanges() {
  const TArea pixels = FChangedPixels;
  auto touchesPixels = [&](int col, int row) {
    return col * FPitch < pixels.Right && (col + 1) * FPitch > pixels.Left &&
           row * FPitch < pixels.Bottom && (row + 1) * FPitch > pixels.Top;
  };
  std::vector<TArea> areas;
  for (int row = 0; row < FRows; ++row) {
    // The changed held squares of the row, from the first to the last.
    int from = FCols, to = 0;
    for (int col = 0; col < FCols; ++col) {
      const std::size_t i = SquareIndex(col, row);
      if (!Held(i)) {
        // Pixels change only within the pixel area, which is reported whole.
        if (touchesPixels(col, row)) SeePixels(col, row);
        continue;
      }
      if (ShowsAsSeen(i)) continue;
      FSeenPens[i] = FPens[i];
      FSeenBrushes[i] = FBrushes[i];
      from = std::min(from, col);
      to = col + 1;
    }
    if (from >= to) continue;
    const TArea area{from * FPitch, row * FPitch, to * FPitch, (row + 1) * FPitch};
    if (!areas.empty() && areas.back().Left == area.Left && areas.back().Right == area.Right &&
        areas.back().Bottom == area.Top)
      areas.back().Bottom = area.Bottom;
    else
      areas.push_back(area);
  }
  if (pixels.Left < pixels.Right) areas.push_back(pixels);
  FChangedPixels = {0, 0, 0, 0};
  return areas;
}

void TSquareCanvas::SeePixels(int col, int row) {
  const int left = col * FPitch, top = row * FPitch;
  const TColor rim = FPixels.Pixel(left, top);
  const TColor inside = FPitch > 2 ? FPixels.Pixel(left + 1, top + 1) : rim;
  bool square = true;
  for (int y = top; y < top + FPitch && square; ++y) {
    for (int x = left; x < left + FPitch && square; ++x) {
      const bool onRim = x == left || y == top || x == left + FPitch - 1 || y == top + FPitch - 1;
      square = FPixels.Pixel(x, y) == (onRim ? rim : inside);
    }
  }
  const std::size_t i = SquareIndex(col, row);
  FSeenPens[i] = square ? rim | HeldBit : 0;
  FSeenBrushes[i] = inside;
}

void TSquareCanvas::NoteChangedPixels(const TArea& area) {
  TArea& changed = FChangedPixels;
  changed = changed.Left < changed.Right
                ? TArea{std::min(changed.Left, area.Left), std::min(changed.Top, area.Top),
                        std::max(changed.Right, area.Right), std::max(changed.Bottom, area.Bottom)}
                : area;
}

void TSquareCanvas::PaintPixels(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const TArea painted{std::max(left, 0), std::max(top, 0), std::min(right, Width()),
                      std::min(bottom, Height())};
  if (painted.Left < painted.Right && painted.Top < painted.Bottom) NoteChangedPixels(painted);
  ++FPixelsVersion;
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
      if (!Held(i)) continue;
      // Its pixels show what the record did, which may differ from what was seen.
      if (!ShowsAsSeen(i))
        NoteChangedPixels({col * FPitch, row * FPitch, (col + 1) * FPitch, (row + 1) * FPitch});
      FPens[i] &= ~HeldBit;
      FPixels.SetPenColor(FPens[i]);
      FPixels.SetBrushColor(FBrushes[i]);
      FPixels.Rectangle(col * FPitch, row * FPitch, (col + 1) * FPitch, (row + 1) * FPitch);
    }
  }
}

void TSquareCanvas::CopyPictureFrom(const TSquareCanvas& other) {
  FPens = other.FPens;
  FBrushes = other.FBrushes;
  if (FPixelsVersion != other.FPixelsVersion) {
    FPixels = other.FPixels;
    FPixelsVersion = other.FPixelsVersion;
    // Which of them changed is the other's to know: for this one, any may have.
    NoteChangedPixels({0, 0, Width(), Height()});
  }
}

TColor TSquareCanvas::Pixel(int x, int y) const {
  const int col = FCols > 0 ? x / FPitch : 0;
  const int row = FRows > 0 ? y / FPitch : 0;
  if (col < FCols && row < FRows && Held(SquareIndex(col, row))) {
    const std::size_t i = SquareIndex(col, row);
    const int inX = x - col * FPitch;
    const int inY = y - row * FPitch;
    const bool rim = inX == 0 || inY == 0 || inX == FPitch - 1 || inY == FPitch - 1;
    return rim ? FPens[i] & ColourBits : FBrushes[i];
  }
  return FPixels.Pixel(x, y);
}

void TSquareCanvas::Render(std::uint32_t* target, std::size_t wordsPerLine,
                           std::span<const int> cols, std::span<const int> rows) const {
  TSquareRender(*this, cols).Render(target, wordsPerLine, rows);
}

}  // namespace sa
