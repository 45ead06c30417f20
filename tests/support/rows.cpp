/*
 * Collects the tables that addTable registers and prints their rows as a single JSON document. For
 * each row, printRows has the table's set-up fill a fresh temporary directory, then describes the
 * returned request and the files found there; no program is started. Before anything is written,
 * the registered names are checked against the parameterised tests that gtest knows, so gtest must
 * have been initialised first.
 */
#include "support/rows.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "support/programs.h"

namespace support {

namespace {

// The names are held as bare pointers, so the strings must live until the rows are printed. A
// row's index in `rows` is also the index handed to `setUp`.
struct Table {
    const char* name;
    std::vector<const char*> rows;
    RowSetUp setUp;
};

// Being local to the function, the list is constructed on first use, so namespace-scope
// registrations in other source files can add to it whatever order they are initialised in.
std::vector<Table>& tables() {
    static std::vector<Table> registered;
    return registered;
}

// A JSON string of bytes, each byte the code point of its value.
std::string quoted(const std::string& bytes) {
    static const char* const HEX = "0123456789abcdef";
    std::string text = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            text += "\\u00";
            text += HEX[c >> 4];
            text += HEX[c & 15];
        }
    }
    return text + "\"";
}

// The three known programs are compared by full path and get fixed names, so the listing stays the
// same when the environment points to a build elsewhere. Other programs go by their file name
// without directory or extension.
std::string programName(const std::string& program) {
    if (program == VARNELO_1) return "varnelo_1";
    if (program == VARNELO_2) return "varnelo_2";
    if (program == DRIVER) return "textio_driver";
    return std::filesystem::path(program).stem().string();
}

// The fields of the request that a row sets beyond its program, directory,
// input and input kind: every other field of Invocation but the run's
// bound, which changes nothing of what the run does.
std::vector<std::string> settings(const Invocation& request) {
    // A default-constructed request is the yardstick: a field explicitly set to its default value
    // is not listed. A field added to Invocation needs its own line here, or rows that set it will
    // look plain.
    const Invocation plain;
    std::vector<std::string> set;
    auto note = [&set](bool differs, const char* field) {
        if (differs) set.push_back(field);
    };
    note(request.holdInput != plain.holdInput, "holdInput");
    note(request.inputNonBlockingLate != plain.inputNonBlockingLate, "inputNonBlockingLate");
    note(request.inputSplitAt != plain.inputSplitAt, "inputSplitAt");
    note(request.environment != plain.environment, "environment");
    note(request.outputKind != plain.outputKind, "outputKind");
    note(request.errorsKind != plain.errorsKind, "errorsKind");
    note(request.unprivileged != plain.unprivileged, "unprivileged");
    note(request.removeDirectory != plain.removeDirectory, "removeDirectory");
    note(request.fullDiskBytes != plain.fullDiskBytes, "fullDiskBytes");
    note(request.readOnlyDisk != plain.readOnlyDisk, "readOnlyDisk");
    note(request.fileSizeLimit != plain.fileSizeLimit, "fileSizeLimit");
    note(request.hangUpIgnored != plain.hangUpIgnored, "hangUpIgnored");
    note(!request.rules.empty(), "rules");
    note(request.takeWhatIsLeft != plain.takeWhatIsLeft, "takeWhatIsLeft");
    return set;
}

std::string rowJson(const Table& table, std::size_t row) {
    namespace fs = std::filesystem;
    TempDir dir;
    // The set-up has to run before the directory is read, since it writes the row's files there.
    const Invocation request = table.setUp(row, dir);
    std::vector<std::string> set = settings(request);
    // The map sorts the files by name, as directory iteration has no specified order.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // Anything else, such as a subdirectory, has no bytes to list, so it is named among the
        // settings instead.
        if (!entry.is_regular_file()) {
            set.push_back("notAFile " + name);
            continue;
        }
        files[name] = dir.read(name);
        // Only the owner's write bit decides; the file's bytes are listed either way.
        if ((entry.status().permissions() & fs::perms::owner_write) == fs::perms::none)
            set.push_back("readOnly " + name);
    }
    std::string text = "{\"table\": " + quoted(table.name) + ", \"name\": " + quoted(table.rows[row]) +
                       ", \"program\": " + quoted(programName(request.program)) +
                       ", \"inputKind\": " + quoted(inputName(request.inputKind)) +
                       ", \"input\": " + quoted(request.input) + ", \"files\": {";
    // Empty before the first element and ", " after it, so an empty list prints as {} or [] with
    // no stray comma.
    const char* comma = "";
    for (const auto& [name, bytes] : files) {
        text += comma + quoted(name) + ": " + quoted(bytes);
        comma = ", ";
    }
    text += "}, \"settings\": [";
    comma = "";
    for (const std::string& s : set) {
        text += comma + quoted(s);
        comma = ", ";
    }
    return text + "]}";
}

// The kinds of standard input a table may combine its rows with.
constexpr Input INPUTS[] = {Input::PIPE,
                            Input::FILE,
                            Input::TERMINAL,
                            Input::CLOSED,
                            Input::UNREADABLE,
                            Input::CLOSED_AT_TERMINAL,
                            Input::TERMINAL_FOR_INPUT,
                            Input::DETACHED_TERMINAL,
                            Input::CONSOLE};

// Each parameterised test of this program belongs to a listed table and
// is named after one of the rows listed for it, alone or with a kind of
// standard input.
bool everyTableListed(const std::map<std::string, std::vector<std::string>>& listed, std::ostream& errors) {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    bool all = true;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        const std::string suiteName = suite.name();
        // "Cases/Sums" gives "Sums". Without a slash, find returns npos, and npos + 1 wraps to 0,
        // which keeps the whole name.
        const std::string table = suiteName.substr(suiteName.find('/') + 1);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            // Tests without a parameter have no row, so they are passed over.
            if (!test.value_param()) continue;
            const std::string testName = test.name();
            const std::string row = testName.substr(testName.rfind('/') + 1);
            const auto found = listed.find(table);
            bool named = false;
            // A table that was never registered yields an empty list here, so each of its tests is
            // reported. The search does not stop at the first failure, and one run names every
            // unlisted test.
            for (const std::string& name : found != listed.end() ? found->second : std::vector<std::string>{})
                named = named || row == name ||
                        std::ranges::any_of(INPUTS, [&](Input kind) { return row == name + inputName(kind); });
            if (!named) {
                errors << "--list-rows: " << suiteName << '.' << testName << " is no row of a listed table\n";
                all = false;
            }
        }
    }
    return all;
}

}  // namespace

// Tables are printed in the order they were added; a second call with the same name adds another
// entry, and the check pools the rows of both.
void addTable(const char* table, std::vector<const char*> names, RowSetUp setUp) {
    tables().push_back({table, std::move(names), std::move(setUp)});
}

bool printRows(std::ostream& out, std::ostream& errors) {
    std::string text = "{\"rows\": [";
    std::map<std::string, std::vector<std::string>> listed;
    // The first row follows a bare line feed and later ones ",\n", which puts each row on its own
    // line.
    const char* comma = "\n";
    for (const Table& table : tables()) {
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            text += comma + rowJson(table, row);
            listed[table.name].push_back(table.rows[row]);
            comma = ",\n";
        }
    }
    // The text is held back until the check passes, so a failed listing leaves `out` untouched.
    if (!everyTableListed(listed, errors)) return false;
    out << text << "\n]}\n";
    // Flushing first makes a failed write show in the stream's state, and so in the result.
    return static_cast<bool>(out.flush());
}

}  // namespace support
