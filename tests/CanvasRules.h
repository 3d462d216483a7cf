// The Canvas rules said as plainly as they can be, pixel by pixel, as the reference that the
// canvases are tried against where their own arithmetic is most at risk: at the int limits.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace sa::test {

// One rectangle with the pen and brush it is drawn with.
struct Draw {
  int penWidth;
  TColor pen;
  TColor brush;
  int left, top, right, bottom;
};

template <typename TCanvas>
void Apply(TCanvas& canvas, const Draw& draw) {
  canvas.SetPenWidth(draw.penWidth);
  canvas.SetPenColor(draw.pen);
  canvas.SetBrushColor(draw.brush);
  canvas.Rectangle(draw.left, draw.top, draw.right, draw.bottom);
}

// A surface of width x height pixels, black at first, painted by the rules: a pixel inside the
// rectangle takes the pen's colour if it lies within the pen's width of the rectangle's edge,
// else the brush's; nothing else changes.
class RuleCanvas {
 public:
  RuleCanvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

  void Apply(const Draw& d) {
    const std::int64_t l = d.left, t = d.top, r = d.right, b = d.bottom;
    const std::int64_t pen = std::max(d.penWidth, 1);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (x < l || x >= r || y < t || y >= b) continue;
        const bool outline = x < l + pen || x >= r - pen || y < t + pen || y >= b - pen;
        pixels_[static_cast<std::size_t>(y * width_ + x)] = (outline ? d.pen : d.brush) & 0xFFFFFF;
      }
    }
  }
  TColor Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

 private:
  int width_, height_;
  std::vector<TColor> pixels_;
};

// Where `canvas` differs from the rules' picture, as " (x, y)" for each pixel.
template <typename TCanvas>
std::string DifferencesFromRules(const TCanvas& canvas, const RuleCanvas& rules, int width,
                                 int height) {
  std::string found;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (canvas.Pixel(x, y) != rules.Pixel(x, y))
        found += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return found;
}

// Drawings at and near the int limits on a surface of at most 12 x 6 pixels, each of which
// must be clipped as the rules say.
inline std::vector<Draw> DrawingsAtTheIntLimits() {
  constexpr TColor pen = 0x112233, brush = 0x445566;
  return {
      {1, clBlack, clWhite, INT_MIN, INT_MIN, INT_MAX, INT_MAX},  // the default pen and brush
      {7, pen, brush, 0, INT_MAX - 4, 12, INT_MAX - 1},           // wholly below the surface
      {7, pen, brush, INT_MIN, 0, INT_MIN + 3, 6},                // wholly left of it
      {INT_MAX, pen, brush, 2, 1, 10, 5},                         // a pen wider than anything
      {INT_MAX, pen, brush, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {3, pen, brush, -2, INT_MIN, INT_MAX, 4},
      {2, pen, brush, INT_MIN, -1, 5, INT_MAX},
      {1, pen, brush, INT_MAX - 1, 0, INT_MAX, 6},
      {INT_MIN, pen, brush, 1, 1, 11, 5},  // a pen of no width draws one pixel
      {1, pen, brush, 0, 0, 6, 6},         // a square of the grid, then the same far off it
      {1, pen, brush, INT_MAX - 6, 0, INT_MAX, 6},
      {1, pen, brush, INT_MIN, INT_MIN, INT_MIN + 6, INT_MIN + 6},
  };
}

}  // namespace sa::test
