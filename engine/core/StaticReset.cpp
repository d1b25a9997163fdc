#include "engine/core/StaticReset.h"

#include <vector>

namespace eng {
namespace {
// Only filled during static initialisation; never changes afterwards.
std::vector<void (*)()>& Registry() {
    static std::vector<void (*)()> registry;
    return registry;
}
} // namespace

StaticReset::StaticReset(void (*reset)()) {
    Registry().push_back(reset);
}

void StaticReset::RunAll() {
    for (auto* reset : Registry())
        reset();
}

} // namespace eng
