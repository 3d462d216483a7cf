#pragma once

#include <cstdint>
#include <cstring>

#include "Canvas.h"
#include "Extended.h"

namespace sa {

// One square of the grid. It paints itself when asked and never chooses its own colour: the
// grid sets its value, grey level and highlight and then calls Draw.
class TCell {
 public:
  // Set on the cell of largest magnitude by every step that is not stopped; painted green.
  bool Highlighted = false;
  // Intensity of the grey the cell is painted in; only the low 8 bits reach the colour.
  std::int32_t GreyLevel = 0;

  // Centre (PositionX, PositionY) and half side length Size, in pixels of the surface.
  TCell(std::int32_t positionX, std::int32_t positionY, std::int32_t size, std::int32_t fillColor);

  std::int32_t PositionX() const { return FPositionX; }
  void SetPositionX(std::int32_t value) { FPositionX = value; }
  std::int32_t PositionY() const { return FPositionY; }
  void SetPositionY(std::int32_t value) { FPositionY = value; }
  std::int32_t Size() const { return FSize; }
  void SetSize(std::int32_t value) { FSize = value; }
  // Kept and exposed only; painting does not use it.
  std::int32_t FillColor() const { return FFillColor; }
  void SetFillColor(std::int32_t value) { FFillColor = value; }
  // The cell's value.
  TExtended State() const { return FState; }
  // Copied as bytes: a value read from memory then moves in one vector copy instead of through
  // the floating-point unit. core_bench BM_Step67x67: 40 µs a step, 46 µs with an assignment,
  // though that takes fewer instructions (callgrind: 434 000 a step against 460 000).
  void SetState(TExtended value) { std::memcpy(&FState, &value, sizeof FState); }

  // Paints the 2*Size square around the centre: grey, or green with a one-pixel grey rim when
  // highlighted. Leaves the canvas's pen and brush as it set them. Inline, and for any class of
  // canvas: a step paints every cell, and on a canvas whose class is known the drawing can be
  // inlined too.
  template <typename TCanvas>
  void Draw(TCanvas& canvas) const {
    canvas.SetPenWidth(1);
    const TColor grey = GreyColor(static_cast<std::uint8_t>(GreyLevel & 0xFF));
    canvas.SetBrushColor(grey);
    canvas.SetPenColor(grey);
    if (Highlighted) canvas.SetBrushColor(clGreen);
    canvas.Rectangle(FPositionX - FSize, FPositionY - FSize, FPositionX + FSize,
                     FPositionY + FSize);
  }

 private:
  std::int32_t FPositionX;
  std::int32_t FPositionY;
  std::int32_t FSize;
  std::int32_t FFillColor;
  TExtended FState = 0;
};

}  // namespace sa
