// The check of constant format texts (textio_format_check.hpp) held
// against the formatted output statement itself. Each format text, with
// each list of item kinds, is walked by the check and run as a statement
// on the simulated platform: the check accepts exactly when the statement
// ends without an error of its format or of an item's descriptor, and when
// it refuses, the statement raised the error the check names. A statement
// that stops first because a record grew too long to hold (6700) says
// nothing either way; those are counted apart.
//
// The texts: every format of the formatted-writing suite, every short
// text over the characters that matter, texts built on purpose (nesting,
// repeat counts, reversion, literals, numbers, bytes out of place) and
// many random ones, some of them damaged.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/format_cases.h"
#include "sim.h"
#include "statements/program.h"
#include "support/messages.h"
#include "support/process.h"
#include "textio.h"
#include "textio_format_check.hpp"

namespace {

using textio::detail::FormatFault;
using textio::detail::FormatVerdict;
using textio::detail::ItemKind;
using Kinds = std::vector<ItemKind>;

constexpr ItemKind T = ItemKind::TEXT;
constexpr ItemKind I = ItemKind::INTEGER;
constexpr ItemKind R = ItemKind::REAL;

// ---- Verdicts worked out while compiling ----

struct ConstantCase {
    std::string_view text;
    std::string_view kinds;  // T, I and R, an item each
    FormatFault fault;
};

constexpr FormatVerdict verdictOf(std::string_view text, std::string_view kinds) {
    std::array<ItemKind, 16> items{};
    for (std::size_t i = 0; i < kinds.size(); ++i) items[i] = kinds[i] == 'T' ? T : kinds[i] == 'I' ? I : R;
    return textio::detail::checkFormat(text, items.data(), kinds.size());
}

// Each fault, and the walks that decide where a fault is met; they run as
// statements below as well.
constexpr ConstantCase CONSTANT_CASES[] = {
    {"('x',F6.1,1X,A)", "RT", FormatFault::NONE},
    {"(F.1)", "R", FormatFault::NUMBER_EXPECTED},
    {"F6.1", "", FormatFault::PARENTHESIS_EXPECTED},
    {"", "", FormatFault::PARENTHESIS_EXPECTED},
    {"(A,2)", "T", FormatFault::COUNT_NOT_ALLOWED},
    {"(2'a')", "", FormatFault::COUNT_NOT_ALLOWED},
    {"((((((((((((((((((A))))))))))))))))))", "T", FormatFault::NESTED_TOO_DEEP},
    {"(((((((((((((((((A)))))))))))))))))", "T", FormatFault::NONE},
    {"(F6)", "R", FormatFault::POINT_EXPECTED},
    {"('abc'", "", FormatFault::ENDS_EARLY},
    {"(A,'x'", "", FormatFault::NONE},  // the walk stops at A, before the literal
    {"(A,'x'", "T", FormatFault::ENDS_EARLY},
    {"(Q5)", "I", FormatFault::INVALID_CHARACTER},
    {"(I5,B0,O3.2,Z0.4)", "IIII", FormatFault::NONE},
    {"(A,I5)", "TR", FormatFault::REAL_MEETS_INTEGER_EDITING},
    {"(2Z8)", "IT", FormatFault::TEXT_MEETS_INTEGER_EDITING},
    {"(I3.4)", "", FormatFault::DIGITS_EXCEED_WIDTH},
    {"(A,(I2.3))", "T", FormatFault::DIGITS_EXCEED_WIDTH},
    {"(F6.1,I2)", "RI", FormatFault::NONE},
    {"((,A))", "T", FormatFault::NONE},
    {"(,A)", "T", FormatFault::INVALID_CHARACTER},
    {"(2147483648X)", "", FormatFault::NUMBER_TOO_LARGE},
    {"(2147483647X)", "", FormatFault::NONE},
    {"(F6.1)", "T", FormatFault::TEXT_MEETS_F},
    {"('a')", "T", FormatFault::TEXT_LEFT_OVER},
    {"('a')", "R", FormatFault::REAL_LEFT_OVER},
    {"(F6.1)", "I", FormatFault::INTEGER_MEETS_F},
    {"()", "I", FormatFault::INTEGER_LEFT_OVER},
    {"(0A,F6.1)", "TR", FormatFault::NONE},
    {"(F6.1,(A))", "RTTT", FormatFault::NONE},
    {"(F6.1,(A),'x')", "RTT", FormatFault::NONE},
    {"(F6.1,(A),('x'))", "RTT", FormatFault::TEXT_LEFT_OVER},
    {"(2(A),F6.1)", "TTR", FormatFault::NONE},
    {"(3('x'),A)", "T", FormatFault::NONE},
    {"(A,,A)", "T", FormatFault::INVALID_CHARACTER},  // the walk goes on to the next descriptor
    {"(A,A,,A)", "T", FormatFault::NONE},             // which it stops at
    {"(A) junk (", "TT", FormatFault::NONE},
};

// The verdicts on them, worked out while compiling, as a constant format
// text of the typed interface gets its verdict; they are held against the
// statement when the test runs, so that a fault of the check shows as a
// failing test, not as a build that stops.
constexpr auto CONSTANT_VERDICTS = [] {
    std::array<FormatVerdict, std::size(CONSTANT_CASES)> verdicts{};
    for (std::size_t i = 0; i < verdicts.size(); ++i)
        verdicts[i] = verdictOf(CONSTANT_CASES[i].text, CONSTANT_CASES[i].kinds);
    return verdicts;
}();
static_assert(verdictOf("('x',F6.1,1X,A)", "RT").accepted());
static_assert(verdictOf("('abc", "").fault == FormatFault::ENDS_EARLY);
static_assert(textio::detail::errorNumberOf(verdictOf("(A,F6.1)", "TT").fault) == 6205);
static_assert(verdictOf("(A,F6.1)", "TT").item == 1);

// ---- The statement ----

// Every error of a formatted statement's format text and of its items'
// descriptors.
bool isFormatError(int number) {
    return (number >= 6205 && number <= 6209) || (number >= 6980 && number <= 6989) || number == 6991;
}

constexpr int RECORD_TOO_LONG = 6700;

struct Run {
    int status = -1;
    std::string err;
};

// The statement on unit 10, a file, with items of the kinds.
Run runStatement(const std::string& text, const Kinds& kinds) {
    sim::Outcome outcome = sim::runStatements(sim::World{}, [&] {
        openUnit(10, "f", 1);
        beginWrite(10, text.data(), static_cast<std::int32_t>(text.size()));
        for (ItemKind kind : kinds) {
            if (kind == T) putCharacter("ab", 2);
            if (kind == I) putInteger(7);
            if (kind == R) putReal(1.5f);
        }
        endWrite();
        textio::endProgram(0);
    });
    return {outcome.status, outcome.err};
}

const char* nameOf(FormatFault fault) {
    switch (fault) {
    case FormatFault::NONE: return "accepted";
    case FormatFault::NUMBER_EXPECTED: return "NUMBER_EXPECTED";
    case FormatFault::PARENTHESIS_EXPECTED: return "PARENTHESIS_EXPECTED";
    case FormatFault::COUNT_NOT_ALLOWED: return "COUNT_NOT_ALLOWED";
    case FormatFault::NESTED_TOO_DEEP: return "NESTED_TOO_DEEP";
    case FormatFault::POINT_EXPECTED: return "POINT_EXPECTED";
    case FormatFault::ENDS_EARLY: return "ENDS_EARLY";
    case FormatFault::INVALID_CHARACTER: return "INVALID_CHARACTER";
    case FormatFault::NUMBER_TOO_LARGE: return "NUMBER_TOO_LARGE";
    case FormatFault::TEXT_MEETS_F: return "TEXT_MEETS_F";
    case FormatFault::TEXT_LEFT_OVER: return "TEXT_LEFT_OVER";
    case FormatFault::REAL_LEFT_OVER: return "REAL_LEFT_OVER";
    case FormatFault::INTEGER_MEETS_F: return "INTEGER_MEETS_F";
    case FormatFault::INTEGER_LEFT_OVER: return "INTEGER_LEFT_OVER";
    case FormatFault::DIGITS_EXCEED_WIDTH: return "DIGITS_EXCEED_WIDTH";
    case FormatFault::REAL_MEETS_INTEGER_EDITING: return "REAL_MEETS_INTEGER_EDITING";
    case FormatFault::TEXT_MEETS_INTEGER_EDITING: return "TEXT_MEETS_INTEGER_EDITING";
    }
    return "?";
}

std::string shown(const Kinds& kinds) {
    std::string names = "[";
    for (ItemKind kind : kinds)
        names += std::string(names.size() > 1 ? " " : "") + (kind == T ? "T" : kind == I ? "I" : "R");
    return names + "]";
}

// The error number at the head of a report, or 0.
int reportedError(const std::string& report) {
    const std::size_t at = report.find("run-time error F");
    return at == std::string::npos ? 0 : std::atoi(report.c_str() + at + 16);
}

// Ends the test when no case has finished for a minute, naming the case
// under way: a check that walks a text forever never returns to fail.
// The bound counts from the last case that finished, and a case takes
// well under a millisecond.
class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void starting(const std::string& text, const Kinds& kinds) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++started_;
        text_ = text;
        kinds_ = kinds;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::size_t started_ = 0;
    std::string text_;
    Kinds kinds_;
    std::thread thread_;

