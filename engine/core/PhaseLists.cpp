/*
 * Keeps arrays of behaviour pointers, one per phase, while the behaviour stores its own index in
 * each, so joining and leaving need no search. Removal nulls the entry, passes skip nulls, and
 * compaction packs the survivors in order and rewrites their indices. Slot and array must change
 * together, or a later removal would clear another behaviour's entry.
 */
#include "engine/core/PhaseLists.h"

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"

#include <cstdint>

namespace eng {

namespace {
// Indexed like Behavior::slots_ and the bits of PhaseBits.
constexpr std::size_t UPDATE = 0, FIXED = 1, LATE = 2;
constexpr const char* HOOK_NAMES[3] = {"update", "fixed step", "late update"};
} // namespace

void PhaseLists::Add(Behavior& b) {
    for (std::size_t p = 0; p < lists_.size(); ++p) {
        // A negative slot means not listed, so adding twice is harmless; phases_ of 0b101 joins
        // update and late update.
        if (!(b.phases_ & (1u << p)) || b.slots_[p] >= 0) continue;
        List& list = lists_[p];
        b.slots_[p] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&b);
    }
}

void PhaseLists::Remove(Behavior& b) {
    for (std::size_t p = 0; p < lists_.size(); ++p) {
        if (b.slots_[p] < 0) continue;
        List& list = lists_[p];
        list.items[static_cast<std::size_t>(b.slots_[p])] = nullptr;
        ++list.holes;
        b.slots_[p] = -1;
    }
}

void PhaseLists::Compact() {
    for (std::size_t p = 0; p < lists_.size(); ++p) {
        List& list = lists_[p];
        if (list.holes == 0) continue;
        std::size_t out = 0;
        for (Behavior* b : list.items) {
            if (!b) continue;
            b->slots_[p] = static_cast<std::int32_t>(out);
            // Writing in place works because out never passes the read position: [A, null, C]
            // becomes [A, C], and C's slot goes from 2 to 1.
            list.items[out++] = b;
        }
        list.items.resize(out);
        list.holes = 0;
    }
}

template <void (Behavior::*Hook)()> void PhaseLists::Run(std::size_t phase, Log& log, const bool& stop) {
    List& list = lists_[phase];
    // Index loop up to the size at the start: behaviours enabled during the pass wait for the next frame,
    // and removal only clears a slot, so indices stay valid.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behavior* b = list.items[i];
        if (!b) continue;
        Guarded(log, HOOK_NAMES[phase], *b, [b] { (b->*Hook)(); });
        // Read through a reference, so a hook that sets it ends the pass before the next
        // behaviour.
        if (stop) return;
    }
}

void PhaseLists::RunUpdates(Log& log, const bool& stop) {
    Run<&Behavior::OnUpdate>(UPDATE, log, stop);
}
void PhaseLists::RunFixedSteps(Log& log, const bool& stop) {
    Run<&Behavior::OnFixedStep>(FIXED, log, stop);
}
void PhaseLists::RunLateUpdates(Log& log, const bool& stop) {
    Run<&Behavior::OnLateUpdate>(LATE, log, stop);
}

} // namespace eng
