#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace sa {

// The region that `rects` cover together, in one sweep from top to bottom. Adding rectangles to
// a QRegion one at a time merges each into all before it: for the few hundred a frame of the
// panel may change, that alone would take longer than painting them.
QRegion UnionOfRects(std::vector<QRect> rects);

}  // namespace sa
