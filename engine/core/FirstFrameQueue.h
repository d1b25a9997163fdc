#pragma once

#include <memory>
#include <vector>

namespace eng {

class Behavior;
class Component;
class Log;
class PhaseLists;

/// Behaviours enabled for the first time, waiting for their first-frame hook (step 5 of the frame). An entry
/// keeps only a weak hold on its behaviour, so one destroyed and freed before its pass is skipped without
/// being touched.
class FirstFrameQueue {
public:
    /// Queues `b` (not queued yet, owned by a shared_ptr like every component).
    void Push(Behavior& b);
    /// Runs the first-frame hook of every behaviour queued before this call that is still live and has not
    /// had it, then adds it to its phases. Behaviours queued meanwhile wait for the next pass. A hook that
    /// throws is logged with its object's name; the behaviour still joins its phases.
    void Run(Log& log, PhaseLists& phases);
    /// Forgets every entry.
    void Clear() { pending_.clear(); }

private:
    struct Entry {
        Behavior* behavior;
        std::weak_ptr<Component> life;
    };
    std::vector<Entry> pending_;
    std::vector<Entry> batch_;
};

} // namespace eng
