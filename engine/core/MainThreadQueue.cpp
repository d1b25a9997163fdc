/*
 * Swaps posted work into a second vector before running it, so callbacks may post safely.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Guarded.h"

namespace eng {

void MainThreadQueue::Run(Log& log) {
    if (queue_.empty()) return;
    batch_.swap(queue_);
    for (auto& work : batch_)
        Guarded(log, "main-thread callback", "world", work);
    batch_.clear();
}

} // namespace eng
