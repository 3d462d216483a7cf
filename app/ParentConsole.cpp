#include "ParentConsole.h"

#include <cstdio>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace sa {
namespace {

#ifdef _WIN32
// Whether standard error reaches a console, a file or a pipe.
bool ErrorIsSeen = true;

bool Kept(DWORD handle) {
  const HANDLE kept = GetStdHandle(handle);
  return kept != nullptr && kept != INVALID_HANDLE_VALUE;
}

// The line in the active code page, which the arguments it quotes came in.
std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  if (length > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  return wide;
}
#endif

}  // namespace

void UseParentConsole() {
#ifdef _WIN32
  const bool outputKept = Kept(STD_OUTPUT_HANDLE);
  const bool errorKept = Kept(STD_ERROR_HANDLE);
  if (outputKept && errorKept) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
    ErrorIsSeen = errorKept;
    return;
  }
  if (!outputKept) std::freopen("CONOUT$", "w", stdout);
  if (!errorKept) std::freopen("CONOUT$", "w", stderr);
#endif
}

void WriteErrorLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
#ifdef _WIN32
  if (!ErrorIsSeen)
    MessageBoxW(nullptr, Wide(line).c_str(), L"Spatial Averaging", MB_OK | MB_ICONERROR);
#endif
}

}  // namespace sa
