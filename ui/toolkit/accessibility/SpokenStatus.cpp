#include "SpokenStatus.h"

#include <QAccessible>
#include <utility>

namespace sa {

TSpokenStatus::TSpokenStatus(QWidget* window, TAccessiblePart::TName status,
                             const QString& message) {
  AddAccessiblePart(window, QAccessible::StatusBar, std::move(status));
  FMessages.fill(message);
  for (std::size_t i = 0; i < Notifications; ++i)
    FNotifications[i] =
        AddAccessiblePart(window, QAccessible::Notification, [this, i] { return FMessages[i]; });
}

void TSpokenStatus::Announce(const QString& message) {
  FLast = (FLast + 1) % Notifications;
  FMessages[FLast] = message;
  if (!QAccessible::isActive()) return;
  // The new name first, for a screen reader that keeps the names it has read; then the showing,
  // which is what screen readers speak of a notification.
  TAccessiblePart* notification = FNotifications[FLast];
  QAccessibleEvent renamed(notification, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  QAccessibleEvent shown(notification, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace sa
