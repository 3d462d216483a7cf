#include "SpokenStatus.h"

#include <QAccessible>
#include <utility>

namespace sa {

TSpokenStatus::TSpokenStatus(QWidget* window, TAccessiblePart::TName status, QString message)
    : FMessage(std::move(message)) {
  AddAccessiblePart(window, QAccessible::StatusBar, std::move(status));
  FNotification = AddAccessiblePart(window, QAccessible::Notification, [this] { return FMessage; });
}

void TSpokenStatus::Announce(const QString& message) {
  FMessage = message;
  if (!QAccessible::isActive()) return;
  // A notification's showing is what screen readers speak of it, not a change of its name.
  QAccessibleEvent shown(FNotification, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace sa
