#include "support/windows_console.h"

#include <cstring>

namespace support {

// Where the platforms truly differ, at a terminal. A Windows console
// takes Enter as CR and ends input with Ctrl+Z and Enter; it echoes each
// typed line itself, with CR LF, and its renderer under the runner wraps
// every write in cursor-hiding sequences. The program's own bytes are
// the same on both platforms once those are taken out.
std::string typedForWindowsConsole(const std::string& typed) {
    std::string keys;
    for (char c : typed) {
        if (c == '\n') keys += '\r';
        else if (c == '\x04') keys += "\x1a\r";
        else keys += c;
    }
    return keys;
}

std::string withoutConsoleRendering(std::string shown, const std::string& typed) {
    for (const char* sequence : {"\x1b[?25l", "\x1b[?25h"})
        for (std::size_t at; (at = shown.find(sequence)) != std::string::npos;) shown.erase(at, std::strlen(sequence));
    std::size_t from = 0;
    std::size_t start = 0;
    while (start < typed.size()) {
        std::size_t end = typed.find_first_of("\n\x04", start);
        if (end == std::string::npos) break;
        std::string line = typed.substr(start, end - start);
        std::erase(line, '\0');  // a typed NUL shows nothing
        std::string echo = (typed[end] == '\x04' ? line + "^Z" : line) + "\r\n";
        std::size_t at = shown.find(echo, from);
        if (at != std::string::npos) {
            shown.erase(at, echo.size());
            from = at;
        }
        start = end + 1;
    }
    return shown;
}

}  // namespace support
