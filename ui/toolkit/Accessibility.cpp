#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>
#include <utility>

namespace sa {
namespace {

struct TEntry {
  QAccessible::Role Role;
  TAccessibleTexts Texts;
  TAccessibleChildren Children;
};

QHash<const QObject*, TEntry>& Entries() {
  static QHash<const QObject*, TEntry> entries;
  return entries;
}

class TAccessibleWidget : public QAccessibleWidget {
 public:
  TAccessibleWidget(QWidget* widget, const TEntry& entry)
      : QAccessibleWidget(widget, entry.Role),
        FTexts(entry.Texts),
        FHidesChildren(entry.Children == TAccessibleChildren::Hidden) {}

  QString text(QAccessible::Text kind) const override {
    const QString text = FTexts(kind);
    return text.isNull() ? QAccessibleWidget::text(kind) : text;
  }
  int childCount() const override { return FHidesChildren ? 0 : QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    return FHidesChildren ? nullptr : QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return FHidesChildren ? -1 : QAccessibleWidget::indexOfChild(child);
  }

 private:
  TAccessibleTexts FTexts;
  bool FHidesChildren;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  const auto entry = Entries().constFind(object);
  if (entry == Entries().constEnd() || !object->isWidgetType()) return nullptr;
  return new TAccessibleWidget(static_cast<QWidget*>(object), *entry);
}

}  // namespace

void MakeAccessible(QWidget* widget, QAccessible::Role role, TAccessibleTexts texts,
                    TAccessibleChildren children) {
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
  Entries().insert(widget, TEntry{role, std::move(texts), children});
  QObject::connect(widget, &QObject::destroyed, [widget] { Entries().remove(widget); });
}

void AnnounceChange(QWidget* widget, QAccessible::Event change) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(widget, change);
  QAccessible::updateAccessibility(&event);
}

}  // namespace sa
