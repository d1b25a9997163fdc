#pragma once

#include <cstdint>

namespace bench {

/// Heap allocations made by this process so far (every global operator new counts one).
std::uint64_t AllocCount();

} // namespace bench
