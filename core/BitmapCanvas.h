#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace sa {

// A Canvas held in memory, rows top to bottom without padding. Starts black.
//
// Each pixel is stored as one 32-bit word 0xFFBBGGRR: its colour with the high byte set, so that
// a toolkit can show the memory as it is as opaque red, green, blue and alpha bytes.
class TBitmapCanvas final : public Canvas {
 public:
  TBitmapCanvas(int width, int height);

  void Rectangle(int left, int top, int right, int bottom) override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The colour of the pixel at (x, y); both must lie on the surface.
  TColor Pixel(int x, int y) const { return FPixels[Index(x, y)] & ~OpaqueBits; }
  // The stored words, row after row, Width() words each; valid for the canvas's life.
  const std::uint32_t* Bits() const { return FPixels.data(); }
  // Bytes from one row to the next.
  int BytesPerLine() const { return FWidth * static_cast<int>(sizeof(TColor)); }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
           static_cast<std::size_t>(x);
  }
  // Clipped to the surface.
  void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
            TColor color);

  static constexpr std::uint32_t OpaqueBits = 0xFF000000u;

  int FWidth;
  int FHeight;
  std::vector<std::uint32_t> FPixels;
};

}  // namespace sa
