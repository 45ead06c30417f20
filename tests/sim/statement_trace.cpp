// Each statement the program begins is noted, so that a test knows which
// statement an allocation failure interrupts, independently of the
// library. The program's calls of the statement interface reach these
// wrappers by the linker's symbol wrapping (see CMakeLists.txt), and each
// goes on to the library's own function unchanged.
#include <cstdint>
#include <string>

#include "sim.h"
#include "textio.h"

// The library's own functions, under the names the wrapping gives them.
int realOpenUnit(std::int32_t unit, const char* name, std::int32_t length) asm("__real__Z8openUnitiPKci");
void realBeginWrite(std::int32_t unit) asm("__real__Z10beginWritei");
void realBeginFormattedWrite(std::int32_t unit, const char* format,
                             std::int32_t length) asm("__real__Z10beginWriteiPKci");
void realEndWrite() asm("__real__Z8endWritev");
void realBeginRead(std::int32_t unit) asm("__real__Z9beginReadi");
void realEndRead() asm("__real__Z7endReadv");

int wrapOpenUnit(std::int32_t unit, const char* name, std::int32_t length) asm("__wrap__Z8openUnitiPKci");
void wrapBeginWrite(std::int32_t unit) asm("__wrap__Z10beginWritei");
void wrapBeginFormattedWrite(std::int32_t unit, const char* format,
                             std::int32_t length) asm("__wrap__Z10beginWriteiPKci");
void wrapEndWrite() asm("__wrap__Z8endWritev");
void wrapBeginRead(std::int32_t unit) asm("__wrap__Z9beginReadi");
void wrapEndRead() asm("__wrap__Z7endReadv");

namespace {

// The unit the program connected, and its file's name. The programs
// connect one unit; noting it must not allocate, or the trace would
// shift the allocations the tests count (the names fit in a string's
// own storage).
std::int32_t openedUnit = 0;
std::string openedName;

std::string unitName(std::int32_t unit) {
    if (unit == UNIT_CONSOLE_OUT || unit == UNIT_CONSOLE_IN) return "CON";
    return unit == openedUnit ? openedName : std::string();
}

}  // namespace

int wrapOpenUnit(std::int32_t unit, const char* name, std::int32_t length) {
    openedUnit = unit;
    openedName.assign(name, static_cast<std::size_t>(length));
    sim::statementBegins("OPEN", openedName);
    int result = realOpenUnit(unit, name, length);
    sim::statementEnds();
    return result;
}

void wrapBeginWrite(std::int32_t unit) {
    sim::statementBegins("WRITE", unitName(unit));
    realBeginWrite(unit);
}

void wrapBeginFormattedWrite(std::int32_t unit, const char* format, std::int32_t length) {
    sim::statementBegins("WRITE", unitName(unit));
    realBeginFormattedWrite(unit, format, length);
}

void wrapEndWrite() {
    realEndWrite();
    sim::statementEnds();
}

void wrapBeginRead(std::int32_t unit) {
    sim::statementBegins("READ", unitName(unit));
    realBeginRead(unit);
}

void wrapEndRead() {
    realEndRead();
    sim::statementEnds();
}
