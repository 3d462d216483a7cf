#pragma once

#include <QFont>

namespace sa {

// Tahoma at `pixels` pixels where it is installed, otherwise the system's sans-serif at that size.
inline QFont TahomaFont(int pixels) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace sa
