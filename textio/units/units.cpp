// The unit table, the console units, connecting and closing file units.
#include "units/units.h"

#include <cstring>

#include "lifetime/lifetime.h"
#include "output/record_output.h"
#include "textio.h"

namespace textio {

bool consoleShared = false;

namespace {

struct TableEntry {
    bool used = false;
    Connection connection;
};

TableEntry unitTable[MAX_NUMBERED_UNITS];

Connection consoleOutput;
Connection consoleInput;

void nameConsole(Connection& console) {
    std::memcpy(console.nameBytes, "CON", 3);
    console.nameLength = 3;
    console.recordMode = CARRIAGE_CONTROL_FIRST_CHAR;
}

// The name as given, up to a NUL, at most MAX_FILE_NAME bytes, without
// blanks at either end.
std::string_view takeName(const char* name, std::int32_t length) {
    std::size_t n = 0;
    std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (limit > MAX_FILE_NAME) limit = MAX_FILE_NAME;
    while (n < limit && name[n] != '\0') ++n;
    std::string_view taken(name, n);
    while (!taken.empty() && taken.front() == ' ') taken.remove_prefix(1);
    while (!taken.empty() && taken.back() == ' ') taken.remove_suffix(1);
    return taken;
}

int openErrorOf(os::OpenFailure failure) {
    switch (failure) {
    case os::OpenFailure::NotFound: return 6416;
    case os::OpenFailure::AccessDenied: return 6414;
    case os::OpenFailure::AlreadyExists: return 6415;
    case os::OpenFailure::TooManyOpen: return 6417;
    case os::OpenFailure::Invalid:
    case os::OpenFailure::None: break;
    }
    return 6412;
}

TableEntry* entryOf(std::int32_t unit) {
    for (TableEntry& entry : unitTable)
        if (entry.used && entry.connection.unit == unit) return &entry;
    return nullptr;
}

}  // namespace

void setUpConsoleUnits() {
    consoleShared = os::isCharacterDevice(os::StdStream::Input) && os::isCharacterDevice(os::StdStream::Output);
    nameConsole(consoleOutput);
    nameConsole(consoleInput);
}

bool isValidUnit(std::int32_t unit, Direction direction) {
    if (unit >= -32767 && unit <= 32767) return true;
    return unit == (direction == Direction::Output ? UNIT_CONSOLE_OUT : UNIT_CONSOLE_IN);
}

Connection* findConnection(std::int32_t unit, Direction direction) {
    if (unit == UNIT_CONSOLE_OUT && direction == Direction::Output) return &consoleOutput;
    if (unit == UNIT_CONSOLE_IN && direction == Direction::Input) return &consoleInput;
    TableEntry* entry = entryOf(unit);
    return entry ? &entry->connection : nullptr;
}

void closeUnit(std::int32_t unit) {
    TableEntry* entry = entryOf(unit);
    if (!entry) return;
    Connection& connection = entry->connection;
    if (connection.outputStarted) flushOutput(connection);
    os::closeFile(connection.file);
    entry->used = false;
}

void closeAllUnits() {
    for (TableEntry& entry : unitTable)
        if (entry.used) closeUnit(entry.connection.unit);
}

}  // namespace textio

int openUnit(std::int32_t unit, const char* name, std::int32_t length) {
    using namespace textio;
    std::string_view fileName = takeName(name, length);
    char path[MAX_FILE_NAME + 1];
    fileName.copy(path, fileName.size());
    path[fileName.size()] = '\0';
    setStatementUnderWay(STATEMENT_OPEN, fileName);

    // Open what exists, create what does not; the decision holds for all
    // three attempts, so an existing file is never replaced.
    bool createNew = !os::nameExists(path);
    constexpr os::Access ATTEMPTS[] = {os::Access::ReadWrite, os::Access::ReadOnly, os::Access::WriteOnly};
    os::FileHandle file = -1;
    os::OpenFailure failure = os::OpenFailure::None;
    os::Access access = os::Access::ReadWrite;
    for (os::Access attempt : ATTEMPTS) {
        failure = os::openFile(path, createNew, attempt, file);
        if (failure == os::OpenFailure::None) {
            access = attempt;
            break;
        }
    }
    if (failure != os::OpenFailure::None) raiseRunTimeError(openErrorOf(failure), STATEMENT_OPEN, fileName);

    TableEntry* free = nullptr;
    for (TableEntry& entry : unitTable)
        if (!entry.used) {
            free = &entry;
            break;
        }
    if (!free) {
        os::closeFile(file);
        raiseRunTimeError(6418, STATEMENT_OPEN, fileName);
    }

    Connection& connection = free->connection;
    connection = Connection{};
    connection.isFile = true;
    connection.unit = unit;
    fileName.copy(connection.nameBytes, fileName.size());
    connection.nameLength = fileName.size();
    connection.recordMode = CARRIAGE_CONTROL_PLAIN;
    connection.file = file;
    connection.access = access;
    connection.created = createNew;
    connection.outputStarted = createNew;
    free->used = true;
    setStatementUnderWay(STATEMENT_NONE, {});
    return 0;
}
