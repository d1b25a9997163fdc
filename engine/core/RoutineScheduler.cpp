#include "engine/core/RoutineScheduler.h"

#include "engine/core/Guarded.h"

#include <cassert>
#include <new>
#include <utility>

namespace eng {
namespace detail {

/// Everything about one started routine that must outlive its frame while handles to it exist.
/// Pooled (FramePool), reference-counted by the handles plus one reference held while it runs.
struct RoutineState {
    std::uint32_t refs = 0;
    /// False once stopped or ended.
    bool running = true;
    bool hostLinked = false;
    /// Ended by an exception escaping a step.
    bool failed = false;
    /// The pin is an IRoutineHost whose name failures are logged with (StartFor).
    bool pinNames = false;
    /// The last value, copied from the frame when it ends.
    RoutineValue last;
    /// Set while the frame exists; LastValue reads it there meanwhile.
    Routine::promise_type* promise = nullptr;
    RoutineScheduler* scheduler = nullptr;
    /// Index of its entry in the scheduler.
    std::size_t slot = 0;
    const IRoutineHost* host = nullptr;
    std::shared_ptr<void> pin;
    RoutineState* hostPrev = nullptr;
    RoutineState* hostNext = nullptr;
    /// The routine this one waits on, while linked among that one's waiters.
    RoutineState* target = nullptr;
    RoutineState* waitPrev = nullptr;
    RoutineState* waitNext = nullptr;
    RoutineState* waitersHead = nullptr;
    RoutineState* waitersTail = nullptr;
};

// Kept small: eight bytes more cost a start measurably (bench_routines, BM_StartFinish).
static_assert(sizeof(RoutineState) <= 15 * sizeof(void*));

namespace {

RoutineState* NewState() {
    return ::new (FramePool::Allocate(sizeof(RoutineState))) RoutineState();
}

void Retain(RoutineState* state) noexcept {
    if (state != nullptr) ++state->refs;
}

void Release(RoutineState* state) noexcept {
    if (state != nullptr && --state->refs == 0) {
        state->~RoutineState();
        FramePool::Free(state, sizeof(RoutineState));
    }
}

} // namespace
} // namespace detail

using detail::RoutineState;

namespace {

// So that a 1 s wait at 1/60 s frames lasts exactly 60 frames despite rounding in the summed time.
constexpr double WAIT_TOLERANCE = 1e-6;

/// Holds off compaction (and marks the pass, given `inPass`) while it lives, even if a log sink throws
/// out of a failure report.
class BusyScope {
public:
    explicit BusyScope(int& busy, bool* inPass = nullptr) : busy_(busy), inPass_(inPass) {
        ++busy_;
        if (inPass_ != nullptr) *inPass_ = true;
    }
    ~BusyScope() {
        --busy_;
        if (inPass_ != nullptr) *inPass_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& busy_;
    bool* inPass_;
};

std::size_t HashOf(const IRoutineHost* host, std::size_t mask) {
    auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(host));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x) & mask;
}

} // namespace

enum class RoutineScheduler::Wait : std::uint8_t {
    NextFrame,   ///< None or an integer: the next frame.
    Until,       ///< A predicate, tested once per pass from the next frame on.
    Seconds,     ///< Game time >= deadline, from the next frame on.
    RealSeconds, ///< Real time >= deadline, from the next frame on.
    Handle,      ///< Linked among a routine's waiters; woken when it ends.
    Poll,        ///< A routine of another scheduler: polled each pass.
    Ready,       ///< The awaited routine ended: step in this pass (or the next, if outside one).
};

struct RoutineScheduler::Entry {
    std::coroutine_handle<Routine::promise_type> coro; ///< Null: a hole left by an ended routine.
    RoutineState* state;
    std::uint64_t frame; ///< Frame of the last step.
    double deadline;
    Wait wait;
    bool executing;     ///< Inside its step (or its predicate): its frame must not be destroyed now.
    bool stopRequested; ///< Stopped while executing: ended once the step returns.
};

struct RoutineScheduler::HostSlot {
    const IRoutineHost* host = nullptr; ///< Null: free.
    RoutineState* head = nullptr;
};

RoutineHandle::RoutineHandle(RoutineState* state) noexcept : state_(state) {
    detail::Retain(state_);
}

RoutineHandle::RoutineHandle(const RoutineHandle& other) noexcept : state_(other.state_) {
    detail::Retain(state_);
}

RoutineHandle& RoutineHandle::operator=(const RoutineHandle& other) noexcept {
    detail::Retain(other.state_);
    detail::Release(state_);
    state_ = other.state_;
    return *this;
}

