#include "CommandLine.h"

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <string>

#include "FormDesign.h"
#include "ParentConsole.h"

namespace sa {
namespace {

constexpr const char* Program = "spatial-averaging";

// The help, with the grid's size and the tick as the design has them.
std::string Help() {
  const std::string cells = std::to_string(design::GridCells);
  const std::string tick = design::TickMilliseconds == 1
                               ? std::string("millisecond")
                               : std::to_string(design::TickMilliseconds) + " milliseconds";
  return "Usage: spatial-averaging [--help] [--version] [Qt options]\n"
         "\n"
         "Shows spatial averaging (discrete diffusion) at work: a " +
         cells + " x " + cells +
         " grid of cells, each\n"
         "starting at +1 or -1 at random, becomes the mean of itself and its four neighbours "
         "every\n" +
         tick +
         ", in grey levels with the largest value in green, beside a chart of it.\n"
         "\n"
         "  --help      print this help and exit\n"
         "  --version   print the version and exit\n"
         "\n"
         "Qt's own options (-platform, -style, -reverse, ...) and its environment\n"
         "(QT_QPA_PLATFORM, QT_SCALE_FACTOR) work as in every Qt program.\n";
}

struct TQtOption {
  const char* Name;
  bool TakesValue;
};

// The options Qt's applications document (QGuiApplication, QApplication, and X11's -display
// and -geometry), each written with one dash or two. Qt takes them out of the arguments itself.
constexpr TQtOption QtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},       {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"reverse", false},           {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},
    {"stylesheet", true},   {"widgetcount", false},
};
// Those documented with their value after "=": -style=Fusion, -qmljsdebugger=port:1234.
constexpr const char* QtOptionsWithEquals[] = {"style", "stylesheet", "qmljsdebugger"};

bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

// The argument without its one or two leading dashes, or nothing when it has none.
const char* OptionName(const char* argument) {
  if (argument[0] != '-' || argument[1] == '\0') return nullptr;
  return argument + (argument[1] == '-' ? 2 : 1);
}

enum class TQtArgument { None, Alone, WithValue };

TQtArgument ReadQtOption(const char* argument) {
  const char* name = OptionName(argument);
  if (name == nullptr) return TQtArgument::None;
  for (const auto& option : QtOptions)
    if (Is(name, option.Name))
      return option.TakesValue ? TQtArgument::WithValue : TQtArgument::Alone;
  for (const char* option : QtOptionsWithEquals) {
    const auto length = std::strlen(option);
    if (std::strncmp(name, option, length) == 0 && name[length] == '=') return TQtArgument::Alone;
  }
  return TQtArgument::None;
}

int UsageError(const std::string& error) {
  WriteErrorLine(std::string(Program) + ": " + error + "; see " + Program + " --help");
  return 2;
}

// A full disk or a closed pipe is an error, said where standard error goes and never in a box:
// where the text itself would reach no one, it is shown in one instead.
int Print(const std::string& text) {
  if (WriteText(text)) return 0;
  WriteErrorLine(std::string(Program) + ": write error: " + std::strerror(errno), TUnseen::Nowhere);
  return 1;
}

// Whether the toolkit will be told where to show its windows. Windows and macOS always have one.
#if defined(_WIN32) || defined(__APPLE__)
bool HasDisplay(int, char**) { return true; }
#else
bool HasDisplay(int argc, char** argv) {
  if (QtOptionValue(argc, argv, "platform")) return true;
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  return false;
}
#endif

}  // namespace

std::optional<std::string> QtOptionValue(int argc, char** argv, const char* name) {
  std::optional<std::string> value;
  for (int i = 1; i < argc; ++i) {
    const auto kind = ReadQtOption(argv[i]);
    if (kind == TQtArgument::WithValue && i + 1 < argc) {
      if (Is(OptionName(argv[i]), name)) value = argv[i + 1];
      ++i;
    }
  }
  return value;
}

std::optional<int> AnswerBeforeTheWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (Is(argv[i], "--help") || Is(argv[i], "-h")) return Print(Help());
    if (Is(argv[i], "--version")) {
      return Print(std::string(Program) + " " + SA_VERSION + "\n");
    }
    switch (ReadQtOption(argv[i])) {
      case TQtArgument::Alone:
        break;
      case TQtArgument::WithValue:
        if (++i == argc)
          return UsageError("option '" + std::string(argv[i - 1]) + "' needs a value");
        break;
      case TQtArgument::None:
        return UsageError("unknown argument '" + std::string(argv[i]) + "'");
    }
  }
  if (!HasDisplay(argc, argv)) {
    WriteErrorLine(std::string(Program) +
                   ": no display to show the window on: set DISPLAY (X11) or WAYLAND_DISPLAY, or "
                   "QT_QPA_PLATFORM");
    return 1;
  }
  return std::nullopt;
}

}  // namespace sa
