// Output statements' records to the console or to a file unit.
#include "units/connection.h"

#include "common/overloaded.h"

namespace textio {

std::string_view Connection::name() const {
    return std::visit([](const auto* target) { return target->name(); }, target_);
}

void Connection::startOutput() const {
    std::visit(Overloaded{[](Console*) {}, [](FileUnit* file) { file->startOutput(); }}, target_);
}

void Connection::writeRecord(std::string_view record) const {
    std::visit(Overloaded{[record](Console* console) { console->writeRecord(record); },
                          [record](FileUnit* file) { file->writeRecord(record); }},
               target_);
}

}  // namespace textio
