// The divisor search as a plain loop, for the benchmark's comparison
// program: every candidate divided, n % i == 0 && i % 3 == 0.
#include "divisor_search.h"

namespace varnelo_2 {

bool divisorKernelAvailable(DivisorKernel kernel) { return kernel == DivisorKernel::SCALAR; }
DivisorKernel bestDivisorKernel() { return DivisorKernel::SCALAR; }
const char* divisorKernelName(DivisorKernel) { return "plain"; }

void searchDivisors(std::int32_t n, DivisorFound found, DivisorKernel) {
    for (std::int32_t candidates = n, i = 0; candidates > 0; --candidates) {
        ++i;
        if (n % i == 0 && i % 3 == 0) found(i);
    }
}

void searchDivisors(std::int32_t n, DivisorFound found) { searchDivisors(n, found, DivisorKernel::SCALAR); }

}  // namespace varnelo_2
