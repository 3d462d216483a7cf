#include "RectUnion.h"

#include <algorithm>
#include <utility>

namespace sa {

QRegion UnionOfRects(std::vector<QRect> rects) {
  std::erase_if(rects, [](const QRect& rect) { return rect.isEmpty(); });
  if (rects.empty()) return {};
  std::sort(rects.begin(), rects.end(),
            [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
  // Every top and every end below a rectangle begins a band: rows that the same rectangles
  // cross.
  std::vector<int> edges;
  for (const QRect& rect : rects) {
    edges.push_back(rect.top());
    edges.push_back(rect.bottom() + 1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  // The region as QRegion keeps it: bands from top to bottom, each a row of rectangles of the
  // band's height from left to right that neither overlap nor touch, and no band directly below
  // one with the same columns.
  std::vector<QRect> banded;
  std::vector<std::pair<int, int>> spans, lastSpans;  // columns from .. to - 1
  std::size_t lastBand = 0;                           // where the last band's rectangles begin
  int lastBottom = 0;                                 // one below the last band
  std::vector<const QRect*> crossing;
  std::size_t next = 0;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const int top = edges[e], bottom = edges[e + 1];
    std::erase_if(crossing, [&](const QRect* rect) { return rect->bottom() < top; });
    for (; next < rects.size() && rects[next].top() == top; ++next)
      crossing.push_back(&rects[next]);
    spans.clear();
    for (const QRect* rect : crossing) spans.emplace_back(rect->left(), rect->right() + 1);
    std::sort(spans.begin(), spans.end());
    std::size_t merged = 0;
    for (const auto& span : spans) {
      if (merged > 0 && span.first <= spans[merged - 1].second)
        spans[merged - 1].second = std::max(spans[merged - 1].second, span.second);
      else
        spans[merged++] = span;
    }
    spans.resize(merged);
    if (spans.empty()) continue;
    if (spans == lastSpans && lastBottom == top) {
      for (std::size_t i = lastBand; i < banded.size(); ++i) banded[i].setBottom(bottom - 1);
    } else {
      lastBand = banded.size();
      for (const auto& [from, to] : spans)
        banded.push_back(QRect(QPoint(from, top), QPoint(to - 1, bottom - 1)));
      std::swap(lastSpans, spans);
    }
    lastBottom = bottom;
  }
  QRegion region;
  region.setRects(banded.data(), static_cast<int>(banded.size()));
  return region;
}

}  // namespace sa
