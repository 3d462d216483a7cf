#include "ParentConsole.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace sa {
namespace {

// Where the program's text and its errors go; none where they would reach no one.
std::FILE* Output = stdout;
std::FILE* Errors = stderr;

#ifdef _WIN32
bool Kept(DWORD handle) {
  const HANDLE kept = GetStdHandle(handle);
  return kept != nullptr && kept != INVALID_HANDLE_VALUE;
}

// The stream, which had no handle when the program started, onto the console: reopened where
// the C runtime can, as Windows' does; wine's refuses to reopen a stream without a file
// descriptor, and there a stream of its own takes its place for the program's text and errors.
std::FILE* OntoConsole(std::FILE* stream) {
  if (std::freopen("CONOUT$", "w", stream) != nullptr) return stream;
  return std::fopen("CONOUT$", "w");
}

// The text in the active code page, which the arguments it quotes came in.
std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  if (length > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  return wide;
}

void ShowBox(const std::string& text, UINT icon) {
  MessageBoxW(nullptr, Wide(text).c_str(), L"Spatial Averaging", MB_OK | icon);
}
#endif

}  // namespace

void UseParentConsole() {
#ifdef _WIN32
  const bool outputKept = Kept(STD_OUTPUT_HANDLE);
  const bool errorKept = Kept(STD_ERROR_HANDLE);
  if (outputKept && errorKept) return;
  const bool attached = AttachConsole(ATTACH_PARENT_PROCESS);
  if (!outputKept) Output = attached ? OntoConsole(stdout) : nullptr;
  if (!errorKept) Errors = attached ? OntoConsole(stderr) : nullptr;
#endif
}

bool WriteText(const std::string& text) {
#ifdef _WIN32
  if (Output == nullptr) {
    ShowBox(text, MB_ICONINFORMATION);
    return true;
  }
#endif
  std::fputs(text.c_str(), Output);
  return std::fflush(Output) == 0 && !std::ferror(Output);
}

void WriteErrorLine(const std::string& line, [[maybe_unused]] TUnseen unseen) {
  if (Errors != nullptr) {
    std::fprintf(Errors, "%s\n", line.c_str());
    std::fflush(Errors);
  }
#ifdef _WIN32
  if (Errors == nullptr && unseen == TUnseen::InABox) ShowBox(line, MB_ICONERROR);
#endif
}

}  // namespace sa
