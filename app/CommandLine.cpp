#include "CommandLine.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace sa {
namespace {

constexpr const char* Program = "spatial-averaging";

constexpr const char* Help =
    "Usage: spatial-averaging [--help] [--version] [Qt options]\n"
    "\n"
    "Shows spatial averaging (discrete diffusion) at work: a 67 x 67 grid of cells, each\n"
    "starting at +1 or -1 at random, becomes the mean of itself and its four neighbours every\n"
    "millisecond, in grey levels with the largest value in green, beside a chart of it.\n"
    "\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Qt's own options (-platform, -style, -reverse, ...) and its environment\n"
    "(QT_QPA_PLATFORM, QT_SCALE_FACTOR) work as in every Qt program.\n";

void NoDisplay() {
  std::fprintf(stderr,
               "%s: no display to show the window on: set DISPLAY (X11) or WAYLAND_DISPLAY, or "
               "QT_QPA_PLATFORM\n",
               Program);
}

bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

// Whether the toolkit will be told where to show its windows.
bool HasDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (Is(argv[i], "-platform") || Is(argv[i], "--platform")) return true;
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  return false;
}

QtMessageHandler PreviousHandler = nullptr;
// What the toolkit said while the guard was on: shown once it is off, unless the toolkit gave up.
QList<std::pair<QtMsgType, QString>>& HeldMessages() {
  static QList<std::pair<QtMsgType, QString>> messages;
  return messages;
}

void EndOnFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    HeldMessages().append({type, message});
    return;
  }
  NoDisplay();
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

std::optional<int> AnswerBeforeTheWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (Is(argv[i], "--help") || Is(argv[i], "-h")) {
      std::fputs(Help, stdout);
      return 0;
    }
    if (Is(argv[i], "--version")) {
      std::printf("%s %s\n", Program, SA_VERSION);
      return 0;
    }
  }
  if (!HasDisplay(argc, argv)) {
    NoDisplay();
    return 1;
  }
  return std::nullopt;
}

std::optional<int> RejectLeftArguments(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  std::fprintf(stderr, "%s: unknown argument '%s'; see %s --help\n", Program, argv[1], Program);
  return 2;
}

TNoDisplayGuard::TNoDisplayGuard() { PreviousHandler = qInstallMessageHandler(EndOnFatal); }

TNoDisplayGuard::~TNoDisplayGuard() {
  qInstallMessageHandler(PreviousHandler);
  for (const auto& [type, message] : HeldMessages()) {
    const QMessageLogContext context;
    qt_message_output(type, context, message);
  }
  HeldMessages().clear();
}

}  // namespace sa
