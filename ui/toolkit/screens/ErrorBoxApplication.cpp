#include "ErrorBoxApplication.h"

#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "TahomaFont.h"

namespace sa {
namespace {

// Clears a flag when it goes out of scope, however that happens.
class TFlagReset {
 public:
  explicit TFlagReset(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagReset() { FFlag = false; }
  TFlagReset(const TFlagReset&) = delete;
  TFlagReset& operator=(const TFlagReset&) = delete;

 private:
  bool& FFlag;
};

// The SVG picture, or where Qt reads no SVG (the Windows build) the pictures drawn from it.
QIcon ProgramIcon() {
  QIcon icon(QStringLiteral(":/spatial-averaging.svg"));
  if (!icon.pixmap(16, 16).isNull()) return icon;
  icon = QIcon();
  const QDir pictures(QStringLiteral(":/icon"));
  for (const QString& name : pictures.entryList(QDir::Files)) icon.addFile(pictures.filePath(name));
  return icon;
}

void WriteToStandardError(const char* what) noexcept {
  std::fprintf(stderr, "spatial-averaging: %s\n", what);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Spatial Averaging"));
  setApplicationDisplayName(QStringLiteral("Spatial Averaging"));
  setDesktopFileName(QStringLiteral("spatial-averaging"));
  setWindowIcon(ProgramIcon());
  FindTahoma();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(QString::fromUtf8(error.what()));
    return false;
  }
}

void TApplication::ShowException(const QString& message) noexcept {
  if (FShowing) return;
  const TFlagReset showing(FShowing);
  ++FExceptionsShown;
  try {
    QMessageBox box(QMessageBox::Critical, applicationDisplayName(), QString(), QMessageBox::Ok,
                    activeWindow());
    // The text as it is: a tag, an entity or an image reference in it is not interpreted.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.exec();
  } catch (const std::exception& error) {
    WriteToStandardError(error.what());
  }
}

void ShowHandlerError(const std::exception& error) noexcept {
  QString message;
  try {
    message = QString::fromUtf8(error.what());
  } catch (const std::exception&) {
    WriteToStandardError(error.what());
    return;
  }
  ShowErrorMessage(message);
}

void ShowErrorMessage(const QString& message) noexcept {
  if (auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance()))
    application->ShowException(message);
  else
    try {
      WriteToStandardError(qPrintable(message));
    } catch (const std::exception&) {
      WriteToStandardError("an error whose text cannot be written");
    }
}

}  // namespace sa
