#pragma once

namespace sa {

// A Windows program with a window has no console of its own: started from a console, it writes
// --help, --version and its errors there. Elsewhere, and where the output is redirected, this
// changes nothing.
void UseParentConsole();

}  // namespace sa
