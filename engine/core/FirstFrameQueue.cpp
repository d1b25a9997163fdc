#include "engine/core/FirstFrameQueue.h"

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/PhaseLists.h"

namespace eng {

void FirstFrameQueue::Push(Behavior& b) {
    b.firstFramePending_ = true;
    pending_.push_back({&b, b.weak_from_this()});
}

void FirstFrameQueue::Run(Log& log, PhaseLists& phases) {
    if (pending_.empty()) return;
    batch_.swap(pending_);
    for (const Entry& e : batch_) {
        // A behaviour destroyed after it was queued may be freed by now (at the end of its frame, or at once
        // by DestroyImmediate or a scene unload in an earlier hook of this pass). The hold keeps it in
        // memory while its hook runs, should that hook free its own object.
        const std::shared_ptr<Component> hold = e.life.lock();
        if (!hold) continue;
        Behavior* b = e.behavior;
        b->firstFramePending_ = false;
        if (b->IsDestroyed() || !b->live_ || b->firstFrameDone_) continue;
        b->firstFrameDone_ = true;
        Guarded(log, "first frame", *b, [b] { b->OnFirstFrame(); });
        if (b->live_ && !b->IsDestroyed()) phases.Add(*b);
    }
    batch_.clear();
}

} // namespace eng
