// What the programs say and write, as the tests and fuzzers expect it.
#pragma once

#include <cstdint>
#include <string>

namespace support {

// The divisor program.
inline const std::string DIVISOR_PROMPT = "uneti celobrojnu vrednost ciji se delioci deljivi sa tri traze";
inline const std::string DIVISORS_FOUND = "svi delioci deljivi sa 3 su u fajlu \"delioci.dat\"";
inline const std::string NO_DIVISORS = "broj nema delioce deljive sa tri";

// The sum comparison program.
inline const std::string FIRST_PROMPT = "uneti prva tri broja";
inline const std::string SECOND_PROMPT = "uneti druga tri broja";
inline const std::string SUMS_EQUAL = "sume su jednake";
inline const std::string FIRST_GREATER = "suma prva tri broja je veca od sume druga tri broja";
inline const std::string FIRST_LESS = "suma prva tri broja je manja od sume druga tri broja";
inline const std::string SUMS_CLOSING = "rezultat poredjenja se nalazi u fajlu \"izlaz.dat\"";

// The list-directed record of one integer in a file: a blank for line
// control, the value right-aligned in eleven columns, CR LF.
inline std::string listIntegerRecord(std::int64_t value) {
    std::string digits = std::to_string(value);
    return std::string(12 - digits.size(), ' ') + digits + "\r\n";
}

inline const std::string RECORD_3 = listIntegerRecord(3);

}  // namespace support
