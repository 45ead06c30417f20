// A seam for the in-process tests: each statement the program begins is
// reported with the unit and file name as the program passed them, before
// the library does anything of it, and its end after the library is done
// with it. The programs install no tracer, and then nothing is called.
#pragma once

#include <cstdint>

namespace textio {

enum class TracedStatement { OPEN, WRITE, READ };

struct StatementTracer {
    // `name` and `length` as openUnit takes them; null and 0 for the others.
    void (*begins)(TracedStatement statement, std::int32_t unit, const char* name, std::int32_t length) = nullptr;
    void (*ends)() = nullptr;
};

// Installs the tracer; a default-made one removes it.
void traceStatements(StatementTracer tracer);

// What the statements call at their begin and end.
void noteStatementBegins(TracedStatement statement, std::int32_t unit, const char* name = nullptr,
                         std::int32_t length = 0);
void noteStatementEnds();

}  // namespace textio
