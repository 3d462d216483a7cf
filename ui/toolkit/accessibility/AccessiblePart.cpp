#include "AccessiblePart.h"

#include <utility>

#include "Accessibility.h"

namespace sa {

TAccessiblePart::TAccessiblePart(QWidget* window, QAccessible::Role role, TName name)
    : FWindow(window), FRole(role), FName(std::move(name)) {}

QWindow* TAccessiblePart::window() const {
  return FWindow ? FWindow->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TAccessiblePart::parent() const {
  return FWindow ? QAccessible::queryAccessibleInterface(FWindow.data()) : nullptr;
}

QString TAccessiblePart::text(QAccessible::Text kind) const {
  return kind == QAccessible::Name && FName ? FName() : QString();
}

QAccessible::State TAccessiblePart::state() const {
  QAccessible::State state;
  state.invisible = !FWindow || !FWindow->isVisible();
  return state;
}

TAccessiblePart* AddAccessiblePart(QWidget* window, QAccessible::Role role,
                                   TAccessiblePart::TName name) {
  auto* part = new TAccessiblePart(window, role, std::move(name));
  // The toolkit owns the part from here on; it is released with the window.
  const QAccessible::Id id = QAccessible::registerAccessibleInterface(part);
  AddAccessibleChild(window, part);
  QObject::connect(window, &QObject::destroyed,
                   [id] { QAccessible::deleteAccessibleInterface(id); });
  return part;
}

}  // namespace sa
