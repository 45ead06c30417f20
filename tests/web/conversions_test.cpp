// The WebAssembly build's floating-point conversions are those of this
// machine's standard library, byte for byte: the conversions tool built
// both ways (conversions.cpp) is given the same lines, every edge that F
// editing and the reader have and a large sample of all values, and must
// answer each the same. Under WebAssembly the tool runs under node, with
// the fallbacks of textio/common/conversions.h.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/programs.h"

namespace {

using support::Input;
using support::Invocation;
using support::Result;
using support::TempDir;

std::string programFrom(const char* variable) {
    const char* given = std::getenv(variable);
    return given ? given : "";
}

// A small fixed generator, so that every run takes the same sample.
struct Sample {
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

void addFloat(std::string& lines, std::uint32_t bits) {
    char line[16];
    std::snprintf(line, sizeof line, "f %08x\n", bits);
    lines += line;
}

void addFloat(std::string& lines, float value) { addFloat(lines, std::bit_cast<std::uint32_t>(value)); }

void addText(std::string& lines, const std::string& text) { lines += "t " + text + "\n"; }

// A decimal text in the reader's form from to_chars' scientific one:
// the exponent without its plus sign.
std::string readerForm(std::string text) {
    std::size_t plus = text.find("e+");
    if (plus != std::string::npos) text.erase(plus + 1, 1);
    return text;
}

// The exact decimal value of a long double (all of its digits: a binary
// fraction has a finite decimal one), in the reader's form.
std::string exactText(long double value) {
    char text[1200];
    std::snprintf(text, sizeof text, "%.1100Le", value);
    std::string exact = text;
    std::size_t e = exact.find('e');
    std::string digits = exact.substr(0, e);
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits += '0';
    return readerForm(digits + exact.substr(e));
}

// The text, and the text nudged just below and just above it: its last
// digit less one (where it can be) and a 1 after its last digit.
void addNudged(std::string& lines, const std::string& text) {
    addText(lines, text);
    std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e);
    addText(lines, mantissa + "1" + exponent);
    if (mantissa.back() > '0' && mantissa.back() <= '9') {
        std::string below = mantissa;
        below.back() = static_cast<char>(below.back() - 1);
        addText(lines, below + "9" + exponent);
    }
}

std::string floatLines() {
    std::string lines;
    for (std::uint32_t sign : {0u, 0x80000000u}) {
        // Zero, the denormals' and the normals' ends, every power of two
        // and its neighbours.
        for (std::uint32_t bits : {0u, 1u, 2u, 0x007fffffu, 0x00800000u, 0x7f7fffffu, 0x3f800000u})
            addFloat(lines, sign | bits);
        for (std::uint32_t k = 0; k < 23; ++k) addFloat(lines, sign | (1u << k));
        for (std::uint32_t e = 1; e < 255; ++e)
            for (std::uint32_t bits : {(e << 23) - 1, e << 23, (e << 23) + 1}) addFloat(lines, sign | bits);
    }
    // The rounding boundaries of F editing: the values nearest each half
    // of the last place kept, for one, two and three decimals, with their
    // neighbours.
    for (int n = 0; n < 110000; ++n)
        for (double scale : {10.0, 100.0, 1000.0}) {
            if (scale > 10.0 && n >= 11000) continue;
            float nearest = static_cast<float>((n + 0.5) / scale);
            addFloat(lines, std::nextafter(nearest, 0.0f));
            addFloat(lines, nearest);
            addFloat(lines, std::nextafter(nearest, INFINITY));
        }
    // And a sample of every finite value.
    Sample sample;
    for (int n = 0; n < 400000;) {
        auto bits = static_cast<std::uint32_t>(sample.next() >> 32);
        if ((bits & 0x7f800000u) == 0x7f800000u) continue;
        addFloat(lines, bits);
        ++n;
    }
    return lines;
}

std::string textLines() {
    std::string lines;
    // Zeros, signs, an empty whole or fraction, leading zeros.
    for (const char* text :
         {"0.0", "-0.0", ".5", "5.", "-.5e3", "000123.4500e0", "0.0e999", "0.0e-999", "-0.0e999", "1.0", "1.0e0",
          "1.5e-0", "123456789012345678901234567890.0", "0.000000000000000000001e21"})
        addText(lines, text);
    // The double range's ends: beyond the largest value and below the
    // smallest denormal, where the value is not stored.
    for (const char* text : {"1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1.8e308",
                             "1.0e309", "1.0e999", "1.0e99999", "-1.0e309", "4.9406564584124654e-324", "4.9e-324",
                             "5.0e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "3.0e-324", "1.0e-400",
                             "-1.0e-400", "2.2250738585072011e-308", "2.2250738585072014e-308", "1.0e-99999"})
        addText(lines, text);
    // Exactly half-way between the largest double and the first power of
    // two beyond it, and half the smallest denormal, nudged both ways.
    addNudged(lines, exactText((static_cast<long double>(DBL_MAX) + std::ldexp(1.0L, 1024)) / 2));
    addNudged(lines, exactText(std::ldexp(1.0L, -1075)));
    addNudged(lines, exactText(std::ldexp(1.0L, -1075) * 3));
    // The single range's end: the largest float and half-way past it.
    addNudged(lines, exactText(FLT_MAX));
    addNudged(lines, exactText((static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, 128)) / 2));
    addText(lines, "3.4028235e38");
    addText(lines, "3.4028236e38");
    addText(lines, "-3.4028236e38");
    // Long digit strings, the point anywhere in them.
    Sample sample;
    for (int n = 0; n < 2000; ++n) {
        std::string digits;
        std::size_t length = 20 + sample.next() % 600;
        for (std::size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + sample.next() % 10);
        std::size_t point = sample.next() % (length + 1);
        std::string text = digits.substr(0, point) + "." + digits.substr(point);
        if (n % 3 == 1) text += "e-" + std::to_string(sample.next() % 400);
        if (n % 3 == 2) text += "e" + std::to_string(sample.next() % 400);
        addText(lines, text);
    }
    // Half-way between two neighbouring doubles, exactly and nudged both
    // ways, over the whole range; and doubles by their 17 digits and
    // floats by 9, as a user types them.
    for (int n = 0; n < 20000; ++n) {
        std::uint64_t bits = sample.next();
        if ((bits & 0x7ff0000000000000u) == 0x7ff0000000000000u) continue;
        double value = std::bit_cast<double>(bits);
        double next = std::nextafter(value, value < 0 ? -INFINITY : INFINITY);
        if (std::isinf(next)) continue;
        addNudged(lines, exactText((static_cast<long double>(value) + next) / 2));
        char text[40];
        auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16).ptr;
        addText(lines, readerForm(std::string(text, end)));
        float single = std::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32));
        if (!std::isfinite(single)) continue;
        end =
            std::to_chars(text, text + sizeof text, static_cast<double>(single), std::chars_format::scientific, 8).ptr;
        addText(lines, readerForm(std::string(text, end)));
    }
    return lines;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each line of input answered alike by both builds.
