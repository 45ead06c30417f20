// Units: which unit numbers name what, and the table of numbered units
// connected to files. The console and the table are part of the run's
// state, which the statements own and hand in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "units/connection.h"

namespace textio {

constexpr int MAX_NUMBERED_UNITS = 61;

// Whether an output statement may name the unit.
bool isOutputUnit(std::int32_t unit);

// The file name an open statement gives: up to a NUL, at most
// MAX_FILE_NAME bytes, without blanks at either end. A view into `name`.
std::string_view takeFileName(const char* name, std::int32_t length);

// The numbered units connected to files, each in an entry of its own: a
// new connection takes the first free entry, and the end of the run
// closes them in table order.
class UnitTable {
public:
    // The file unit the numbered unit is connected to; null when it is not.
    FileUnit* fileOf(std::int32_t unit);

    // Connects a numbered unit that is not connected to the file named as
    // takeFileName gives it, opened if it exists and created empty if it
    // does not. A file that another unit holds, whatever name reached it,
    // is refused as access denied: two connections would write their
    // blocks over each other. Raises the OPEN errors.
    void connectFile(std::int32_t unit, std::string_view fileName);

    // The first connected file unit in table order; null when none is.
    FileUnit* firstConnected();

    // Writes what waits in the unit's block and closes it; the unit is no
    // longer connected. Raises the write errors.
    void close(FileUnit& file);

private:
    std::optional<FileUnit> entries_[MAX_NUMBERED_UNITS];

    bool heldByAUnit(platform::FileHandle opened);
};

// The connection an output statement on the unit writes to: the console
// for the console's designation, else the unit table's entry; none for an
// unconnected unit.
std::optional<Connection> findOutputConnection(Console& console, UnitTable& units, std::int32_t unit);

}  // namespace textio
