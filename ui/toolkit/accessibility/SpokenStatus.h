#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>

#include "AccessiblePart.h"

namespace sa {

// What a screen reader hears of a window's state without a control of its own: a status bar
// whose text it reads on its status command (Orca: Insert+KP_Enter twice), and a notification
// that it speaks the moment it appears, whichever control has the focus. They are parts of the
// window for assistive technology only: the window draws nothing for them.
class TSpokenStatus {
 public:
  // A screen reader reads a notification's text when it comes to the notification's showing,
  // which on a busy machine can be seconds later: the announcements take turns on this many
  // notifications, so that each keeps its text while the next ones are told.
  static constexpr std::size_t Notifications = 8;

  // `status` gives the status bar's text as it is when asked; `message`, what the notifications
  // say until they are first announced. All are found once `window` is made accessible
  // (MakeAccessible). None has a place on the screen: a screen reader's review of the window's
  // text reads the controls that show the same.
  TSpokenStatus(QWidget* window, TAccessiblePart::TName status, const QString& message);

  // Speaks `message` now, once: a notification appears with it as its name. While no assistive
  // technology is active, this only keeps the message.
  void Announce(const QString& message);
  // The last message announced, or the first message.
  QString Announced() const { return FMessages[FLast]; }

 private:
  std::array<TAccessiblePart*, Notifications> FNotifications{};
  std::array<QString, Notifications> FMessages;
  std::size_t FLast = 0;
};

}  // namespace sa
