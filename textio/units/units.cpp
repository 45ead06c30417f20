// The console units, the unit table, connecting and closing file units.
#include "units/units.h"

#include <cstring>

#include "errors/run_time_error.h"
#include "textio_units.h"
#include "units/file_output.h"

namespace textio {
namespace {

// The console output side and the console input side; when the console
// is shared, both designations use the first.
Connection consoleUnits[2];
bool shared = false;

struct TableEntry {
    bool used = false;
    Connection connection;
};

TableEntry unitTable[MAX_NUMBERED_UNITS];

void makeConsole(Connection& console) {
    console = Connection{};
    std::memcpy(console.nameBytes, "CON", 3);
    console.nameLength = 3;
    console.recordMode = RecordMode::CARRIAGE_CONTROL_FIRST_CHAR;
}

ErrorNumber openErrorOf(platform::OpenFailure failure) {
    switch (failure) {
    case platform::OpenFailure::NOT_FOUND: return ErrorNumber::FILE_NOT_FOUND;
    case platform::OpenFailure::ACCESS_DENIED: return ErrorNumber::OPEN_ACCESS_DENIED;
    case platform::OpenFailure::ALREADY_EXISTS: return ErrorNumber::FILE_ALREADY_EXISTS;
    case platform::OpenFailure::TOO_MANY_OPEN: return ErrorNumber::TOO_MANY_OPEN_FILES;
    case platform::OpenFailure::INVALID:
    case platform::OpenFailure::NONE: break;
    }
    return ErrorNumber::CANNOT_OPEN;
}

TableEntry* entryOf(std::int32_t unit) {
    for (TableEntry& entry : unitTable)
        if (entry.used && entry.connection.unit == unit) return &entry;
    return nullptr;
}

// Opens what exists and creates what does not, trying read and write,
// then read only, then write only; the decision holds for all three
// attempts, so an existing file is never replaced.
platform::FileHandle openOrCreate(const char* path, bool& created) {
    created = !platform::nameExists(path);
    constexpr platform::Access ATTEMPTS[] = {platform::Access::READ_WRITE, platform::Access::READ_ONLY,
                                             platform::Access::WRITE_ONLY};
    platform::FileHandle file = -1;
    platform::OpenFailure failure = platform::OpenFailure::NONE;
    for (platform::Access attempt : ATTEMPTS) {
        failure = platform::openFile(path, created, attempt, file);
        if (failure == platform::OpenFailure::NONE) return file;
    }
    raiseRunTimeError(openErrorOf(failure));
}

void closeUnit(TableEntry& entry) {
    Connection& connection = entry.connection;
    setStatementUnderWay(StatementKind::STATEMENT_CLOSE, connection.name());
    flushOutput(connection);
    platform::closeFile(connection.output.file);
    entry.used = false;
}

}  // namespace

void setUpConsoleUnits() {
    shared = platform::isCharacterDevice(platform::StdStream::INPUT) &&
             platform::isCharacterDevice(platform::StdStream::OUTPUT);
    for (Connection& console : consoleUnits) makeConsole(console);
    for (TableEntry& entry : unitTable) entry.used = false;
}

bool isConsoleShared() { return shared; }

bool isValidUnit(std::int32_t unit, Direction direction) {
    if (unit >= UNIT_LOWEST && unit <= UNIT_HIGHEST) return true;
    return unit == (direction == Direction::OUTPUT ? UNIT_CONSOLE_OUT : UNIT_CONSOLE_IN);
}

Connection* findConnection(std::int32_t unit, Direction direction) {
    if (unit == UNIT_CONSOLE_OUT && direction == Direction::OUTPUT) return &consoleUnits[0];
    if (unit == UNIT_CONSOLE_IN && direction == Direction::INPUT) return &consoleUnits[shared ? 0 : 1];
    TableEntry* entry = entryOf(unit);
    return entry ? &entry->connection : nullptr;
}

std::string_view takeFileName(const char* name, std::int32_t length) {
    std::size_t n = 0;
    std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (limit > MAX_FILE_NAME) limit = MAX_FILE_NAME;
    while (n < limit && name[n] != '\0') ++n;
    std::string_view taken(name, n);
    while (!taken.empty() && taken.front() == ' ') taken.remove_prefix(1);
    while (!taken.empty() && taken.back() == ' ') taken.remove_suffix(1);
    return taken;
}

void connectFile(std::int32_t unit, std::string_view fileName) {
    char path[MAX_FILE_NAME + 1];
    fileName.copy(path, fileName.size());
    path[fileName.size()] = '\0';

    bool created = false;
    platform::FileHandle file = openOrCreate(path, created);

    TableEntry* free = nullptr;
    for (TableEntry& entry : unitTable)
        if (!entry.used) {
            free = &entry;
            break;
        }
    if (!free) {
        platform::closeFile(file);
        raiseRunTimeError(ErrorNumber::TOO_MANY_UNITS);
    }

    Connection& connection = free->connection;
    connection = Connection{};
    connection.unit = unit;
    fileName.copy(connection.nameBytes, fileName.size());
    connection.nameLength = fileName.size();
    connection.recordMode = RecordMode::CARRIAGE_CONTROL_PLAIN;
    connection.output.file = file;
    // A new file is empty: there is nothing to cut before its first record.
    connection.output.outputStarted = created;
    free->used = true;
}

void closeAllUnits() {
    for (TableEntry& entry : unitTable)
        if (entry.used) closeUnit(entry);
}

}  // namespace textio
