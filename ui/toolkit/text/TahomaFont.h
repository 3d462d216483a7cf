#pragma once

#include <QFont>
#include <QStringList>

namespace sa {

// Makes Tahoma known to the application where the system has none of its own but Debian's
// fonts-wine is installed, whose Tahoma lies outside the system's font folders. Called once,
// with the application object.
void FindTahoma();

// Tahoma at `pixels` pixels where it is known, otherwise the system's sans-serif at that size.
inline QFont TahomaFont(int pixels) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace sa
