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
// maps repeat it. Target columns past the whole squares (a picture wider than its grid, as the
// window's is) come from the pixels, row by row.
class TSquareRender {
 public:
  TSquareRender(const TSquareCanvas& picture, std::span<const int> cols);

  void Render(std::uint32_t* target, std::size_t wordsPerLine, std::span<const int> rows);

 private:
  // Target columns as the map reads them: the first and one past the last picture column, and
  // whether they are read in order, one after the other.
  struct TColumns {
    int From = 0;
    int To = 0;
    bool AsTheyAre = false;
  };
  static TColumns Columns(std::span<const int> cols);

  // Makes the rim and the inside pixel rows of the row of squares `row`, unless made already.
  void MakeRowLines(int row);
  // Where the row of squares of pixel row y is all held, its rim or inside row as the target's
  // first FGridCols columns, scaled unless made already for that row; nullptr elsewhere.
  const std::uint32_t* HeldLine(int y);
  // The target's columns from `first` on of pixel row y, which read the picture's `columns`,
  // rendered from whatever holds them.
  const std::uint32_t* RenderedLine(int y, const TColumns& columns, std::size_t first);
  // Row y, columns from .. to - 1, into line[0 ..].
  void RenderLine(int y, int from, int to, std::uint32_t* line);
  void RenderPixels(int y, int from, int to, std::uint32_t* line) const;
  // Line `line` holds columns `lineFirst`, `lineFirst` + 1, ..; out gets the target's columns
  // first .. last - 1 in the map's order.
  void Scale(const std::uint32_t* line, int lineFirst, std::size_t first, std::size_t last,
             std::uint32_t* out) const;

  const TSquareCanvas& FPicture;
  std::span<const int> FCols;
  // How many of the target's first columns show columns of the whole squares; how those, all
  // columns and those after them read the picture.
  std::size_t FGridCols;
  TColumns FGrid;
  TColumns FAll;
  TColumns FRest;
  // The rim and inside pixel rows of the row of squares last made, and whether all of its
  // squares are held; and one rendered line.
  int FLinesRow = -1;
  bool FLinesAllHeld = false;
  std::vector<std::uint32_t> FRimLine;
  std::vector<std::uint32_t> FInsideLine;
  std::vector<std::uint32_t> FLine;
  // The rim and inside rows scaled to the target's grid columns, for the row FScaledRow; and the
  // rendered line scaled.
  int FScaledRow = -1;
  std::vector<std::uint32_t> FScaledRim;
  std::vector<std::uint32_t> FScaledInside;
  std::vector<std::uint32_t> FScaledLine;
};

}  // namespace sa
