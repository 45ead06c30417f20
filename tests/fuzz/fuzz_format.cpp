// Any format text with any list of items in a formatted output statement.
// The statement writes its records or ends with one of the errors of
// formatted writing.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include <algorithm>

#include "fuzz_platform.h"
#include "textio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<int> formatErrors = {6205, 6206, 6207, 6700, 6980, 6981,
                                               6983, 6986, 6987, 6988, 6989, 6991};
    if (size == 0) return 0;
    // The first byte: how many items follow (low three bits) and whether
    // the format text is NUL-terminated (top bit).
    std::size_t at = 1;
    const int items = data[0] & 7;
    const bool terminated = data[0] & 0x80;
    auto word = [&]() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && at < size; ++i) value |= std::uint32_t{data[at++]} << (8 * i);
        return value;
    };
    struct Item {
        int kind;
        std::uint32_t value;
        std::string text;
    };
    std::vector<Item> list;
    for (int k = 0; k < items && at < size; ++k) {
        Item item{data[at++] % 3, 0, {}};
        if (item.kind == 2) {
            std::size_t n = at < size ? data[at++] % 16 : 0;
            n = std::min(n, size - at);
            item.text.assign(reinterpret_cast<const char*>(data + at), n);
            at += n;
        } else {
            item.value = word();
        }
        list.push_back(item);
    }
    std::string format(reinterpret_cast<const char*>(data + at), size - at);

    fuzzing::beginRun(nullptr, 0, false);
    try {
        beginWrite(UNIT_CONSOLE_OUT, format.c_str(), terminated ? -1 : static_cast<std::int32_t>(format.size()));
        for (const Item& item : list) {
            if (item.kind == 0) putReal(std::bit_cast<float>(item.value));
            if (item.kind == 1) putInteger(static_cast<std::int32_t>(item.value));
            if (item.kind == 2) putCharacter(item.text.data(), static_cast<std::int32_t>(item.text.size()));
        }
        endWrite();
    } catch (const fuzzing::ProcessEnded& ended) {
        if (ended.status != 1 || !formatErrors.count(fuzzing::reportedError())) std::abort();
    }
    fuzzing::endRun();
    return 0;
}
