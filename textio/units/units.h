// Units: the console, whose two units are set up with it, and the table of
// numbered units connected to files.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "units/connection.h"

namespace textio {

constexpr int MAX_NUMBERED_UNITS = 61;

// Sets the console up from what standard input and output are; no
// numbered unit is connected.
void setUpUnits();

// The console, which both console units designate.
Console& console();

// Whether an output statement may name the unit.
bool isOutputUnit(std::int32_t unit);

// The connection an output statement on the unit writes to: the console
// for the console's designation, else the unit table's entry; none for an
// unconnected unit.
std::optional<Connection> findOutputConnection(std::int32_t unit);

// The file name an open statement gives: up to a NUL, at most
// MAX_FILE_NAME bytes, without blanks at either end. A view into `name`.
std::string_view takeFileName(const char* name, std::int32_t length);

// Connects a numbered unit to the file named as takeFileName gives it,
// opened if it exists and created empty if it does not. Raises the OPEN
// errors.
void connectFile(std::int32_t unit, std::string_view fileName);

// The first connected file unit in table order; null when none is.
FileUnit* firstConnectedFile();

// Writes what waits in the unit's block and closes it; the unit is no
// longer connected. Raises the write errors.
void closeFileUnit(FileUnit& file);

}  // namespace textio
