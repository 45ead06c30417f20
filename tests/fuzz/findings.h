// What the fuzz targets share: how a finding is told, and the error
// number of a report.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// A finding: says what differed, bytes outside printable ASCII written
// as \xNN, then stops the run for the fuzzer.
[[noreturn]] inline void finding(const std::string& what) {
    std::string shown;
    for (unsigned char c : what) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c < 0x20 || c >= 0x7f ? "\\x%02x" : "%c", c);
        shown += escaped;
    }
    std::fprintf(stderr, "finding: %s\n", shown.c_str());
    std::abort();
}

// The number of the F report in standard error, or 0.
inline int reportedError(const std::string& report) {
    std::size_t found = report.find("run-time error F");
    return found == std::string::npos ? 0 : std::atoi(report.c_str() + found + 16);
}

}  // namespace fuzz
