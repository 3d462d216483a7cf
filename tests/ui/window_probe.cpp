// Finds the real program's windows on Windows (or under wine) by their title, and starts the
// program as Explorer does, for the tests that start the program:
//   window_probe wait TITLE        waits until a visible top-level window has that title, then
//                                  prints its client area's place on the screen: x y width height
//   window_probe count-area TITLE  the same, then prints where on the screen the step count is
//                                  drawn, as ImageMagick's WIDTHxHEIGHT+X+Y
//   window_probe text TITLE        the same, then prints the texts in that window, one a line
//   window_probe close TITLE       asks that window to close (WM_CLOSE), as its close button does
//   window_probe start PROGRAM [ARGUMENT]...
//                                  starts the program with no console and no standard input,
//                                  output or error, waits for it to end and prints its exit status
// Exit status 1 when there is no such window (after 60 s for the waits) or the program does not
// start, 2 on a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FormDesign.h"

namespace {

HWND FindVisible(const std::wstring& title) {
  HWND window = FindWindowW(nullptr, title.c_str());
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  if (length > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  if (length > 1)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

HWND WaitFor(const std::wstring& title) {
  // A bound for a program that never shows its window, not a measure of how long it takes.
  const ULONGLONG deadline = GetTickCount64() + 60000;
  HWND window = nullptr;
  while ((window = FindVisible(title)) == nullptr && GetTickCount64() < deadline) Sleep(50);
  return window;
}

POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return origin;
}

BOOL CALLBACK PrintText(HWND child, LPARAM) {
  wchar_t text[1024];
  if (GetWindowTextW(child, text, 1024) > 0) std::printf("%s\n", Utf8(text).c_str());
  return TRUE;
}

// The command line of a program and its arguments, each quoted (none holds a quote).
std::wstring CommandLine(int argc, char** argv) {
  std::wstring line;
  for (int i = 0; i < argc; ++i) line += (i > 0 ? L" \"" : L"\"") + Wide(argv[i]) + L"\"";
  return line;
}

int Start(int argc, char** argv) {
  // Without a console of its own, a program started from here finds none to attach to.
  FreeConsole();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process{};
  std::wstring line = CommandLine(argc, argv);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "window_probe: cannot start %s\n", argv[0]);
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%lu\n", status);
  return 0;
}

// Said, so that the emulator does not take the failure for a start that failed.
int NoWindow(const char* title) {
  std::fprintf(stderr, "window_probe: no visible window \"%s\"\n", title);
  return 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_probe wait|count-area|text|close TITLE\n"
               "       window_probe start PROGRAM [ARGUMENT]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "start") == 0) return Start(argc - 2, argv + 2);
  if (argc != 3) return Usage();
  const std::wstring title = Wide(argv[2]);
  const std::string command = argv[1];
  if (command == "close") {
    HWND window = FindVisible(title);
    if (window == nullptr) return NoWindow(argv[2]);
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command != "wait" && command != "count-area" && command != "text") return Usage();
  HWND window = WaitFor(title);
  if (window == nullptr) return NoWindow(argv[2]);
  const POINT origin = ClientOrigin(window);
  if (command == "wait") {
    RECT client{};
    GetClientRect(window, &client);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  } else if (command == "count-area") {
    // From the column of the buttons, as far left as a long count reaches, to a little beyond
    // the label's right edge, to which the count is aligned; a little above and below it.
    namespace design = sa::design;
    constexpr int Margin = 4;
    constexpr int Left = design::B_setup.Left;
    constexpr int Right = design::lbl_Steps.Right() + Margin;
    constexpr int Top = design::lbl_Steps.Top - Margin;
    constexpr int Bottom = design::lbl_Steps.Bottom() + Margin;
    // Nothing else that changes lies in the area: the picture left of it, the caption right.
    static_assert(Left > design::ZeichenPanel.Right() && Right < design::lbl_timesteps.Left);
    std::printf("%dx%d+%ld+%ld\n", Right - Left, Bottom - Top, origin.x + Left, origin.y + Top);
  } else {
    EnumChildWindows(window, PrintText, 0);
  }
  return 0;
}