RoutineHandle& RoutineHandle::operator=(RoutineHandle&& other) noexcept {
    if (this != &other) {
        detail::Release(state_);
        state_ = std::exchange(other.state_, nullptr);
    }
    return *this;
}

RoutineHandle::~RoutineHandle() {
    detail::Release(state_);
}

bool RoutineHandle::Running() const noexcept {
    return state_ != nullptr && state_->running;
}

void RoutineHandle::Stop() const {
    if (Running()) state_->scheduler->Stop(state_);
}

RoutineValue RoutineHandle::LastValue() const noexcept {
    if (state_ == nullptr) return {};
    return state_->promise != nullptr ? state_->promise->last : state_->last;
}

RoutineScheduler::RoutineScheduler(Log& log, const Time& time) : log_(log), time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    assert(busy_ == 0 && "a scheduler must not be destroyed from inside one of its steps");
    StopAll();
}

// Inlined into the pass: this is the per-routine cost of every frame.
[[gnu::always_inline]] inline void RoutineScheduler::RunStep(std::size_t index, bool testPredicate,
                                                             std::uint64_t frame) {
    const auto coro = entries_[index].coro;
    entries_[index].executing = true;
    bool stepped = true;
    bool alive = true;
    // Entries may be appended (and the vector moved) during the step: only the index is kept across it.
    try {
        if (testPredicate) [[unlikely]] {
            SmallFunction<bool()>& predicate = Routine::CurrentOf(coro).Predicate();
            stepped = !predicate || predicate();
        }
        if (stepped) alive = Routine::StepFrame(coro);
    } catch (...) {
        Fail(*entries_[index].state);
        alive = false;
    }
    Entry& e = entries_[index];
    e.executing = false;
    if (!alive || e.stopRequested) [[unlikely]] {
        End(index);
        return;
    }
    if (!stepped) return;
    e.frame = frame;
    const YieldValue& value = Routine::CurrentOf(coro);
    if (value.kind() == YieldValue::Kind::None || value.kind() == YieldValue::Kind::Int) [[likely]] {
        e.wait = Wait::NextFrame;
    } else {
        Park(e, value);
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, IRoutineHost* host, std::shared_ptr<void> pin) {
    return Launch(std::move(routine), host, std::move(pin), false);
}

RoutineHandle RoutineScheduler::StartFor(Routine routine, IRoutineHost* host,
                                         std::shared_ptr<const IRoutineHost> owner) {
    const bool named = owner != nullptr;
    return Launch(std::move(routine), host, std::const_pointer_cast<IRoutineHost>(std::move(owner)), named);
}

RoutineHandle RoutineScheduler::Launch(Routine routine, IRoutineHost* host, std::shared_ptr<void> pin, bool pinNames) {
    if (routine.Done()) return {};
    if (holes_ * 4 > entries_.size()) CompactIfIdle();
    RoutineState* state = detail::NewState();
    RoutineHandle handle(state);
    state->host = host;
    state->pinNames = pinNames;
    LinkHost(*state);
    const std::size_t index = entries_.size();
    try {
        entries_.push_back(Entry{routine.h_, state, time_.frameCount, 0.0, Wait::NextFrame, false, false});
    } catch (...) {
        UnlinkHost(*state);
        throw;
    }
    const auto coro = routine.Release();
    detail::Retain(state);
    state->promise = &coro.promise();
    state->scheduler = this;
    state->slot = index;
    state->pin = std::move(pin);
    ++running_;
    const BusyScope busy(busy_); // the step may start routines in turn
    RunStep(index, false, time_.frameCount);
    return handle;
}

void RoutineScheduler::StopHost(const IRoutineHost* host) {
    {
        const BusyScope busy(busy_);
        // Each stop unlinks the routine from its host, so this drains the host's list, including
        // routines that frame destructors start on the same host meanwhile.
        while (RoutineState** head = FindHostHead(host))
            Stop(*head);
    }
    if (holes_ * 4 > entries_.size()) CompactIfIdle();
}

void RoutineScheduler::StopAll() {
    {
        const BusyScope busy(busy_);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].coro && entries_[i].state->running) Stop(entries_[i].state);
        }
    }
    CompactIfIdle();
}

