#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "SquareCanvas.h"

namespace sa {

// Makes a square canvas's picture into a screen's pixels, scaled by two maps (see
// TSquareCanvas::Render). A row of squares all held as records has only two kinds of pixel
// rows, its rims and its inside rows: each is made once and copied, and scaled once where the
// maps repeat it.
class TSquareRender {
 public:
  TSquareRender(const TSquareCanvas& picture, std::span<const int> cols);

  void Render(std::uint32_t* target, std::size_t wordsPerLine, std::span<const int> rows);

 private:
  // Makes the rim and the inside pixel rows of the row of squares `row`, unless made already.
  void MakeRowLines(int row);
  // Row y, columns from .. to - 1, into line[0 ..].
  void RenderLine(int y, int from, int to, std::uint32_t* line);
  void RenderPixels(int y, int from, int to, std::uint32_t* line) const;
  // Line `line` holds columns first, first + 1, ..; out gets them in the maps' order.
  void Scale(const std::uint32_t* line, int first, std::uint32_t* out) const;

  const TSquareCanvas& FPicture;
  std::span<const int> FCols;
  int FFrom;  // the first and one past the last column the map reads
  int FTo;
  bool FAsTheyAre;  // the map reads the columns from FFrom to FTo in order
  // The rim and inside pixel rows of the row of squares last made, and whether all of its
  // squares are held; and one rendered line.
  int FLinesRow = -1;
  bool FLinesAllHeld = false;
  std::vector<std::uint32_t> FRimLine;
  std::vector<std::uint32_t> FInsideLine;
  std::vector<std::uint32_t> FLine;
  // The rim and inside rows, and the line, scaled to the target's columns.
  std::vector<std::uint32_t> FScaledRim;
  std::vector<std::uint32_t> FScaledInside;
  std::vector<std::uint32_t> FScaledLine;
};

}  // namespace sa
