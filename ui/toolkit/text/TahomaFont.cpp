#include "TahomaFont.h"

#include <QFile>
#include <QFontDatabase>

namespace sa {

void FindTahoma() {
  if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return;
  for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
    const QString path = QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file);
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
  }
}

}  // namespace sa
