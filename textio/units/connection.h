// A connection: what an output statement writes its records to, the
// console or a file unit, by type and never both. The one place where the
// two are told apart.
#pragma once

#include <string_view>
#include <variant>

#include "units/console.h"
#include "units/file_unit.h"

namespace textio {

class Connection {
public:
    explicit Connection(Console& console) : target_(&console) {}
    explicit Connection(FileUnit& file) : target_(&file) {}

    std::string_view name() const;

    // The start of an output statement, before any record: the first one
    // on a file that existed cuts it at the write position.
    void startOutput() const;

    // Writes one record: on the console with its line control, in a file
    // followed by CR LF.
    void writeRecord(std::string_view record) const;

private:
    std::variant<Console*, FileUnit*> target_;
};

}  // namespace textio
