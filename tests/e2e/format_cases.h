// The cases of the formatted-writing suite (format_test.cpp): each F
// descriptor with a value and its field, each walk of a format with its
// items and what it writes or the error it ends with, and the formats of
// the suite's other cases. Kept here, so that the check of constant
// format texts in the typed interface (tests/typed) is held against every
// format the suite writes with.
#pragma once

#include <string>
#include <vector>

#include "support/cases.h"

namespace format_cases {

// A descriptor given one value, and the field it makes: for a real, the
// nearest single-precision value is written.
struct FieldCase {
    // Kept as text because expectFields pastes it into a driver line after the verb "real" or
    // "int". Spellings such as "-0" and "1e-40" thus reach the driver as written, without a
    // conversion in the test.
    std::string value;
    // Written without parentheses, which expectFields adds. Blanks inside it and small letters are
    // part of what is tested: "i 2 . 2" must edit 3 as "03".
    std::string descriptor;
    // The whole record without its line end, which expectFields appends. Leading blanks count, so
    // the string must be exactly as wide as the descriptor asks.
    std::string field;
};

inline const std::vector<FieldCase>& fieldCases() {
    static const std::vector<FieldCase> cases = {
        {"0", "F6.1", "    .0"},
        {"-0", "F6.1", "    .0"},
        {"0.04", "F6.1", "    .0"},
        {"-0.04", "F6.1", "    .0"},
        {"0.001", "F6.1", "    .0"},
        {"-0.001", "F6.1", "    .0"},
        {"0.05", "F6.1", "    .1"},
        {"-0.05", "F6.1", "   -.1"},
        {"0.25", "F6.1", "    .3"},
        {"-0.25", "F6.1", "   -.3"},
        {"0.5", "F6.1", "    .5"},
        {"1.25", "F6.1", "   1.3"},
        {"2.5", "F6.1", "   2.5"},
        {"6", "F6.1", "   6.0"},
        {"12.34", "F6.1", "  12.3"},
        {"-12.34", "F6.1", " -12.3"},
        {"99.95", "F6.1", "  99.9"},
        {"999.94", "F6.1", " 999.9"},
        {"999.95", "F6.1", "1000.0"},
        {"1000", "F6.1", "1000.0"},
        {"9999.9", "F6.1", "9999.9"},
        {"9999.95", "F6.1", "******"},
        {"-999.9", "F6.1", "-999.9"},
        {"-999.95", "F6.1", "******"},
        {"-1000", "F6.1", "******"},
        {"123456.7", "F6.1", "******"},
        {"1e30", "F6.1", "******"},
        {"1e-40", "F6.1", "    .0"},
        {"1234567.875", "F12.1", "   1234568.0"},
        {"0.1", "F15.10", "    .1000000000"},
        {"0.3", "F5.0", "   0."},
        {"0.5", "F5.0", "   1."},
        {"0.7", "F5.0", "   1."},
        {"-0.05", "F6.3", " -.050"},
        {"0.001", "F5.0", "   0."},
        {"3.4028235e38", "F45.1", "    340282300000000000000000000000000000000.0"},
    };
    // The vector is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return cases;
}

// Each integer descriptor with a value and its field.

inline const std::vector<FieldCase>& integerFieldCases() {
    // The number after the point is the least count of digits, and the sign comes on top of it: -7
    // under I5.3 is " -007", but -1 under I5.5 needs six characters and gives asterisks. Width 0
    // takes the room the value needs. Zero with a minimum of 0 has no digits, leaving blanks, and
    // I0.0 still writes one. B, O and Z show the 32 bits of the two's complement, so -1 needs 32,
    // 11 and 8 columns.
    static const std::vector<FieldCase> cases = {
        {"42", "I5", "   42"},
        {"-42", "I5", "  -42"},
        {"7", "I5.3", "  007"},
        {"-7", "I5.3", " -007"},
        {"12345", "I3", "***"},
        {"-99", "I3", "-99"},
        {"-100", "I3", "***"},
        {"-1", "I5.5", "*****"},
        {"0", "I1", "0"},
        {"0", "I0", "0"},
        {"-12", "I0", "-12"},
        {"-42", "I0.5", "-00042"},
        {"0", "I4.0", "    "},
        {"5", "I4.0", "   5"},
        {"0", "I0.0", " "},
        {"1", "I3.3", "001"},
        {"-2147483648", "I11", "-2147483648"},
        {"-2147483648", "I10", "**********"},
        {"2147483647", "I11", " 2147483647"},
        {"5", "B8", "     101"},
        {"5", "B8.6", "  000101"},
        {"0", "B0", "0"},
        {"-1", "B32", "11111111111111111111111111111111"},
        {"-1", "B31", "*******************************"},
        {"-2147483648", "B0", "10000000000000000000000000000000"},
        {"-1", "O4", "****"},
        {"-1", "O11", "37777777777"},
        {"8", "O0", "10"},
        {"8", "O6.4", "  0010"},
        {"-1", "Z8", "FFFFFFFF"},
        {"255", "Z0", "FF"},
        {"48879", "Z4", "BEEF"},
        {"10", "Z6.4", "  000A"},
        {"0", "Z3.0", "   "},
        {"-2147483648", "Z8", "80000000"},
        {"171", "z2", "AB"},
        {"3", "i 2 . 2", "03"},
    };
    return cases;
}

// The walk through a format and its items, and every error of a
// formatted statement: records in the file, or the report.
struct WalkCase : support::NamedCase {
    // The complete text with its own parentheses, unlike FieldCase::descriptor, since some cases
    // leave them out or add text after them. It goes on one driver line, so it cannot contain a
    // line break.
    std::string format;
    // Each line needs its own "\n", because the test appends "end" directly behind. An empty
    // string is a statement without items.
    std::string items;    // driver lines
    // Each record includes its "\r\n". It is empty in the error cases, even where part of the
    // record was already edited: "('ab',A,Q)" leaves no "abc" behind.
    std::string records;  // what the file holds afterwards
    // 0 expects status 0 and nothing on standard error. Another value expects status 1 and is the
    // number handed to fReport.
    int error = 0;
};

// A fault counts only once the walk gets to it: with one real, "(F6.1,,A)" ends in 6989, but
// "(F6.1,F6.1,,A)" stops at the second F6.1 and writes its record. When items outlast the format,
// a new record starts at the last outer group, its repeat count included: "('h',(A,'-'),2(A))"
// with a to e writes "ha-bc", then "de" from 2(A). Without a group it starts again from the first
// entry.
inline const std::vector<WalkCase>& walkCases() {
    // Moves by X become blanks only when characters follow. In "(A,3(2X,'ab',1X),A)" the 1X ending
    // a pass joins the next 2X, giving three blanks between the "ab"s and one before "b". The
    // groups repeated 2147483647 times would not finish in useful time if walked pass by pass.
    // Numbers under A are taken as bytes, lowest first: 1701209960 is hexadecimal 65666768, so A2
    // writes "hg".
    static const std::vector<WalkCase> cases = {
        WalkCase{{"ProgramsResultLine"}, "('',F6.1,1X,A,1X,F6.1)", "real 6\nchar =\nreal 6\n", "   6.0 =    6.0\r\n"},
        WalkCase{{"BlanksTabsAndCase"}, "( F 6 . 1 ,\t1X , a)", "real 6\nchar =\n", "   6.0 =\r\n"},
        WalkCase{{"MoveRightAtEndLeavesNoTrace"}, "(F6.1,1X)", "real 6\n", "   6.0\r\n"},
        WalkCase{{"MoveRightFirst"}, "(1X,F6.1)", "real 6\n", "    6.0\r\n"},
        WalkCase{{"BareX"}, "(A,X,A)", "char a\nchar b\n", "a b\r\n"},
        WalkCase{{"StopsAtTheFirstDescriptorWithoutAnItem"}, "(F6.1,1X,A,1X,F6.1)", "real 6\n", "   6.0\r\n"},
        WalkCase{{"NoItemsWritesLiteralsUpToADescriptor"}, "('ab',\"cd\",F6.1,'ef')", "", "abcd\r\n"},
        WalkCase{{"NoItemsNoLiterals"}, "(F6.1)", "", "\r\n"},
        WalkCase{{"DoubledDelimiters"}, "('it''s',\"a \"\"b\"\"\")", "", "it'sa \"b\"\r\n"},
        WalkCase{{"AWidths"}, "(A3,'|',A5,'|',A)", "char abcdef\nchar ab\nchar xyz\n", "abc|   ab|xyz\r\n"},
        WalkCase{{"RealAndIntegerUnderA"}, "(A,A2)", "realbits 41424344\nint 1701209960\n", "DCBAhg\r\n"},
        WalkCase{{"RevertsToTheFirstEntry"}, "('<',F4.1)", "real 1\nreal 2\nreal 3\n", "< 1.0\r\n< 2.0\r\n< 3.0\r\n"},
        WalkCase{{"RevertsToTheLastOuterGroup"},
                 "('h',(A,'-'),2(A))",
                 "char a\nchar b\nchar c\nchar d\nchar e\n",
                 "ha-bc\r\nde\r\n"},
        WalkCase{{"GroupRepeats"}, "(2('[',A,']'))", "char a\nchar b\n", "[a][b]\r\n"},
        WalkCase{{"RepeatedDescriptor"}, "(3F4.1)", "real 1\nreal 2\nreal 3\nreal 4\n", " 1.0 2.0 3.0\r\n 4.0\r\n"},
        WalkCase{{"CharacterUnderF"}, "(F6.1)", "char x\n", "", 6205},
        WalkCase{{"CharacterWithoutDescriptor"}, "('a')", "char x\n", "", 6205},
        WalkCase{{"RealWithoutDescriptor"}, "('a')", "real 1\n", "", 6206},
        WalkCase{{"IntegerUnderF"}, "(F6.1)", "int 1\n", "", 6207},
        WalkCase{{"IntegerWithoutDescriptor"}, "()", "int 1\n", "", 6207},
        WalkCase{{"MissingDecimals"}, "(F6.)", "real 1\n", "", 6980},
        WalkCase{{"MissingWidth"}, "(F.1)", "real 1\n", "", 6980},
        WalkCase{{"NoParenthesis"}, "F6.1", "real 1\n", "", 6981},
        WalkCase{{"NumberBeforeLiteral"}, "(2'a')", "", "", 6983},
        WalkCase{{"NumberBeforeClosingParenthesis"}, "(A,2)", "char a\n", "", 6983},
        WalkCase{{"TooDeep"}, "(" + std::string(17, '(') + "A" + std::string(17, ')') + ")", "char a\n", "", 6986},
        WalkCase{{"SixteenDeep"}, "(" + std::string(16, '(') + "A" + std::string(16, ')') + ")", "char a\n", "a\r\n"},
        WalkCase{{"WidthWithoutPoint"}, "(F6)", "real 1\n", "", 6987},
        WalkCase{{"UnclosedLiteral"}, "('abc", "", "", 6988},
        WalkCase{{"LiteralClosingAtTheEnd"}, "('abc'", "", "", 6988},
        WalkCase{{"NoFinalParenthesis"}, "(F6.1", "real 1\n", "", 6988},
        WalkCase{{"SecondComma"}, "(F6.1,,A)", "real 1\n", "", 6989},
        WalkCase{{"CommaFirst"}, "(,A)", "char a\n", "", 6989},
        WalkCase{{"UnknownDescriptor"}, "(Q5)", "int 1\n", "", 6989},
        WalkCase{{"RepeatedInteger"}, "(3I3)", "int 1\nint 2\nint 3\nint 4\n", "  1  2  3\r\n  4\r\n"},
        WalkCase{{"IntegersInGroupsAndReversion"},
                 "('<',2(I2,Z2))",
                 "int 1\nint 10\nint 2\nint 11\nint 3\n",
                 "< 1 A 2 B\r\n 3\r\n"},
        WalkCase{{"IntegerAmongText"}, "(A,I0,A,B0)", "char x\nint -5\nchar y\nint 2\n", "x-5y10\r\n"},
        WalkCase{{"BlankIntegerFieldAtTheEnd"}, "(A,I3.0)", "char x\nint 0\n", "x   \r\n"},
        WalkCase{{"RealUnderI"}, "(I5)", "real 1\n", "", 6208},
        WalkCase{{"RealUnderZSecond"}, "(I2,Z8)", "int 1\nreal 1\n", "", 6208},
        WalkCase{{"CharacterUnderZ"}, "(Z8)", "char x\n", "", 6209},
        WalkCase{{"CharacterUnderRepeatedB"}, "(2B4)", "int 1\nchar x\n", "", 6209},
        WalkCase{{"DigitsBeyondWidth"}, "(I3.4)", "int 1\n", "", 6984},
        WalkCase{{"DigitsBeyondWidthMetWithoutItems"}, "('a',O2.3)", "", "", 6984},
        WalkCase{{"DigitsWithWidthZero"}, "(Z0.4)", "int 10\n", "000A\r\n"},
        WalkCase{{"IntegerWithoutWidth"}, "(I)", "int 1\n", "", 6980},
        WalkCase{{"IntegerWithoutDigits"}, "(I5.)", "int 1\n", "", 6980},
        WalkCase{{"IntegerFieldTooWideToHold"}, "(I2147483647)", "int 1\n", "", 6700},
        WalkCase{{"NumberTooLarge"}, "(2147483648X,A)", "char a\n", "", 6991},
        WalkCase{{"ErrorAfterTheWrittenPart"}, "('ab',A,Q)", "char c\n", "", 6989},
        WalkCase{{"ErrorNeverReached"}, "(F6.1,F6.1,,A)", "real 1\n", "   1.0\r\n"},
        WalkCase{{"IdleGroupsCostNoTime"}, "(2147483647(2147483647(''),2147483647(0X)),A)", "char a\n", "a\r\n"},
        WalkCase{{"MovesAtTheEndCostNoTime"}, "(A,2147483647(2147483647X))", "char a\n", "a\r\n"},
        WalkCase{{"MovesInGroups"}, "(A,2(3X),A)", "char a\nchar b\n", "a      b\r\n"},
        // A group that takes no item writes the same in every pass: the
        // moves of one pass are owed to the next pass's first characters.
        WalkCase{{"PassesOwePassesTheirMoves"}, "(A,3(2X,'ab',1X),A)", "char a\nchar b\n", "a  ab   ab   ab b\r\n"},
        WalkCase{{"NestedGroupsWithoutItems"}, "(2('<',2('-'),'>'),1X)", "", "<--><-->\r\n"},
        WalkCase{{"EmptyLiteralWritesTheMovesOfEachPass"}, "(3(1X,''),A)", "char a\n", "   a\r\n"},
        WalkCase{{"RecordTooLongToHold"}, "(2147483647('ab'))", "", "", 6700},
        WalkCase{{"FieldTooWideToHold"}, "(F2147483647.1)", "real 1\n", "", 6700},
        WalkCase{{"BlanksTooManyToHold"}, "(2147483647X,A)", "char a\n", "", 6700},
        WalkCase{{"TextAfterTheFormatIgnored"}, "(A) junk (", "char a\n", "a\r\n"},
    };
    return cases;
}

// The formats of the suite's other cases.
inline constexpr const char* INFINITIES_FORMAT = "(F6.1,F3.1,F8.2)";
// The widths 7, 7 and 6 just hold "1#QNAN.", "1#SNAN." and "1#IND.", and the 1X entries make the
// blanks the test expects between them.
inline constexpr const char* NANS_FORMAT = "(F7.1,1X,F7.1,1X,F6.1)";
// Order and widths must match the descriptors array of the sweep test, which ends a record after
// the field of width 20. Each value is sent four times, once per field, so the next value reverts
// to the start and opens a new record.
inline constexpr const char* SWEEP_FORMAT = "(F6.1,1X,F12.3,1X,F9.0,1X,F20.7)";
// 16777215 blanks and the one-character item make 16777216 characters, exactly 16 MiB. The line
// end adds two bytes to the file but does not count against the bound.
inline constexpr const char* LONGEST_RECORD_FORMAT = "(16777215X,A)";
// One blank more makes 16777217 characters with the item, and the statement ends in error 6700.
inline constexpr const char* RECORD_ONE_TOO_LONG_FORMAT = "(16777216X,A)";

}  // namespace format_cases
