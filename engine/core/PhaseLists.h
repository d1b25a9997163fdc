#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace eng {

class Behavior;
class Log;

/// The per-frame lists of live behaviours: updates, fixed steps and late updates, each holding only the
/// behaviours whose type overrides that hook, in the order they joined. A hook that throws is logged with
/// its object's name and ends only its own call.
class PhaseLists {
public:
    /// Adds `b` to every phase its type takes part in and it is not in yet.
    void Add(Behavior& b);
    /// Takes `b` out of every phase at once; its slots stay as holes until Compact, so a pass in progress
    /// keeps its indices.
    void Remove(Behavior& b);
    /// Closes the holes; only when no pass runs (the end of the frame).
    void Compact();

    /// Each runs its hook on the behaviours that were in the list when it began, skipping those removed
    /// meanwhile; it stops early once `stop` turns true (the application quit).
    void RunUpdates(Log& log, const bool& stop);
    void RunFixedSteps(Log& log, const bool& stop);
    void RunLateUpdates(Log& log, const bool& stop);

private:
    struct List {
        std::vector<Behavior*> items;
        std::size_t holes = 0;
    };
    template <void (Behavior::*Hook)()> void Run(std::size_t phase, Log& log, const bool& stop);

    std::array<List, 3> lists_;
};

} // namespace eng