bool RoutineScheduler::DueOtherwise(const Entry& e, std::uint64_t frame, bool& testPredicate) const {
    switch (e.wait) {
    case Wait::NextFrame:
        return e.frame < frame;
    case Wait::Until:
        testPredicate = true;
        return e.frame < frame;
    case Wait::Seconds:
        return e.frame < frame && time_.time >= e.deadline;
    case Wait::RealSeconds:
        return e.frame < frame && time_.realTime >= e.deadline;
    case Wait::Handle:
        return false;
    case Wait::Poll:
        return !Routine::CurrentOf(e.coro).Handle().Running();
    case Wait::Ready:
        return true;
    }
    return false;
}

void RoutineScheduler::Tick() {
    assert(!inPass_ && "Tick must not be called from inside a routine step");
    {
        const BusyScope pass(busy_, &inPass_);
        const std::uint64_t frame = time_.frameCount;
        // Routines started during the pass land past `count`, and are not due before the next frame anyway.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = entries_[i];
            if (!e.coro) continue;
            bool testPredicate = false;
            if (e.wait == Wait::NextFrame) [[likely]] {
                if (e.frame >= frame) continue;
            } else if (!DueOtherwise(e, frame, testPredicate)) {
                continue;
            }
            RunStep(i, testPredicate, frame);
            if (!ready_.empty()) [[unlikely]]
                RunReady();
        }
    }
    if (holes_ * 4 > entries_.size()) CompactIfIdle();
}

void RoutineScheduler::Stop(RoutineState* state) {
    if (!state->running) return;
    const std::size_t index = state->slot;
    if (entries_[index].executing) {
        state->running = false;
        --running_;
        UnlinkHost(*state);
        entries_[index].stopRequested = true;
        return;
    }
    End(index);
}

void RoutineScheduler::Park(Entry& e, const YieldValue& value) {
    switch (value.kind()) {
    case YieldValue::Kind::None:
    case YieldValue::Kind::Int:
    case YieldValue::Kind::Nested: // Never current: a nested routine is stepped in its parent's place.
        e.wait = Wait::NextFrame;
        break;
    case YieldValue::Kind::WaitUntil:
        e.wait = Wait::Until;
        break;
    case YieldValue::Kind::WaitSeconds:
        e.wait = Wait::Seconds;
        e.deadline = time_.time + value.Seconds() - WAIT_TOLERANCE;
        break;
    case YieldValue::Kind::WaitRealSeconds:
        e.wait = Wait::RealSeconds;
        e.deadline = time_.realTime + value.Seconds() - WAIT_TOLERANCE;
        break;
    case YieldValue::Kind::Handle: {
        RoutineState* target = value.Handle().state_;
        RoutineState& self = *e.state;
        if (target == nullptr || !target->running) {
            // Ended between its yield and here (a stop from a frame destructor, say): as if at once.
            e.wait = Wait::Ready;
            if (inPass_) {
                detail::Retain(&self);
                ready_.push_back(&self);
            }
        } else if (target->scheduler != this) {
            e.wait = Wait::Poll;
        } else {
            e.wait = Wait::Handle;
            self.target = target;
            self.waitPrev = target->waitersTail;
            self.waitNext = nullptr;
            (target->waitersTail != nullptr ? target->waitersTail->waitNext : target->waitersHead) = &self;
            target->waitersTail = &self;
        }
        break;
    }
    }
}

void RoutineScheduler::End(std::size_t index) {
    Entry& e = entries_[index];
    const auto coro = std::exchange(e.coro, nullptr);
    RoutineState* state = std::exchange(e.state, nullptr);
    ++holes_;
    if (state->running) --running_;
    if (RoutineState* target = state->target) {
        (state->waitPrev != nullptr ? state->waitPrev->waitNext : target->waitersHead) = state->waitNext;
        (state->waitNext != nullptr ? state->waitNext->waitPrev : target->waitersTail) = state->waitPrev;
        state->target = state->waitPrev = state->waitNext = nullptr;
    }
    state->last = coro.promise().last;
    state->running = false;
    state->promise = nullptr;
    state->scheduler = nullptr;
    UnlinkHost(*state);
    WakeWaiters(*state);
    std::shared_ptr<void> pin = std::move(state->pin);
    detail::Release(state);
    // Last, with the books already straight: frame destructors and the pin's owner may re-enter.
    coro.destroy();
}

void RoutineScheduler::Fail(RoutineState& state) {
    state.failed = true;
    // A pin given as an IRoutineHost was stored as the void pointer converted from it.
    const IRoutineHost* named = state.pinNames ? static_cast<const IRoutineHost*>(state.pin.get()) : state.host;
    LogCurrentException(log_, "routine", named != nullptr ? named->RoutineHostName() : std::string("world"));
}

bool RoutineScheduler::Failed(const RoutineHandle& handle) noexcept {
    return handle.state_ != nullptr && handle.state_->failed;
}

