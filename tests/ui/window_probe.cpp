// Finds the real program's window on Windows (or under wine) by its title, for the test that
// starts the program:
//   window_probe wait TITLE   waits until a visible top-level window has that title, then prints
//                             its client area's place on the screen: x y width height
//   window_probe close TITLE  asks that window to close (WM_CLOSE), as its close button does
// Exit status 1 when there is no such window (after 60 s for wait), 2 on a wrong command line.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_probe wait|close TITLE\n");
    return 2;
  }
  const std::wstring title = Wide(argv[2]);
  if (std::strcmp(argv[1], "wait") == 0) {
    // A bound for a program that never shows its window, not a measure of how long it takes.
    const ULONGLONG deadline = GetTickCount64() + 60000;
    HWND window = nullptr;
    while ((window = FindVisible(title)) == nullptr && GetTickCount64() < deadline) Sleep(50);
    if (window == nullptr) return 1;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    return 0;
  }
  if (std::strcmp(argv[1], "close") == 0) {
    HWND window = FindVisible(title);
    if (window == nullptr) return 1;
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: window_probe wait|close TITLE\n");
  return 2;
}
