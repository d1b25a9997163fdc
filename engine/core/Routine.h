#pragma once

#include "engine/core/FramePool.h"
#include "engine/core/SmallFunction.h"

#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

class RoutineScheduler;
class YieldValue;
namespace detail {
struct RoutineState;
} // namespace detail

/// Yielded as `co_yield eng::Next;`: step again next frame, with no value.
struct NextValue {
    explicit constexpr NextValue() = default;
};
/// The "none" value: step again next frame.
inline constexpr NextValue Next{};

/// Yielded to wait until a condition holds: tested at once (the routine goes on in the same step if it
/// already holds), then once per frame in the scheduler's pass. An empty predicate counts as holding.
/// Not an aggregate on purpose: g++ 12 copies aggregate temporaries in a co_yield operand bit by bit and
/// destroys both copies. For the same reason, a lambda written inside the co_yield operand must capture
/// only trivially destructible things (pointers, references, numbers); name it first otherwise.
struct WaitUntil {
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, WaitUntil> &&
                                                std::is_invocable_r_v<bool, std::decay_t<F>&>>>
    explicit WaitUntil(F&& condition) : predicate(std::forward<F>(condition)) {}

    SmallFunction<bool()> predicate;
};

/// Yielded to wait this many seconds of game time; never resumes in the frame it was yielded in.
struct WaitSeconds {
    double seconds = 0.0;
};

/// Yielded to wait this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    double seconds = 0.0;
};

/// The last value a routine produced, as its handle keeps it.
struct RoutineValue {
    enum class Kind : std::uint8_t {
        Nothing, ///< No value was produced yet.
        None,    ///< eng::Next.
        Int,     ///< An integer, in `value`.
        Other,   ///< Any other kind (a wait, a handle, a nested routine).
    };
    Kind kind = Kind::Nothing;
    /// The integer, for Kind::Int; 0 otherwise.
    std::int32_t value = 0;

    friend bool operator==(const RoutineValue&, const RoutineValue&) = default;
};

/// Refers to a routine started by a RoutineScheduler. Cheap to copy (an intrusive reference count on a
/// pooled state block); default-constructed = empty. Not thread-safe, like the scheduler.
class RoutineHandle {
public:
    RoutineHandle() noexcept = default;
    RoutineHandle(const RoutineHandle& other) noexcept;
    RoutineHandle(RoutineHandle&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    RoutineHandle& operator=(const RoutineHandle& other) noexcept;
    RoutineHandle& operator=(RoutineHandle&& other) noexcept;
    ~RoutineHandle();

    /// True while the routine has not ended and was not stopped. False for an empty handle.
    bool Running() const noexcept;
    /// Stops the routine: no further step runs. Safe on ended and empty handles, and from inside the
    /// routine's own step (its frame is then destroyed once that step returns).
    void Stop() const;
    /// The last value the routine produced, as it was; still readable after it ended.
    RoutineValue LastValue() const noexcept;
    /// True for a default-constructed handle.
    bool Empty() const noexcept { return state_ == nullptr; }

    /// Same routine.
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) noexcept { return a.state_ == b.state_; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(detail::RoutineState* state) noexcept;

    detail::RoutineState* state_ = nullptr;
};

/// A lazy, move-only coroutine: the return type of routine functions (`co_return;` only). Each step
/// runs until the routine ends or yields one value (see YieldValue) telling its host when to step it
/// next. Frames come from the FramePool. Take coroutine parameters by value; never make a capturing
/// lambda a coroutine (its captures die with the lambda, not with the frame).
class [[nodiscard]] Routine {
public:
    struct promise_type;

    /// An empty routine: Done() is true.
    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// Destroys the frame, which stops the routine (and any routine nested in it) where it is.
    ~Routine();