    void watch();
};

void Watchdog::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t seen = started_;
    for (int idle = 0; !done_;) {
        if (wake_.wait_for(lock, std::chrono::seconds(1), [&] { return done_; })) return;
        idle = started_ == seen ? idle + 1 : 0;
        seen = started_;
        if (idle < 60) continue;
        std::fprintf(stderr, "no case has finished for 60 s; under way: format \"%s\" with items %s\n",
                     support::visible(text_).c_str(), shown(kinds_).c_str());
        std::abort();
    }
}

// Compares the check with the statement, case by case, and keeps count.
class Comparison {
public:
    // The check's verdict, once it agrees with the statement (or the
    // statement ran out of room first).
    FormatVerdict compare(const std::string& text, const Kinds& kinds) {
        watchdog_.starting(text, kinds);
        const FormatVerdict verdict = textio::detail::checkFormat(text, kinds.data(), kinds.size());
        const Run run = runStatement(text, kinds);
        ++cases_;
        const int error = reportedError(run.err);
        if (run.status == 1 && error == RECORD_TOO_LONG && run.err == support::fReport(RECORD_TOO_LONG, "WRITE", "f")) {
            ++tooLong_;
            return verdict;
        }
        ++faults_[verdict.fault];
        const bool agrees =
            verdict.accepted()
                ? run.status == 0 && run.err.empty()
                : run.status == 1 &&
                      run.err == support::fReport(textio::detail::errorNumberOf(verdict.fault), "WRITE", "f");
        if (!agrees) disagree(text, kinds, verdict, run);
        return verdict;
    }

