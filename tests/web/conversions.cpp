// The floating-point conversions the library makes, one per line of
// standard input, each result a line of standard output:
//   f HEX   the single-precision value of those bits, widened to double,
//           in scientific form with 120 digits after the point (what F
//           editing starts from): the text
//   t TEXT  TEXT into a double (what the reader does):
//           "ok", "range" or "invalid", the count of characters taken and
//           the double's bits, which start as 7ff4000000000001 and are
//           left so unless a value is stored
// The conversions are the library's own (textio/common/conversions.h):
// built for this machine, the standard library's; built for WebAssembly,
// those made from musl where emscripten's libc++ lacks them. The two must
// agree byte for byte.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/conversions.h"

int main() {
    std::string line;
    std::string out;
    char text[200];
    int c;
    for (;;) {
        line.clear();
        while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
        if (line.empty() && c == EOF) break;
        if (line.size() > 2 && line[0] == 'f') {
            auto bits = static_cast<std::uint32_t>(std::strtoul(line.c_str() + 2, nullptr, 16));
            double value = textio::bitCast<float>(bits);
            auto result = textio::toScientificChars(text, text + sizeof text, value, 120);
            if (result.ec != std::errc{}) out += "error";
            else out.append(text, result.ptr);
        } else if (line.size() > 2 && line[0] == 't') {
            const char* first = line.data() + 2;
            double value = textio::bitCast<double>(std::uint64_t{0x7ff4000000000001});
            auto result = textio::fromDecimalChars(first, line.data() + line.size(), value);
            const char* ec = result.ec == std::errc{}                      ? "ok"
                             : result.ec == std::errc::result_out_of_range ? "range"
                                                                           : "invalid";
            std::snprintf(text, sizeof text, "%s %ld %016llx", ec, static_cast<long>(result.ptr - first),
                          static_cast<unsigned long long>(textio::bitCast<std::uint64_t>(value)));
            out += text;
        } else {
            out += "?";
        }
        out += '\n';
        if (out.size() > 65536) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
        if (c == EOF) break;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