    /// True when it holds a coroutine (ended or not).
    explicit operator bool() const noexcept { return static_cast<bool>(h_); }
    /// True once the routine ended (or when empty).
    bool Done() const noexcept { return !h_ || h_.done(); }
    /// Runs one step, without any scheduler: a nested routine it waits on is stepped in its place.
    /// Returns false once it ended. Rethrows an exception that escaped the step.
    bool Step();
    /// The value of the last step: what the routine (or the routine nested in it) is waiting on.
    /// None before the first step and after the end.
    const YieldValue& Current() const noexcept;
    /// Moves out the value of the last step, leaving None, so it can be yielded on.
    YieldValue TakeCurrent() noexcept;

private:
    friend class RoutineScheduler;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) noexcept : h_(h) {}
    static bool StepFrame(Handle h);
    /// Steps the nested routine `p` waits on; false once it ended (and `p` may go on).
    static bool StepChild(promise_type& p);
    static YieldValue& CurrentOf(Handle h) noexcept;
    Handle Release() noexcept { return std::exchange(h_, {}); }

    Handle h_;
};

/// One value a step can yield, holding any kind that `co_yield` accepts. Move-only.
class YieldValue {
public:
    enum class Kind : std::uint8_t { None, Int, WaitUntil, WaitSeconds, WaitRealSeconds, Handle, Nested };

    YieldValue() noexcept {}
    YieldValue(NextValue) noexcept {}
    YieldValue(std::int32_t value) noexcept : kind_(Kind::Int) { int_ = value; }
    YieldValue(WaitUntil wait) noexcept : kind_(Kind::WaitUntil) {
        ::new (static_cast<void*>(&predicate_)) SmallFunction<bool()>(std::move(wait.predicate));
    }
    YieldValue(WaitSeconds wait) noexcept : kind_(Kind::WaitSeconds) { seconds_ = wait.seconds; }
    YieldValue(WaitRealSeconds wait) noexcept : kind_(Kind::WaitRealSeconds) { seconds_ = wait.seconds; }
    YieldValue(RoutineHandle handle) noexcept : kind_(Kind::Handle) {
        ::new (static_cast<void*>(&handle_)) RoutineHandle(std::move(handle));
    }
    YieldValue(Routine routine) noexcept : kind_(Kind::Nested) {
        ::new (static_cast<void*>(&routine_)) Routine(std::move(routine));
    }
    YieldValue(YieldValue&& other) noexcept { MoveFrom(other); }
    YieldValue& operator=(YieldValue&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~YieldValue() { Reset(); }

    Kind kind() const noexcept { return kind_; }
    bool IsNone() const noexcept { return kind_ == Kind::None; }
    bool IsInt() const noexcept { return kind_ == Kind::Int; }
    /// The integer; kind() must be Int.
    std::int32_t Int() const noexcept {
        assert(IsInt());
        return int_;
    }
    /// The wait's length; kind() must be WaitSeconds or WaitRealSeconds.
    double Seconds() const noexcept {
        assert(kind_ == Kind::WaitSeconds || kind_ == Kind::WaitRealSeconds);
        return seconds_;
    }
    /// The wait-until predicate; kind() must be WaitUntil.
    SmallFunction<bool()>& Predicate() noexcept {
        assert(kind_ == Kind::WaitUntil);
        return predicate_;
    }
    /// The awaited routine's handle; kind() must be Handle.
    const RoutineHandle& Handle() const noexcept {
        assert(kind_ == Kind::Handle);
        return handle_;
    }
    /// The nested routine; kind() must be Nested.
    Routine& Nested() noexcept {
        assert(kind_ == Kind::Nested);
        return routine_;
    }
    /// How a handle records this value: None, Int, or Other for every other kind.
    RoutineValue Recorded() const noexcept {
        if (kind_ == Kind::None) return {RoutineValue::Kind::None, 0};
        if (kind_ == Kind::Int) return {RoutineValue::Kind::Int, int_};
        return {RoutineValue::Kind::Other, 0};
    }
    /// Back to None, dropping what it held.
    void Reset() noexcept {
        // Cheap for the plain kinds: this runs on every yield.
        if (kind_ == Kind::WaitUntil || kind_ >= Kind::Handle) DestroyHeld();
        kind_ = Kind::None;
    }

private:
    friend struct Routine::promise_type;
    void AssignInt(std::int32_t value) noexcept {
        Reset();
        kind_ = Kind::Int;
        int_ = value;
    }
    void DestroyHeld() noexcept;
    void MoveFrom(YieldValue& other) noexcept;

    Kind kind_ = Kind::None;
    union {
        std::int32_t int_;
        double seconds_;
        SmallFunction<bool()> predicate_;
        RoutineHandle handle_;
        Routine routine_;
    };
};

/// The coroutine machinery behind Routine.
struct Routine::promise_type {
    /// Goes on at once when `ready` (the wait already over).
    struct MaybeSuspend {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    /// For nested routines: also rethrows into the body what escaped the nested one.
    struct NestedAwaiter {
        promise_type* promise;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const {
            if (promise->pending) [[unlikely]]
                promise->RethrowPending();
        }
    };

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() noexcept { current.Reset(); }
    void unhandled_exception() noexcept {
        pending = std::current_exception();
        current.Reset();
    }

