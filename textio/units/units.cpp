// The unit table: connecting and closing file units.
#include "units/units.h"

#include "errors/run_time_error.h"
#include "textio_units.h"

namespace textio {
namespace {

ErrorNumber openErrorOf(platform::OpenFailure failure) {
    switch (failure) {
    case platform::OpenFailure::NOT_FOUND: return ErrorNumber::FILE_NOT_FOUND;
    case platform::OpenFailure::ACCESS_DENIED: return ErrorNumber::OPEN_ACCESS_DENIED;
    case platform::OpenFailure::ALREADY_EXISTS: return ErrorNumber::FILE_ALREADY_EXISTS;
    case platform::OpenFailure::TOO_MANY_OPEN: return ErrorNumber::TOO_MANY_OPEN_FILES;
    // NONE cannot arrive from openOrCreate, which returns on it; it shares the general error with
    // INVALID.
    case platform::OpenFailure::INVALID:
    case platform::OpenFailure::NONE: break;
    }
    return ErrorNumber::CANNOT_OPEN;
}

// Opens what exists and creates what does not, trying read and write,
// then read only, then write only; the decision holds for all three
// attempts, so an existing file is never replaced.
platform::FileHandle openOrCreate(const char* path, bool& created) {
    // Asked once, before the first attempt: asking again between attempts could turn an open into
    // a create.
    created = !platform::nameExists(path);
    constexpr platform::Access ATTEMPTS[] = {platform::Access::READ_WRITE, platform::Access::READ_ONLY,
                                             platform::Access::WRITE_ONLY};
    platform::FileHandle file = -1;
    platform::OpenFailure failure = platform::OpenFailure::NONE;
    for (platform::Access attempt : ATTEMPTS) {
        failure = platform::openFile(path, created, attempt, file);
        if (failure == platform::OpenFailure::NONE) return file;
    }
    // Reached after three failures of whatever kind; the error reported is that of the last
    // attempt, write only.
    raiseRunTimeError(openErrorOf(failure));
}

}  // namespace

// Judges the number alone, not whether a file is connected to it.
bool isOutputUnit(std::int32_t unit) {
    return unit == UNIT_CONSOLE_OUT || (unit >= UNIT_LOWEST && unit <= UNIT_HIGHEST);
}

std::optional<Connection> findOutputConnection(Console& console, UnitTable& units, std::int32_t unit) {
    if (unit == UNIT_CONSOLE_OUT) return Connection(console);
    if (FileUnit* file = units.fileOf(unit)) return Connection(*file);
    return std::nullopt;
}

// A zero or negative length gives an empty view without reading `name`. The cut at the limit comes
// before the trimming, so leading blanks count towards it: " izlaz.dat  " with length 12 gives the
// 9 bytes "izlaz.dat".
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

FileUnit* UnitTable::fileOf(std::int32_t unit) {
    for (std::optional<FileUnit>& entry : entries_)
        if (entry && entry->unit() == unit) return &*entry;
    return nullptr;
}

// Whether a connected unit holds the file that `opened` is open on. The
// programs' one open has no unit to compare with and looks at nothing.
bool UnitTable::heldByAUnit(platform::FileHandle opened) {
    if (!firstConnected()) return false;
    std::optional<platform::FileIdentity> identity = platform::identityOf(opened);
    if (!identity) return false;
    // Identities are compared, not names, so two paths to one file match. An entry without an
    // identity compares unequal, since `identity` holds a value here.
    for (std::optional<FileUnit>& entry : entries_)
        if (entry && platform::identityOf(entry->handle()) == identity) return true;
    return false;
}

void UnitTable::connectFile(std::int32_t unit, std::string_view fileName) {
    // One byte more than the longest name, for the NUL that copy does not add; `fileName` must not
    // exceed MAX_FILE_NAME.
    char path[MAX_FILE_NAME + 1];
    fileName.copy(path, fileName.size());
    path[fileName.size()] = '\0';

    bool created = false;
    platform::FileHandle handle = openOrCreate(path, created);
    // Must run before the entry is filled, or the new unit would match itself. No entry owns the
    // handle yet, so each refusal below closes it first.
    if (heldByAUnit(handle)) {
        platform::closeFile(handle);
        raiseRunTimeError(ErrorNumber::OPEN_ACCESS_DENIED);
    }

    std::optional<FileUnit>* free = nullptr;
    for (std::optional<FileUnit>& entry : entries_)
        if (!entry) {
            free = &entry;
            break;
        }
    if (!free) {
        platform::closeFile(handle);
        raiseRunTimeError(ErrorNumber::TOO_MANY_UNITS);
    }

    // FileUnit copies the name into its own array, so the caller's buffer need not outlive this
    // call.
    free->emplace(unit, fileName, handle, created);
}

FileUnit* UnitTable::firstConnected() {
    for (std::optional<FileUnit>& entry : entries_)
        if (entry) return &*entry;
    return nullptr;
}

void UnitTable::close(FileUnit& file) {
    // Flushing needs the handle still open. If it raises, the entry stays connected with nothing
    // waiting, so a later close writes nothing more.
    file.flush();
    platform::closeFile(file.handle());
    // Destroys the unit that `file` refers to; the reference and pointers from fileOf or
    // firstConnected dangle afterwards.
    for (std::optional<FileUnit>& entry : entries_)
        if (entry && &*entry == &file) entry.reset();
}

}  // namespace textio