    void compareWithKindsUpTo(const std::string& text, std::size_t longest) {
        for (std::size_t length = 0; length <= longest; ++length) {
            Kinds kinds(length, T);
            for (;;) {
                compare(text, kinds);
                // The next list of this length, counting in base 3.
                std::size_t i = 0;
                while (i < length && kinds[i] == R) kinds[i++] = T;
                if (i == length) break;
                kinds[i] = kinds[i] == T ? I : R;
            }
        }
    }

    // How many cases ended each way.
    std::string summary() const {
        std::string text = std::to_string(cases_) + " cases:";
        for (const auto& [fault, count] : faults_)
            text += std::string(" ") + nameOf(fault) + " " + std::to_string(count);
        return text + ", a record too long to hold " + std::to_string(tooLong_);
    }

    std::size_t cases() const { return cases_; }
    std::size_t tooLong() const { return tooLong_; }
    std::size_t disagreements() const { return disagreements_; }
    std::size_t count(FormatFault fault) const {
        const auto found = faults_.find(fault);
        return found == faults_.end() ? 0 : found->second;
    }

private:
    Watchdog watchdog_;
    std::size_t cases_ = 0, tooLong_ = 0, disagreements_ = 0;
    std::map<FormatFault, std::size_t> faults_;

    void disagree(const std::string& text, const Kinds& kinds, const FormatVerdict& verdict, const Run& run) {
        // The first few are told; the rest are counted.
        if (++disagreements_ > 20) return;
        const int error = reportedError(run.err);
        ADD_FAILURE() << "format \"" << support::visible(text) << "\" with items " << shown(kinds)
                      << "\n  the check: " << nameOf(verdict.fault) << " ("
                      << textio::detail::errorNumberOf(verdict.fault) << ") at item " << verdict.item << ", byte "
                      << verdict.position << "\n  the statement: status " << run.status << ", report \""
                      << support::visible(run.err) << "\""
                      << (run.status == 1 && !isFormatError(error) ? " (no error of the format)" : "");
    }
};

