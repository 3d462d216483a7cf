#pragma once

#include <QApplication>
#include <exception>

namespace sa {

// The application object. An error of the program's is shown with its text in a message box,
// and the event loop goes on; while one such box is open, further ones are not opened.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  // The last net: an exception that escapes the handling of an event is shown as well.
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the error's text, as plain text, in a message box unless one is already open. Never
  // throws: if the box itself cannot be shown, the error is written to the standard error.
  void ShowException(const QString& message) noexcept;
  // How many error boxes have been opened so far.
  int ExceptionsShown() const { return FExceptionsShown; }

 private:
  bool FShowing = false;
  int FExceptionsShown = 0;
};

// Shows an error that left one of the program's handlers in the application's error box.
void ShowHandlerError(const std::exception& error) noexcept;
// Shows a message of the program's own in the application's error box.
void ShowErrorMessage(const QString& message) noexcept;

}  // namespace sa
