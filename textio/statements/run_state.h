// Everything one run of a program holds, in one object that the
// statements own: the console, the unit table, what a report needs of the
// run (how to end it, and where to ask for the statement under way), the
// open, input and output statements under way, the statement of the
// latest call and the unit being closed, which together are the
// statement under way a report names, and the statement trace. The
// start of a run sets it up as a whole, so that nothing of an earlier run
// (in-process, one after another) reaches the next; the layers below are
// handed the parts they work on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "errors/run_time_error.h"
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
    std::string format;  // its text, compiled as endWrite walks it
    OutputItems items;
};

// The open statement under way, while it connects its unit to the file
// (after the close of what the unit was connected to, if anything).
struct OpenStatement {
    bool begun = false;
    std::string_view fileName;  // as trimmed, the name the unit takes
};

struct RunState {
    Console console;
    UnitTable units;
    ReportState report;
    OpenStatement open;
    ReadStatement read;
    WriteStatement write;
    // The statement of the latest statement call (OPEN, READ or WRITE).
    StatementKind call = StatementKind::STATEMENT_NONE;
    // The unit being closed, at the end of the run or before it is
    // connected anew.
    const FileUnit* closing = nullptr;
    // Installed by an in-process test for the whole process: a new run
    // keeps it.
    StatementTracer tracer;
};

// The run of this process.
RunState& runState();

}  // namespace textio
