// Output statements' records to the console or to a file unit.
#include "units/connection.h"

namespace textio {
namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

std::string_view Connection::name() const {
    return std::visit([](const auto* target) { return target->name(); }, target_);
}

void Connection::startOutput() const {
    std::visit(Overloaded{[](Console*) {}, [](FileUnit* file) { startFileOutput(*file); }}, target_);
}

void Connection::writeRecord(std::string_view record) const {
    std::visit(Overloaded{[record](Console* console) { console->writeRecord(record); },
                          [record](FileUnit* file) { writeFileRecord(*file, record); }},
               target_);
}

}  // namespace textio