Kinds kindsOfDriverLines(const std::string& lines) {
    Kinds kinds;
    std::size_t at = 0;
    while (at < lines.size()) {
        std::size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        const std::string verb = lines.substr(at, lines.find(' ', at) - at);
        if (verb == "real" || verb == "realbits") kinds.push_back(R);
        else if (verb == "int") kinds.push_back(I);
        else if (verb == "char" || verb == "charn" || verb == "fill") kinds.push_back(T);
        else ADD_FAILURE() << "an item line of the suite not known here: " << lines.substr(at, end - at);
        at = end + 1;
    }
    return kinds;
}

// ---- Texts made on purpose ----

// The texts of the statement's format language, of faults and of walks,
// each built on purpose.
std::vector<std::string> builtTexts() {
    std::vector<std::string> texts = {"", " ", "\t", "(", ")", " (A)", "\t(A)", "x(A)", "()", "( )", "(\t)"};
    const auto add = [&](std::string text) { texts.push_back(std::move(text)); };

    // Nesting up to one past the deepest, with the data inside, around
    // and after, repeated and not.
    for (int depth = 0; depth <= 18; ++depth) {
        const std::string open(static_cast<std::size_t>(depth), '('), close(static_cast<std::size_t>(depth), ')');
        add("(" + open + "A" + close + ")");
        add("(" + open + "'x'" + close + ",A)");
        add("(A," + open + "F6.1" + close + ")");
        add("(" + open + close + ")");
        std::string repeated;
        for (int k = 0; k < depth; ++k) repeated += "2(";
        add("(" + repeated + "A,'-'" + close + ")");
        add("(" + repeated + "'-'" + close + ",A)");
    }

    // Repeat counts before each kind of entry, and numbers of each size in
    // each place a number goes.
    const char* counts[] = {"0",          "1",           "2",   "3",    "00",  "2147483647",  "2147483648",
                            "4294967296", "99999999999", "1 0", "1\t2", " 3 ", "21474836470", "000000000002147483647"};
    for (const char* n : counts) {
        const std::string c = n;
        add("(" + c + "A)");
        add("(" + c + "A,F6.1)");
        add("(" + c + "F6.1,A)");
        add("(" + c + "X,A)");
        add("(A," + c + "X)");
        add("(" + c + "(A),F6.1)");
        add("(" + c + "(A,'-'),'x')");
        add("(" + c + "('x'),A)");
        add("(" + c + "'x')");
        add("(" + c + "\"x\")");
        add("(A," + c + ")");
        add("(" + c + ")");
        add("(" + c + ",A)");
        add("(" + c);
        add("(A" + c + ")");
        add("(F" + c + ".1)");
        add("(F6." + c + ")");
        add("(F" + c + ")");
        add("(F" + c);
        add("(F6." + c);
        add("(" + c + "Q)");
    }

    // Every descriptor with and without its numbers, in both cases.
    for (const char* d :
         {"F",    "f",     "F6",   "f6",    "F6.",   "F.",   "F.1", "F6.1", "f6.1", "F 6 . 1",  "F\t6\t.\t1",
          "F0.0", "F6.10", "F6,1", "F6..1", "F-6.1", "A",    "a",   "A0",   "A5",   "a5",       "A 1 2",
          "X",    "x",     "5X",   "5x",    "0X",    "X5",   "AX",  "FX",   "A.",   "A-1",      "I5",
          "E6.1", "G",     "/",    ":",     "$",     "I",    "i5",  "I0",   "I5.",  "I5.3",     "I3.4",
          "I0.9", "I.2",   "B8",   "b0.3",  "O4",    "o6.6", "Z8",  "z0",   "Z2.3", "I 1 0 . 2"}) {
        const std::string entry = d;
        add("(" + entry + ")");
        add("(" + entry + ",A)");
        add("(A," + entry + ")");
        add("('x'," + entry + ",'y')");
        add("(" + entry);
    }

    // Reversion: to the first entry, to the last group opened directly in
    // the format, with and without data after that point.
    for (const char* r : {"('<',F4.1)",          "('h',(A,'-'),2(A))",
                          "((A),'x')",           "((A),('x'))",
                          "(A,('x'))",           "(A,(('x')),'y')",
                          "((A,(F6.1)),'x')",    "(F6.1,(A),('x'),A)",
                          "((F6.1),2(A),'x')",   "(2(F6.1),(A))",
                          "(A,0('x'),F6.1)",     "(F6.1,(),A)",
                          "(F6.1,(('')))",       "((),A)",
                          "('x',(),())",         "(3(A),('x',(F6.1)))",
                          "((A)(F6.1))",         "(A,(F6.1,(A)),'x')",
                          "(2147483647(A),'x')", "(2147483647('x',F6.1))",
                          "(0(A),F6.1)"}) {
        add(r);
    }

    // Literals: both delimiters, doubled, the other delimiter inside,
    // unterminated, closing on the text's last byte, and what follows.
    for (const char* l :
         {"'",     "''",        "'''",    "''''",  "'a",  "'a'", "'a''", "'a'''", "'a''b'", "\"",    "\"\"",
          "\"a\"", "\"a\"\"\"", "\"a'\"", "'a\"'", "'('", "')'", "'a''", "'a'x",  "'a'A",   "'a''A'"}) {
        const std::string literal = l;
        add("(" + literal);
        add("(" + literal + ")");
        add("(" + literal + ",A)");
        add("(A," + literal);
        add("(A," + literal + ")");
        add("(" + literal + "A)");
        add("(2" + literal + ")");
    }

    // Commas, in each place.
    for (const char* c : {"(,)", "(,A)", "(A,)", "(A,,A)", "(A, ,A)", "(A,\t,A)", "((,A))", "(A,(,A))", "((A,),A)",
                          "(A,),", "('x',,A)", "(,'x')", "(2(,A))", "(A,2,A)", "(A,,", "(A,,)", "(A,F6.1,,)"}) {
        add(c);
    }

    // Every byte, NUL and those above 127 among them, in a format, in a
    // literal, inside a descriptor and after the format's end; and NUL
    // between the entries and inside a literal.
    for (int b = 0; b < 256; ++b) {
        const std::string c(1, static_cast<char>(b));
        add("(" + c + ")");
        add("(A," + c + ",A)");
        add("(A)" + c);
        add("('" + c + "',A)");
        add("(F6" + c + "1)");
    }
    add(std::string("(A\0)", 4));
    add(std::string("(\0A)", 4));
    add(std::string("('x\0y',A)", 9));
    add(std::string("(A)\0", 4));

    // Text after the final parenthesis, right or wrong.
    for (const char* t : {"(A))", "(A) junk (", "(A)'", "(A),A", "(A)(", "(A)2", "()()", "(A) ) )"}) add(t);
    return texts;
}

