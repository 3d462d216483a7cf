#include "ParentConsole.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#endif

namespace sa {

void UseParentConsole() {
#ifdef _WIN32
  const bool outputKept = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
  const bool errorKept = GetStdHandle(STD_ERROR_HANDLE) != nullptr;
  if (outputKept && errorKept) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!outputKept) std::freopen("CONOUT$", "w", stdout);
  if (!errorKept) std::freopen("CONOUT$", "w", stderr);
#endif
}

}  // namespace sa
