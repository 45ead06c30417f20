// One handler for each kind a variant holds, for std::visit: every layer
// reads its variants this way, so that a kind added to a variant and left
// unhandled anywhere fails to compile there.
#pragma once

namespace textio {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace textio