// ---- Random texts ----

class RandomFormats {
public:
    explicit RandomFormats(std::uint32_t seed) : random_(seed) {}

    // A format of entries, perhaps damaged afterwards.
    std::string text() {
        bool data = false;
        std::string text = "(";  // appended: GCC 12 at -O3 takes "(" + ... for an overlap
        text += entries(0, data) + ")";
        if (chance(5)) text += junk();
        if (chance(30)) damage(text);
        return text;
    }

    // Kinds for a text: random, or those its descriptors take in turn.
    Kinds kindsFor(const std::string& text) {
        const std::size_t length = chance(85) ? below(7) : below(24);
        Kinds kinds;
        std::vector<char> descriptors;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = static_cast<char>(text[i] & ~0x20);
            if (text[i] == '\'' || text[i] == '"') i = text.find(text[i], i + 1);
            if (i == std::string::npos) break;
            if (c == 'F' || c == 'A' || c == 'I' || c == 'Z') descriptors.push_back(c);
        }
        const bool fitting = !descriptors.empty() && chance(50);
        for (std::size_t k = 0; k < length; ++k) {
            if (fitting && descriptors[k % descriptors.size()] == 'F' && chance(90)) kinds.push_back(R);
            else if (fitting && descriptors[k % descriptors.size()] != 'A' && chance(90)) kinds.push_back(I);
            else kinds.push_back(std::array{T, I, R}[below(3)]);
        }
        return kinds;
    }

