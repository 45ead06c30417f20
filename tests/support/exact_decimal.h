// F w.d fields computed exactly, independently of the library: the
// reference for the formatted writing tests and the format fuzzer.
#pragma once

#include <string>

namespace support {

// The w characters of the field of a finite single-precision value, for
// w up to 38 and d up to 20: the value's exact binary expansion rounded
// half away from zero at the d-th decimal or the seventh significant
// digit, whichever comes first.
std::string exactField(float value, int w, int d);

}  // namespace support
