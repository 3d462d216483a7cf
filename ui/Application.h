#pragma once

#include <QApplication>

namespace sa {

// The application object. An exception that escapes the handling of an event is shown with its
// text in a message box, and the event loop goes on; while one such box is open, further ones
// are not opened.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the error's text in a message box unless one is already open.
  void ShowException(const QString& message);
  // How many error boxes have been opened so far.
  int ExceptionsShown() const { return FExceptionsShown; }

 private:
  bool FShowing = false;
  int FExceptionsShown = 0;
};

}  // namespace sa