void RoutineScheduler::WakeWaiters(RoutineState& target) {
    while (RoutineState* waiter = target.waitersHead) {
        target.waitersHead = waiter->waitNext;
        waiter->target = waiter->waitPrev = waiter->waitNext = nullptr;
        entries_[waiter->slot].wait = Wait::Ready;
        if (inPass_) {
            detail::Retain(waiter);
            ready_.push_back(waiter);
        }
    }
    target.waitersTail = nullptr;
}

void RoutineScheduler::RunReady() {
    for (std::size_t k = 0; k < ready_.size(); ++k) {
        RoutineState* state = ready_[k];
        if (!state->running || state->scheduler != this) continue;
        const std::size_t index = state->slot;
        if (entries_[index].wait == Wait::Ready && !entries_[index].executing) {
            RunStep(index, false, time_.frameCount);
        }
    }
    for (RoutineState* state : ready_)
        detail::Release(state);
    ready_.clear();
}

void RoutineScheduler::CompactIfIdle() {
    if (busy_ != 0 || holes_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].coro) continue;
        if (kept != i) {
            entries_[kept] = entries_[i];
            entries_[kept].state->slot = kept;
        }
        ++kept;
    }
    entries_.resize(kept);
    holes_ = 0;
}

void RoutineScheduler::LinkHost(RoutineState& state) {
    RoutineState*& head = state.host != nullptr ? InsertHost(state.host) : worldHead_;
    state.hostPrev = nullptr;
    state.hostNext = head;
    if (head != nullptr) head->hostPrev = &state;
    head = &state;
    state.hostLinked = true;
}

void RoutineScheduler::UnlinkHost(RoutineState& state) {
    if (!state.hostLinked) return;
    state.hostLinked = false;
    if (state.hostNext != nullptr) state.hostNext->hostPrev = state.hostPrev;
    if (state.hostPrev != nullptr) {
        state.hostPrev->hostNext = state.hostNext;
    } else if (state.host == nullptr) {
        worldHead_ = state.hostNext;
    } else if (state.hostNext != nullptr) {
        *FindHostHead(state.host) = state.hostNext;
    } else {
        EraseHost(state.host);
    }
    state.hostPrev = state.hostNext = nullptr;
}

RoutineState** RoutineScheduler::FindHostHead(const IRoutineHost* host) {
    if (host == nullptr) return worldHead_ != nullptr ? &worldHead_ : nullptr;
    if (hosts_.empty()) return nullptr;
    const std::size_t mask = hosts_.size() - 1;
    for (std::size_t i = HashOf(host, mask);; i = (i + 1) & mask) {
        if (hosts_[i].host == host) return &hosts_[i].head;
        if (hosts_[i].host == nullptr) return nullptr;
    }
}

RoutineState*& RoutineScheduler::InsertHost(const IRoutineHost* host) {
    if (RoutineState** head = FindHostHead(host)) return *head;
    if ((hostCount_ + 1) * 2 > hosts_.size()) {
        std::vector<HostSlot> old = std::move(hosts_);
        hosts_.assign(old.empty() ? 16 : old.size() * 2, HostSlot{});
        const std::size_t mask = hosts_.size() - 1;
        for (const HostSlot& slot : old) {
            if (slot.host == nullptr) continue;
            std::size_t i = HashOf(slot.host, mask);
            while (hosts_[i].host != nullptr)
                i = (i + 1) & mask;
            hosts_[i] = slot;
        }
    }
    const std::size_t mask = hosts_.size() - 1;
    std::size_t i = HashOf(host, mask);
    while (hosts_[i].host != nullptr)
        i = (i + 1) & mask;
    hosts_[i].host = host;
    hosts_[i].head = nullptr;
    ++hostCount_;
    return hosts_[i].head;
}

void RoutineScheduler::EraseHost(const IRoutineHost* host) {
    const std::size_t mask = hosts_.size() - 1;
    std::size_t hole = HashOf(host, mask);
    while (hosts_[hole].host != host)
        hole = (hole + 1) & mask;
    hosts_[hole] = HostSlot{};
    --hostCount_;
    // Backward-shift deletion: pull later slots of the probe run into the hole when their home position
    // is not cyclically within (hole, j].
    for (std::size_t j = (hole + 1) & mask; hosts_[j].host != nullptr; j = (j + 1) & mask) {
        const std::size_t home = HashOf(hosts_[j].host, mask);
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        hosts_[hole] = hosts_[j];
        hosts_[j] = HostSlot{};
        hole = j;
    }
}

} // namespace eng
