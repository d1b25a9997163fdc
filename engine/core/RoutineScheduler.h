#pragma once

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// An owner of routines: what StopHost stops together, and the name log messages give.
class IRoutineHost {
public:
    virtual ~IRoutineHost() = default;
    /// The name log lines about its routines use (an object's name, say).
    virtual std::string RoutineHostName() const = 0;
};

/// Runs routines: their first step inside Start, the later ones in Tick, paced by what each step
/// yielded. Steps may start and stop routines freely. Single-threaded; not copyable.
class RoutineScheduler {
public:
    /// Reads the clocks from `time` (owned by the World) and writes failures to `log`; both must
    /// outlive the scheduler.
    RoutineScheduler(Log& log, const Time& time);
    /// Stops every routine still running.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine: runs its first step inside this call, returns its handle. `host` (may be null =
    /// the world itself) identifies the owner for StopHost and for log messages and must stay valid while
    /// the routine runs; `pin` is kept alive while the routine runs (the owner's shared_ptr, so a routine
    /// never runs on freed memory). An empty or ended routine gives an empty handle. A step that throws
    /// ends the routine and is logged as "Exception in routine of '{host's name}': {message}".
    RoutineHandle Start(Routine routine, IRoutineHost* host = nullptr, std::shared_ptr<void> pin = {});
    /// As Start, on behalf of `owner`: it is pinned, and failures are logged with its name instead of the
    /// host's (a shared host running a component's routine).
    RoutineHandle StartFor(Routine routine, IRoutineHost* host, std::shared_ptr<const IRoutineHost> owner);
    /// Stops every routine hosted by `host` (null: those of the world); O(routines of that host).
    void StopHost(const IRoutineHost* host);
    /// Stops every routine.
    void StopAll();
    /// The frame's pass: steps every routine that is due. Called once per frame, after the updates.
    void Tick();
    /// Routines started and neither ended nor stopped.
    std::size_t RunningCount() const { return running_; }
    /// True when the handle's routine ended because an exception escaped one of its steps (or its
    /// wait-until predicate); it was logged as "Exception in routine of '{name}': {message}".
    static bool Failed(const RoutineHandle& handle) noexcept;

private:
    friend class RoutineHandle;
    enum class Wait : std::uint8_t;
    struct Entry;
    struct HostSlot;

    RoutineHandle Launch(Routine routine, IRoutineHost* host, std::shared_ptr<void> pin, bool pinNames);
    void Stop(detail::RoutineState* state);
    bool DueOtherwise(const Entry& entry, std::uint64_t frame, bool& testPredicate) const;
    void RunStep(std::size_t index, bool testPredicate, std::uint64_t frame);
    void Park(Entry& entry, const YieldValue& value);
    void End(std::size_t index);
    /// Inside a catch block: marks the routine failed and logs the exception in flight.
    void Fail(detail::RoutineState& state);
    void WakeWaiters(detail::RoutineState& target);
    void RunReady();
    void CompactIfIdle();

    void LinkHost(detail::RoutineState& state);
    void UnlinkHost(detail::RoutineState& state);
    detail::RoutineState** FindHostHead(const IRoutineHost* host);
    detail::RoutineState*& InsertHost(const IRoutineHost* host);
    void EraseHost(const IRoutineHost* host);

    Log& log_;
    const Time& time_;
    /// In start order; a stopped routine leaves a hole (null frame) until the next compaction, so that
    /// indices stay put while anything iterates.
    std::vector<Entry> entries_;
    std::size_t running_ = 0;
    std::size_t holes_ = 0;
    /// Nonzero while a pass, a first step in Start or a stop walks the entries: no compaction then.
    int busy_ = 0;
    bool inPass_ = false;
    /// Waiters whose target ended during the pass, to be stepped right after.
    std::vector<detail::RoutineState*> ready_;
    /// Open-addressing table host -> first of its routines (their states are linked through the host).
    std::vector<HostSlot> hosts_;
    std::size_t hostCount_ = 0;
    detail::RoutineState* worldHead_ = nullptr;
};

} // namespace eng
