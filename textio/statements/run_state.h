// Everything one run of a program holds, in one object that the
// statements own: the console, the unit table, what a report needs of the
// run (how to end it, and the statement under way with its heading), the
// input and output statements under way, and the statement trace. The
// start of a run sets it up as a whole, so that nothing of an earlier run
// (in-process, one after another) reaches the next; the layers below are
// handed the parts they work on.
#pragma once

#include <cstdint>

#include "errors/run_time_error.h"
#include "format/compiled_format.h"
#include "output/output_items.h"
#include "reading/read_statement.h"
#include "statements/statement_trace.h"
#include "units/console.h"
#include "units/units.h"

namespace textio {

// The output statement under way; one at a time.
struct WriteStatement {
    bool begun = false;  // between beginWrite and endWrite
    std::int32_t unit = 0;
    bool formatted = false;
    CompiledFormat format;  // compiled when the statement begins
    OutputItems items;
};

struct RunState {
    Console console;
    UnitTable units;
    ReportState report;
    ReadStatement read;
    WriteStatement write;
    // Installed by an in-process test for the whole process: a new run
    // keeps it.
    StatementTracer tracer;
};

// The run of this process.
RunState& runState();

}  // namespace textio