    // The plain yields suspend through an empty awaiter: the frame stays small and the step cheap.
    std::suspend_always yield_value(NextValue) noexcept {
        current.Reset();
        last = {RoutineValue::Kind::None, 0};
        return {};
    }
    std::suspend_always yield_value(std::int32_t value) noexcept {
        current.AssignInt(value);
        last = {RoutineValue::Kind::Int, value};
        return {};
    }
    /// Catches `co_yield 0.5;` meant as a wait: say WaitSeconds.
    std::suspend_always yield_value(double) = delete;
    MaybeSuspend yield_value(WaitUntil wait);
    MaybeSuspend yield_value(WaitSeconds wait) noexcept { return Suspend(YieldValue(wait)); }
    MaybeSuspend yield_value(WaitRealSeconds wait) noexcept { return Suspend(YieldValue(wait)); }
    MaybeSuspend yield_value(RoutineHandle handle) noexcept;
    NestedAwaiter yield_value(Routine routine);
    NestedAwaiter yield_value(YieldValue&& value);
    /// Yielding consumes the value, like the routine it may hold.
    NestedAwaiter yield_value(YieldValue& value) { return yield_value(std::move(value)); }

    /// What the body yielded last, while it still waits on it (None otherwise).
    YieldValue current;
    /// The nested routine the body waits on; it is stepped in the body's place until it ends.
    Routine child;
    /// An exception on its way: from a nested routine into the body (rethrown at its co_yield), or out
    /// of the body (rethrown by the step). Never both at once.
    std::exception_ptr pending;
    /// The last value the body yielded, for the handle; Nothing until its first yield, which is how a
    /// routine that was never stepped is told apart.
    RoutineValue last;

private:
    friend class Routine;
    MaybeSuspend Suspend(YieldValue value) noexcept {
        last = value.Recorded();
        current = std::move(value);
        return {false};
    }
    MaybeSuspend Continue(RoutineValue recorded) noexcept {
        last = recorded;
        current.Reset();
        return {true};
    }
    bool AdoptChild(Routine routine);
    [[noreturn]] void RethrowPending();
};

inline bool Routine::StepFrame(Handle h) {
    assert(h && !h.done());
    promise_type& p = h.promise();
    if (p.child) [[unlikely]] {
        if (StepChild(p)) return true;
    }
    h.resume();
    if (p.pending) [[unlikely]]
        p.RethrowPending();
    return !h.done();
}

inline YieldValue& Routine::CurrentOf(Handle h) noexcept {
    promise_type* p = &h.promise();
    while (p->child)
        p = &p->child.h_.promise();
    return p->current;
}

} // namespace eng