private:
    std::mt19937 random_;

    // The same numbers from every standard library: the distributions'
    // algorithms are each library's own.
    std::size_t below(std::size_t n) { return random_() % n; }

    // The parts joined, each drawn in the order written: the operands of
    // + are evaluated in an order each compiler chooses, the elements of
    // a braced list from the first.
    static std::string inOrder(std::initializer_list<std::string> parts) {
        std::string text;
        for (const std::string& part : parts) text += part;
        return text;
    }

    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    // Digits, with blanks or tabs between them now and then.
    std::string digits(std::string number) {
        if (!chance(8) || number.size() < 2) return number;
        const std::size_t at = 1 + below(number.size() - 1);
        return number.substr(0, at) + (chance(50) ? " " : "\t") + number.substr(at);
    }

    // A small number, sometimes 0, rarely one of the largest or too large.
    std::string number(std::size_t most) {
        if (chance(3)) return digits(std::array{"2147483647", "2147483648", "99999999999"}[below(3)]);
        return digits(std::to_string(below(most + 1)));
    }

    // What comes before an entry: nothing, or a repeat count.
    std::string count(std::size_t most) { return chance(60) ? "" : number(most); }

    std::string upperOrLower(char c) { return std::string(1, chance(25) ? static_cast<char>(c | 0x20) : c); }

    // A literal, its delimiter doubled inside, now and then the other
    // delimiter too.
    std::string literal() {
        const char delimiter = chance(70) ? '\'' : '"';
        std::string text(1, delimiter);
        for (std::size_t n = below(5); n > 0; --n) {
            const char c = "ab ()'\"AF,"[below(10)];
            text += c == delimiter ? std::string(2, c) : std::string(1, c);
        }
        return text + delimiter;
    }

    std::string junk() {
        const std::string bytes = std::string("()',\".AFXQI0 \t\x80\xff", 17) + std::string(1, '\0');
        return std::string(1, bytes[below(bytes.size())]);
    }

    std::string separator() {
        const std::size_t what = below(100);
        if (what < 60) return ",";
        if (what < 75) return "";
        if (what < 85) return " , ";
        if (what < 93) return ",\t";
        if (what < 97) return " ";
        return ",,";
    }

    // The entries of a group, or of the format: data, moves, literals and
    // groups. A group that holds no data descriptor gets a small repeat
    // count, as does a move, so that few records grow too long to hold.
    std::string entries(int depth, bool& data) {
        std::string text;
        const std::size_t wanted = depth == 0 ? 1 + below(6) : depth > 3 ? below(3) : below(6);
        for (std::size_t k = 0; k < wanted; ++k) {
            if (k > 0 || chance(2)) text += separator();
            const std::size_t what = below(100);
            if (what < 25) {
                data = true;
                text += inOrder({count(40), upperOrLower('F'), number(12), chance(97) ? "." : "", number(6)});
            } else if (what < 45) {
                data = true;
                text += inOrder({count(40), upperOrLower('A'), chance(50) ? number(8) : ""});
            } else if (what < 52) {
                data = true;
                const char letter = "IBOZ"[below(4)];
                text += inOrder({count(40), upperOrLower(letter), number(12), chance(50) ? "." + number(14) : ""});
            } else if (what < 55) {
                text += inOrder({count(5), upperOrLower('X')});
            } else if (what < 72) {
                text += inOrder({chance(3) ? number(3) : "", literal()});
            } else if (what < 95 && depth < 18) {
                bool inner = false;
                const std::string body = entries(depth + 1, inner);
                data = data || inner;
                text += inOrder({inner ? count(1000) : count(3), "(", body, chance(2) ? "" : ")"});
            } else if (what < 97) {
                // A deep chain of groups.
                const std::size_t deep = 10 + below(9);
                text += std::string(deep, '(') + "A" + std::string(deep, ')');
                data = true;
            } else {
                text += junk();
            }
        }
        return text;
    }

    // A byte or two deleted, inserted, changed, or the text cut short.
    void damage(std::string& text) {
        for (std::size_t n = 1 + below(2); n > 0 && !text.empty(); --n) {
            const std::size_t at = below(text.size());
            switch (below(4)) {
            case 0: text.erase(at, 1); break;
            case 1: text.insert(at, junk()); break;
            case 2: text[at] = junk()[0]; break;
            default: text.resize(at); break;
            }
        }
    }
};