void expectSameAnswers(const std::string& input) {
    std::string native = programFrom("NATIVE_CONVERSIONS");
    std::string web = programFrom("WEB_CONVERSIONS");
    ASSERT_FALSE(native.empty());
    ASSERT_FALSE(web.empty());
    TempDir dir;
    Result expected = support::run(support::programRun(native, dir, Input::FILE, input));
    Result got = support::run(support::programRun(web, dir, Input::FILE, input));
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_EQ(got.status, 0) << got.err;
    std::vector<std::string> questions = linesOf(input);
    std::vector<std::string> nativeAnswers = linesOf(expected.out);
    std::vector<std::string> webAnswers = linesOf(got.out);
    ASSERT_EQ(nativeAnswers.size(), questions.size());
    ASSERT_EQ(webAnswers.size(), questions.size());
    int differences = 0;
    for (std::size_t i = 0; i < questions.size() && differences < 20; ++i) {
        if (webAnswers[i] == nativeAnswers[i]) continue;
        ++differences;
        ADD_FAILURE() << questions[i] << "\n  native: " << nativeAnswers[i] << "\n  web:    " << webAnswers[i];
    }
}

TEST(WebConversions, FloatsToScientificTextAsNative) { expectSameAnswers(floatLines()); }

TEST(WebConversions, TextsToDoublesAsNative) { expectSameAnswers(textLines()); }

}  // namespace
