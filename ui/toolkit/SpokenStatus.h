#pragma once

#include <QString>
#include <QWidget>

#include "AccessiblePart.h"

namespace sa {

// What a screen reader hears of a window's state without a control of its own: a status bar
// whose text it reads on its status command (Orca: Insert+KP_Enter twice), and a notification
// that it speaks the moment it appears, whichever control has the focus. Both are parts of the
// window for assistive technology only: the window draws nothing for them.
class TSpokenStatus {
 public:
  // `status` gives the status bar's text as it is when asked; `message`, what the notification
  // says until the first announcement. Both are found once `window` is made accessible
  // (MakeAccessible). Neither has a place on the screen: a screen reader's review of the
  // window's text reads the controls that show the same.
  TSpokenStatus(QWidget* window, TAccessiblePart::TName status, QString message);

  // Speaks `message` now, once: the notification appears with it as its name. While no
  // assistive technology is active, this only keeps the message.
  void Announce(const QString& message);
  // The last message announced, or the first message.
  QString Announced() const { return FMessage; }

 private:
  TAccessiblePart* FNotification;
  QString FMessage;
};

}  // namespace sa
