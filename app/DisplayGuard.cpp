#include "DisplayGuard.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "CommandLine.h"

namespace sa {
namespace {

QtMessageHandler PreviousHandler = nullptr;
// The X11 display named by -display, which Qt prefers to DISPLAY.
QString DisplayOption;

QList<std::pair<QtMsgType, QString>>& HeldMessages() {
  static QList<std::pair<QtMsgType, QString>> messages;
  return messages;
}

QString Quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

// What one platform that failed to start needed: its display, for X11 and Wayland.
QString WhatFailed(const QString& platform) {
  if (platform == QLatin1String("xcb")) {
    static const QRegularExpression connect(QStringLiteral("could not connect to display (.*)$"));
    QString display = DisplayOption.isEmpty() ? qEnvironmentVariable("DISPLAY") : DisplayOption;
    for (const auto& [type, message] : HeldMessages())
      if (const auto match = connect.match(message); match.hasMatch()) display = match.captured(1);
    if (display.isEmpty()) return QStringLiteral("no X11 display is named (DISPLAY is not set)");
    return QStringLiteral("cannot open the X11 display ") + Quoted(display);
  }
  if (platform.startsWith(QLatin1String("wayland"))) {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = QStringLiteral("wayland-0");
    return QStringLiteral("cannot open the Wayland display ") + Quoted(display);
  }
  return QStringLiteral("the Qt platform ") + Quoted(platform) + QStringLiteral(" cannot start");
}

// One line from what Qt said before it gave up: for each platform it tried, why it failed.
QString Cause(const QString& fatal) {
  static const QRegularExpression missing(
      QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
  static const QRegularExpression failed(QStringLiteral(
      "Could not load the Qt platform plugin \"([^\"]*)\".*even though it was found"));
  static const QRegularExpression available(
      QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
  QStringList causes;
  for (const auto& [type, message] : HeldMessages()) {
    if (const auto match = missing.match(message); match.hasMatch()) {
      QString cause = QStringLiteral("there is no Qt platform ") + Quoted(match.captured(1));
      if (const auto list = available.match(fatal); list.hasMatch())
        cause += QStringLiteral(" (there are: ") + list.captured(1) + QLatin1Char(')');
      causes.append(cause);
    } else if (const auto match = failed.match(message); match.hasMatch()) {
      causes.append(WhatFailed(match.captured(1)));
    }
  }
  if (causes.isEmpty()) return QStringLiteral("cannot open the window system");
  return causes.join(QStringLiteral("; "));
}

void EndOnFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    HeldMessages().append({type, message});
    return;
  }
  std::fprintf(stderr, "spatial-averaging: %s\n", qPrintable(Cause(message)));
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

TNoDisplayGuard::TNoDisplayGuard(int argc, char** argv) {
  DisplayOption = QString::fromLocal8Bit(QtOptionValue(argc, argv, "display").value_or(""));
  PreviousHandler = qInstallMessageHandler(EndOnFatal);
}

TNoDisplayGuard::~TNoDisplayGuard() {
  qInstallMessageHandler(PreviousHandler);
  for (const auto& [type, message] : HeldMessages()) {
    const QMessageLogContext context;
    qt_message_output(type, context, message);
  }
  HeldMessages().clear();
}

}  // namespace sa