// ---- The comparisons ----

// Every format the formatted-writing suite writes with, with its own
// items and with items of every kind.
TEST(FormatCheck, AgreesOnTheFormatsOfTheFormattedWritingSuite) {
    Comparison comparison;
    for (const format_cases::WalkCase& c : format_cases::walkCases()) {
        const Kinds kinds = kindsOfDriverLines(c.items);
        const FormatVerdict verdict = comparison.compare(c.format, kinds);
        if (c.error != RECORD_TOO_LONG) {
            EXPECT_EQ(textio::detail::errorNumberOf(verdict.fault), c.error)
                << c.name << ": " << support::visible(c.format);
        }
        comparison.compareWithKindsUpTo(c.format, 3);
    }
    for (const format_cases::FieldCase& c : format_cases::fieldCases())
        comparison.compareWithKindsUpTo("(" + c.descriptor + ")", 3);
    for (const format_cases::FieldCase& c : format_cases::integerFieldCases())
        comparison.compareWithKindsUpTo("(" + c.descriptor + ")", 3);
    for (const char* format : {format_cases::INFINITIES_FORMAT, format_cases::NANS_FORMAT, format_cases::SWEEP_FORMAT})
        comparison.compareWithKindsUpTo(format, 4);
    // Each item of these writes a record of 16 MiB, or fails for want of
    // room: a few items say enough.
    for (const char* format : {format_cases::LONGEST_RECORD_FORMAT, format_cases::RECORD_ONE_TOO_LONG_FORMAT})
        comparison.compareWithKindsUpTo(format, 1);
    std::printf("%s\n", comparison.summary().c_str());
    EXPECT_EQ(comparison.disagreements(), 0u);
}

