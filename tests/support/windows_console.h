// Where the platforms truly differ, at a terminal: a Windows console
// under the runner reads keys itself and renders its own echo.
#pragma once

#include <string>

namespace support {

// The keys that type `typed` (lines ending in LF, Ctrl+D for the end of
// input) at a Windows console: Enter is CR, the end is Ctrl+Z and Enter.
std::string typedForWindowsConsole(const std::string& typed);

// What the console showed, without its own echo of the typed lines and
// the cursor sequences of its renderer: the program's own bytes.
std::string withoutConsoleRendering(std::string shown, const std::string& typed);

}  // namespace support
