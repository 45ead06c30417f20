// Units: the console units and the table of numbered units connected to
// files.
#pragma once

#include <cstdint>
#include <string_view>

#include "units/connection.h"

namespace textio {

constexpr int MAX_NUMBERED_UNITS = 61;

enum class Direction { OUTPUT, INPUT };

// Makes the console units from what standard input and output are: one
// shared console unit when both are character devices, else a console
// input unit and a console output unit. No numbered unit is connected.
void setUpConsoleUnits();

// Whether input and output statements on the console share one unit.
bool isConsoleShared();

// Whether a statement in that direction may name the unit.
bool isValidUnit(std::int32_t unit, Direction direction);

// The connection a statement uses: the console side for the console
// designations, else the unit table's entry; null for an unconnected unit.
Connection* findConnection(std::int32_t unit, Direction direction);

// The file name an open statement gives: up to a NUL, at most
// MAX_FILE_NAME bytes, without blanks at either end. A view into `name`.
std::string_view takeFileName(const char* name, std::int32_t length);

// Connects a numbered unit to the file named as takeFileName gives it,
// opened if it exists and created empty if it does not. Raises the OPEN
// errors.
void connectFile(std::int32_t unit, std::string_view fileName);

// Writes what waits in each connected file unit's block and closes it, in
// table order. Raises the CLOSE errors.
void closeAllUnits();

}  // namespace textio