TEST(FormatCheck, AgreesOnTheCasesCheckedWhileCompiling) {
    Comparison comparison;
    for (std::size_t i = 0; i < std::size(CONSTANT_CASES); ++i) {
        const ConstantCase& c = CONSTANT_CASES[i];
        Kinds kinds;
        for (char k : c.kinds) kinds.push_back(k == 'T' ? T : k == 'I' ? I : R);
        const FormatVerdict verdict = comparison.compare(std::string(c.text), kinds);
        EXPECT_EQ(nameOf(CONSTANT_VERDICTS[i].fault), nameOf(c.fault)) << support::visible(std::string(c.text));
        EXPECT_EQ(CONSTANT_VERDICTS[i].fault, verdict.fault);
        EXPECT_EQ(CONSTANT_VERDICTS[i].item, verdict.item);
        EXPECT_EQ(CONSTANT_VERDICTS[i].position, verdict.position);
    }
    EXPECT_EQ(comparison.disagreements(), 0u);
}

// Every text of up to four characters after the opening parenthesis, over
// the characters that count in a format, with the shorter lists of items.
TEST(FormatCheck, AgreesOnEveryShortText) {
    const std::string alphabet = "()',A F1.XI";
    Comparison comparison;
    std::vector<std::string> texts = {"("};
    for (std::size_t start = 0, length = 1; length <= 4; ++length) {
        const std::size_t end = texts.size();
        for (std::size_t i = start; i < end; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        start = end;
    }
    for (const std::string& text : texts) {
        const std::size_t longest = text.size() <= 4 ? 2 : 1;
        comparison.compareWithKindsUpTo(text, longest);
    }
    std::printf("%s\n", comparison.summary().c_str());
    EXPECT_EQ(comparison.disagreements(), 0u);
}

TEST(FormatCheck, AgreesOnTextsBuiltOnPurpose) {
    Comparison comparison;
    for (const std::string& text : builtTexts()) comparison.compareWithKindsUpTo(text, 3);
    EXPECT_EQ(comparison.disagreements(), 0u);
    for (FormatFault fault :
         {FormatFault::NONE, FormatFault::NUMBER_EXPECTED, FormatFault::PARENTHESIS_EXPECTED,
          FormatFault::COUNT_NOT_ALLOWED, FormatFault::NESTED_TOO_DEEP, FormatFault::POINT_EXPECTED,
          FormatFault::ENDS_EARLY, FormatFault::INVALID_CHARACTER, FormatFault::NUMBER_TOO_LARGE,
          FormatFault::TEXT_MEETS_F, FormatFault::TEXT_LEFT_OVER, FormatFault::REAL_LEFT_OVER,
          FormatFault::INTEGER_MEETS_F, FormatFault::INTEGER_LEFT_OVER, FormatFault::DIGITS_EXCEED_WIDTH,
          FormatFault::REAL_MEETS_INTEGER_EDITING, FormatFault::TEXT_MEETS_INTEGER_EDITING})
        EXPECT_GT(comparison.count(fault), 20u) << nameOf(fault);
    std::printf("%s\n", comparison.summary().c_str());
}

TEST(FormatCheck, AgreesOnRandomTexts) {
    RandomFormats random(20270102);
    Comparison comparison;
    for (int n = 0; n < 40000; ++n) {
        const std::string text = random.text();
        comparison.compare(text, random.kindsFor(text));
        if (n % 4 == 0) comparison.compare(text, random.kindsFor(text));
    }
    EXPECT_EQ(comparison.disagreements(), 0u);
    // The texts reach every verdict, and few stop for want of room.
    for (FormatFault fault :
         {FormatFault::NONE, FormatFault::NUMBER_EXPECTED, FormatFault::COUNT_NOT_ALLOWED, FormatFault::NESTED_TOO_DEEP,
          FormatFault::POINT_EXPECTED, FormatFault::ENDS_EARLY, FormatFault::INVALID_CHARACTER,
          FormatFault::NUMBER_TOO_LARGE, FormatFault::TEXT_MEETS_F, FormatFault::TEXT_LEFT_OVER,
          FormatFault::REAL_LEFT_OVER, FormatFault::INTEGER_MEETS_F, FormatFault::INTEGER_LEFT_OVER})
        EXPECT_GT(comparison.count(fault), 20u) << nameOf(fault);
    EXPECT_LT(comparison.tooLong(), comparison.cases() / 50);
    std::printf("%s\n", comparison.summary().c_str());
}

}  // namespace
