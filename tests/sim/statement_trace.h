// Included before a program's own source: each statement the program
// begins is noted, so that a test knows which statement an allocation
// failure interrupts. The library is called exactly as before.
#pragma once

#include <string>

#include "sim.h"
#include "textio.h"

namespace sim {

inline std::string unitName(std::int32_t unit, const char* file) {
    return unit == UNIT_CONSOLE_OUT || unit == UNIT_CONSOLE_IN ? std::string("CON") : std::string(file);
}

inline int openUnitTraced(std::int32_t unit, const char* name, std::int32_t length) {
    statementBegins("OPEN", std::string(name, static_cast<std::size_t>(length)));
    int result = ::openUnit(unit, name, length);
    statementEnds();
    return result;
}

}  // namespace sim

// The file the program connects to unit 10.
#ifndef SIM_FILE_NAME
#error "SIM_FILE_NAME names the program's file"
#endif

#define openUnit(unit, name, length) sim::openUnitTraced(unit, name, length)
#define beginWrite(unit, ...) \
    (sim::statementBegins("WRITE", sim::unitName(unit, SIM_FILE_NAME)), ::beginWrite(unit __VA_OPT__(, ) __VA_ARGS__))
#define endWrite() (::endWrite(), sim::statementEnds())
#define beginRead(unit) (sim::statementBegins("READ", sim::unitName(unit, SIM_FILE_NAME)), ::beginRead(unit))
#define endRead() (::endRead(), sim::statementEnds())
