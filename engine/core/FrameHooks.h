#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Log;

/// Where an engine subsystem hooks into the frame. See World::Step for the full order.
enum class FramePhase {
    Input,      ///< input edges, after the main-thread queue
    FixedStep,  ///< once per fixed step, after the behaviours' fixed hooks (physics and its callbacks)
    PointerUi,  ///< UI pointer events, after the routine pass
    Animation,  ///< timelines, then animation evaluation with its IK passes
    LateCamera, ///< after every late update, before LateLast: cameras that follow what moved (a camera controller)
    LateLast,   ///< after every late update and LateCamera (the camera rig's switcher, which has the last word)
    EndOfFrame, ///< after deferred destroys (scene loads requested this frame)
    Count
};

/// The hooks of engine subsystems, per frame phase, each phase in the order they were added. A hook that
/// throws is logged (owner "world") and ends only its own call.
class FrameHooks {
public:
    /// Adds a hook to a phase; returns the id that removes it.
    int Add(FramePhase phase, std::function<void()> hook);
    /// Removes the hook of that id from whichever phase holds it; unknown ids are ignored.
    void Remove(int id);
    /// Runs the hooks of `phase`. Hooks added or removed meanwhile take effect from the next pass.
    void Run(FramePhase phase, Log& log) {
        // Most phases have no hook in most runs; keep that case a compare in the frame.
        if (!lists_[static_cast<std::size_t>(phase)].empty()) RunList(phase, log);
    }

private:
    struct Entry {
        int id;
        // Shared so a pass can run over a snapshot while hooks add or remove hooks, without copying callables.
        std::shared_ptr<std::function<void()>> fn;
    };

    void RunList(FramePhase phase, Log& log);

    std::array<std::vector<Entry>, static_cast<std::size_t>(FramePhase::Count)> lists_;
    std::vector<Entry> snapshot_;
    int nextId_ = 1;
};

} // namespace eng
