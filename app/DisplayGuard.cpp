/*
 * Turns Qt's messages about a display it cannot reach into one line on standard error and exit
 * status 1, through two message handlers. While a TNoDisplayGuard lives, EndOnFatal stores
 * non-fatal messages in HeldMessages; a fatal one makes Cause search that list for the platforms
 * that failed, with WhatFailed wording each reason. If no fatal message comes, the destructor
 * replays the list to the earlier handler. EndOnLoss, installed by EndOnDisplayLoss, picks out
 * broken connections and passes other messages on. The handlers and the list are shared by the
 * whole process, so two guards must not overlap.
 */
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
QtMessageHandler HandlerBeforeLoss = nullptr;
// The X11 display named by -display, which Qt prefers to DISPLAY.
QString DisplayOption;

QList<std::pair<QtMsgType, QString>>& HeldMessages() {
  static QList<std::pair<QtMsgType, QString>> messages;
  return messages;
}

QString Quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

// The display named as Qt names it: the -display option, else DISPLAY; WAYLAND_DISPLAY.
QString X11Display() {
  return DisplayOption.isEmpty() ? qEnvironmentVariable("DISPLAY") : DisplayOption;
}
QString WaylandDisplay() {
  const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  return display.isEmpty() ? QStringLiteral("wayland-0") : display;
}

// What one platform that failed to start needed: its display, for X11 and Wayland.
QString WhatFailed(const QString& platform) {
  if (platform == QLatin1String("xcb")) {
    static const QRegularExpression connect(QStringLiteral("could not connect to display (.*)$"));
    QString display = X11Display();
    // The last match wins, over the option and the environment too: "could not connect to display
    // :5" gives ":5", and a message that ends right after "display " leaves the name empty, which
    // the next check reports.
    for (const auto& [type, message] : HeldMessages())
      if (const auto match = connect.match(message); match.hasMatch()) display = match.captured(1);
    if (display.isEmpty()) return QStringLiteral("no X11 display is named (DISPLAY is not set)");
    return QStringLiteral("cannot open the X11 display ") + Quoted(display);
  }
  if (platform.startsWith(QLatin1String("wayland"))) {
    return QStringLiteral("cannot open the Wayland display ") + Quoted(WaylandDisplay());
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
      // The plugin list is taken from the fatal message, not from the held one: "Available
      // platform plugins are: minimal, xcb." adds " (there are: minimal, xcb)".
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
  // Qt aborts the program once a handler returns from a fatal message, so this path must not
  // return. _Exit runs no destructors or atexit handlers, hence the flush before it.
  std::fprintf(stderr, "spatial-averaging: %s\n", qPrintable(Cause(message)));
  std::fflush(stderr);
  std::_Exit(1);
}

// Qt 6.4's words, before it ends the program, for a connection that broke.
void EndOnLoss(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Only the opening words decide, whatever the type, so a message worded differently goes on to
  // the handler installed before.
  QString lost;
  if (message.startsWith(QLatin1String("The X11 connection broke")))
    lost = QStringLiteral("lost the X11 display ") + Quoted(X11Display());
  else if (message.startsWith(QLatin1String("The Wayland connection broke")))
    lost = QStringLiteral("lost the Wayland display ") + Quoted(WaylandDisplay());
  if (lost.isEmpty()) {
    HandlerBeforeLoss(type, context, message);
    return;
  }
  std::fprintf(stderr, "spatial-averaging: %s\n", qPrintable(lost));
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void EndOnDisplayLoss(int argc, char** argv) {
  DisplayOption = QString::fromLocal8Bit(QtOptionValue(argc, argv, "display").value_or(""));
  HandlerBeforeLoss = qInstallMessageHandler(EndOnLoss);
}

TNoDisplayGuard::TNoDisplayGuard(int argc, char** argv) {
  DisplayOption = QString::fromLocal8Bit(QtOptionValue(argc, argv, "display").value_or(""));
  PreviousHandler = qInstallMessageHandler(EndOnFatal);
}

TNoDisplayGuard::~TNoDisplayGuard() {
  // The earlier handler goes back first: with EndOnFatal still in place, the replay would append
  // to the list being walked.
  qInstallMessageHandler(PreviousHandler);
  for (const auto& [type, message] : HeldMessages()) {
    // Only type and text were held, so the replay carries no file, line or category.
    const QMessageLogContext context;
    qt_message_output(type, context, message);
  }
  HeldMessages().clear();
}

}  // namespace sa
