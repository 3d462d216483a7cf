#pragma once

#include <cstdint>

namespace sa {

// A colour in the encoding 0x00BBGGRR: red in the low byte, blue in the third.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clRed = 0x0000FF;

// RGB(g, g, g) for an intensity of 0..255.
constexpr TColor GreyColor(std::uint8_t g) { return TColor{g} * 0x010101u; }

// A drawing surface in pixels, origin at the top left, x to the right and y downwards, with a
// pen and a brush that keep their settings until changed.
//
// Rectangle(left, top, right, bottom) covers columns left .. right - 1 and rows top .. bottom - 1
// (right and bottom are exclusive). Its outline, PenWidth pixels wide (at least one), lies on
// the rectangle's own border pixels in the pen colour; the pixels inside it are filled with the
// brush colour. Whatever falls outside the surface is clipped; an empty rectangle paints nothing.
class Canvas {
 public:
  virtual ~Canvas() = default;

  void SetPenWidth(int width) { FPenWidth = width; }
  void SetPenColor(TColor color) { FPenColor = color; }
  void SetBrushColor(TColor color) { FBrushColor = color; }
  int PenWidth() const { return FPenWidth; }
  TColor PenColor() const { return FPenColor; }
  TColor BrushColor() const { return FBrushColor; }

  virtual void Rectangle(int left, int top, int right, int bottom) = 0;

 private:
  int FPenWidth = 1;
  TColor FPenColor = clBlack;
  TColor FBrushColor = clWhite;
};

}  // namespace sa
