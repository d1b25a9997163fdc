#include "engine/core/FrameHooks.h"

#include "engine/core/Guarded.h"

#include <algorithm>

namespace eng {

namespace {
constexpr const char* HOOK_NAMES[static_cast<std::size_t>(FramePhase::Count)] = {
    "input hook",       "fixed-step hook", "pointer UI hook",  "animation hook",
    "late-camera hook", "late-last hook",  "end-of-frame hook"};
} // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> hook) {
    const int id = nextId_++;
    lists_[static_cast<std::size_t>(phase)].push_back({id, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void FrameHooks::Remove(int id) {
    for (auto& list : lists_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }), list.end());
}

void FrameHooks::RunList(FramePhase phase, Log& log) {
    const auto& list = lists_[static_cast<std::size_t>(phase)];
    // A hook may add or remove hooks of its own phase: run over a snapshot kept in a reused buffer. Passes
    // nest (a hook may run a scene load that runs hooks), so the buffer is per depth.
    const std::size_t base = snapshot_.size();
    snapshot_.insert(snapshot_.end(), list.begin(), list.end());
    const std::size_t end = snapshot_.size();
    for (std::size_t i = base; i < end; ++i) {
        const std::shared_ptr<std::function<void()>> fn = snapshot_[i].fn;
        Guarded(log, HOOK_NAMES[static_cast<std::size_t>(phase)], "world", *fn);
    }
    snapshot_.resize(base);
}

} // namespace eng
