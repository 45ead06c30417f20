// The console and the unit table: connecting and closing file units.
#include "units/units.h"

#include "errors/run_time_error.h"
#include "textio_units.h"

namespace textio {
namespace {

Console theConsole;
std::optional<FileUnit> unitTable[MAX_NUMBERED_UNITS];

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

FileUnit* fileOf(std::int32_t unit) {
    for (std::optional<FileUnit>& entry : unitTable)
        if (entry && entry->unit == unit) return &*entry;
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

}  // namespace

void setUpUnits() {
    theConsole.setUp();
    for (std::optional<FileUnit>& entry : unitTable) entry.reset();
}

Console& console() { return theConsole; }

bool isOutputUnit(std::int32_t unit) {
    return unit == UNIT_CONSOLE_OUT || (unit >= UNIT_LOWEST && unit <= UNIT_HIGHEST);
}

std::optional<Connection> findOutputConnection(std::int32_t unit) {
    if (unit == UNIT_CONSOLE_OUT) return Connection(theConsole);
    if (FileUnit* file = fileOf(unit)) return Connection(*file);
    return std::nullopt;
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
    platform::FileHandle handle = openOrCreate(path, created);

    std::optional<FileUnit>* free = nullptr;
    for (std::optional<FileUnit>& entry : unitTable)
        if (!entry) {
            free = &entry;
            break;
        }
    if (!free) {
        platform::closeFile(handle);
        raiseRunTimeError(ErrorNumber::TOO_MANY_UNITS);
    }

    FileUnit& file = free->emplace();
    file.unit = unit;
    fileName.copy(file.nameBytes, fileName.size());
    file.nameLength = fileName.size();
    file.file = handle;
    // A new file is empty: there is nothing to cut before its first record.
    file.outputStarted = created;
}

FileUnit* firstConnectedFile() {
    for (std::optional<FileUnit>& entry : unitTable)
        if (entry) return &*entry;
    return nullptr;
}

void closeFileUnit(FileUnit& file) {
    flushOutput(file);
    platform::closeFile(file.file);
    for (std::optional<FileUnit>& entry : unitTable)
        if (entry && &*entry == &file) entry.reset();
}

}  // namespace textio
