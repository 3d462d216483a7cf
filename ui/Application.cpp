/*
 * Wraps event delivery in a try block, so that a std::exception from a handler becomes a message
 * box instead of unwinding through Qt's event loop.
 */
#include "Application.h"

#include <QMessageBox>
#include <exception>

namespace sa {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Spatial Averaging"));
  setApplicationDisplayName(QStringLiteral("Spatial Averaging"));
  setDesktopFileName(QStringLiteral("spatial-averaging"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(QString::fromUtf8(error.what()));
    return false;
  }
}

void TApplication::ShowException(const QString& message) {
  // box.exec() runs an event loop of its own, so handlers can throw again meanwhile; those errors
  // are dropped uncounted.
  if (FShowing) return;
  FShowing = true;
  ++FExceptionsShown;
  QMessageBox box(QMessageBox::Critical, applicationDisplayName(), message, QMessageBox::Ok,
                  activeWindow());
  box.exec();
  FShowing = false;
}

}  // namespace sa
