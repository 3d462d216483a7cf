#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>
#include <utility>
#include <vector>

namespace sa {
namespace {

struct TEntry {
  QAccessible::Role Role;
  TAccessibleTexts Texts;
  TAccessibleChildren Children;
  TAccessibleReading Reading;
};

QHash<const QObject*, TEntry>& Entries() {
  static QHash<const QObject*, TEntry> entries;
  return entries;
}

// The children of widgets that have no widget of their own, after the child widgets.
using TParts = std::vector<QAccessibleInterface*>;
QHash<const QObject*, TParts>& PartsOf() {
  static QHash<const QObject*, TParts> parts;
  return parts;
}

class TAccessibleWidget : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  TAccessibleWidget(QWidget* widget, const TEntry& entry)
      : QAccessibleWidget(widget, entry.Role),
        FTexts(entry.Texts),
        FHidesChildren(entry.Children == TAccessibleChildren::Hidden),
        FNameAsText(entry.Reading == TAccessibleReading::NameAsText) {}

  QString text(QAccessible::Text kind) const override {
    const QString text = FTexts(kind);
    return text.isNull() ? QAccessibleWidget::text(kind) : text;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && FNameAsText)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The name as a text that cannot be edited or selected, with the caret at its start.
  QString text(int startOffset, int endOffset) const override {
    return Name().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Name().size()); }
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }
  int childCount() const override {
    return FHidesChildren ? 0 : QAccessibleWidget::childCount() + static_cast<int>(Parts().size());
  }
  QAccessibleInterface* child(int index) const override {
    if (FHidesChildren) return nullptr;
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const auto part = static_cast<std::size_t>(index - widgets);
    return part < Parts().size() ? Parts()[part] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (FHidesChildren) return -1;
    const TParts& parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i] == child) return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  QString Name() const { return text(QAccessible::Name); }
  const TParts& Parts() const {
    static const TParts none;
    const auto parts = PartsOf().constFind(object());
    return parts == PartsOf().constEnd() ? none : *parts;
  }

  TAccessibleTexts FTexts;
  bool FHidesChildren;
  bool FNameAsText;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  const auto entry = Entries().constFind(object);
  if (entry == Entries().constEnd() || !object->isWidgetType()) return nullptr;
  return new TAccessibleWidget(static_cast<QWidget*>(object), *entry);
}

}  // namespace

void MakeAccessible(QWidget* widget, QAccessible::Role role, TAccessibleTexts texts,
                    TAccessibleChildren children, TAccessibleReading reading) {
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
  Entries().insert(widget, TEntry{role, std::move(texts), children, reading});
  QObject::connect(widget, &QObject::destroyed, [widget] { Entries().remove(widget); });
}

void AddAccessibleChild(QWidget* widget, QAccessibleInterface* child) {
  TParts& parts = PartsOf()[widget];
  if (parts.empty())
    QObject::connect(widget, &QObject::destroyed, [widget] { PartsOf().remove(widget); });
  parts.push_back(child);
}

void AnnounceChange(QWidget* widget, QAccessible::Event change) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(widget, change);
  QAccessible::updateAccessibility(&event);
}

void AnnounceNewText(QWidget* widget, const QString& before, const QString& now) {
  if (!QAccessible::isActive()) return;
  AnnounceChange(widget, QAccessible::NameChanged);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (!accessible || !accessible->textInterface()) return;
  QAccessibleTextUpdateEvent event(widget, 0, before, now);
  QAccessible::updateAccessibility(&event);
}

}  // namespace sa
