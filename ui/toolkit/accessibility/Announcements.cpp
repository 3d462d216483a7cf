#include "Announcements.h"

#include "Accessibility.h"

namespace sa {

QString TAnnouncements::Read(QWidget* widget, QAccessible::Text kind) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(kind) : QString();
}

void TAnnouncements::Watch(QWidget* widget, QAccessible::Text kind) {
  FWatched.push_back({widget, kind, Read(widget, kind)});
}

void TAnnouncements::Urge() {
  FUrged = true;
  FFrames.Request();
}

void TAnnouncements::FramePresented() {
  if (!QAccessible::isActive()) return;
  const std::int64_t now = FFrames.Now();
  if (!FUrged && FTold && now - FLastTold < IntervalNanoseconds) return;
  FUrged = false;
  bool told = false;
  for (TWatched& watched : FWatched) {
    if (!watched.Widget) continue;
    QString text = Read(watched.Widget, watched.Kind);
    if (text == watched.Told) continue;
    if (watched.Kind == QAccessible::Name)
      AnnounceNewText(watched.Widget, watched.Told, text);
    else
      AnnounceChange(watched.Widget, QAccessible::DescriptionChanged);
    watched.Told = std::move(text);
    told = true;
  }
  // An interval of quiet lets the next change be told at once.
  if (!told) return;
  FLastTold = now;
  FTold = true;
}

}  // namespace sa
