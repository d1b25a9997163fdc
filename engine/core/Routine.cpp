/*
 * Steps coroutines, nests them and manages the tagged union of yielded values. A step descends the
 * chain of child routines and resumes the innermost; when a child ends, its parent resumes within
 * the same step. The yield_value overloads decide whether the body suspends or goes on at once,
 * and leave what it waits on in the promise for the host to read. Exceptions travel through
 * pending, either from a child into its parent's co_yield or out of the step.
 */
#include "engine/core/Routine.h"

namespace eng {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The new frame is in place before the old one is destroyed, so destructors run by that
        // destroy find this object already updated.
        Handle old = std::exchange(h_, std::exchange(other.h_, {}));
        if (old) old.destroy();
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::Step() {
    if (Done()) return false;
    return StepFrame(h_);
}

bool Routine::StepChild(promise_type& p) {
    bool alive = false;
    try {
        alive = StepFrame(p.child.h_);
    } catch (...) {
        // With alive still false, the parent is resumed and can catch the failure at its co_yield.
        p.pending = std::current_exception();
    }
    if (alive) return true;
    // Cleared before the parent resumes, since CurrentOf follows a set child instead of reading
    // the parent's own value.
    p.child = Routine();
    return false;
}

const YieldValue& Routine::Current() const noexcept {
    static const YieldValue NONE;
    return h_ ? CurrentOf(h_) : NONE;
}

YieldValue Routine::TakeCurrent() noexcept {
    if (!h_) return {};
    YieldValue& current = CurrentOf(h_);
    YieldValue taken = std::move(current);
    current.Reset();
    return taken;
}

// Ends the lifetime of the union member kind_ names, but leaves kind_ itself for the caller to
// reset.
void YieldValue::DestroyHeld() noexcept {
    switch (kind_) {
    case Kind::WaitUntil:
        predicate_.~SmallFunction();
        break;
    case Kind::Handle:
        handle_.~RoutineHandle();
        break;
    case Kind::Nested:
        routine_.~Routine();
        break;
    default:
        break;
    }
}

// Expects this object to hold nothing, as kind_ is overwritten without destroying a member.
void YieldValue::MoveFrom(YieldValue& other) noexcept {
    kind_ = other.kind_;
    switch (kind_) {
    case Kind::None:
        break;
    case Kind::Int:
        int_ = other.int_;
        break;
    case Kind::WaitSeconds:
    case Kind::WaitRealSeconds:
        seconds_ = other.seconds_;
        break;
    case Kind::WaitUntil:
        ::new (static_cast<void*>(&predicate_)) SmallFunction<bool()>(std::move(other.predicate_));
        break;
    case Kind::Handle:
        ::new (static_cast<void*>(&handle_)) RoutineHandle(std::move(other.handle_));
        break;
    case Kind::Nested:
        ::new (static_cast<void*>(&routine_)) Routine(std::move(other.routine_));
        break;
    }
    other.Reset();
}

Routine::promise_type::MaybeSuspend Routine::promise_type::yield_value(WaitUntil wait) {
    // Tested before suspending: a condition that already holds costs no frame.
    if (!wait.predicate || wait.predicate()) return Continue({RoutineValue::Kind::Other, 0});
    return Suspend(YieldValue(std::move(wait)));
}

Routine::promise_type::MaybeSuspend Routine::promise_type::yield_value(RoutineHandle handle) noexcept {
    if (!handle.Running()) return Continue({RoutineValue::Kind::Other, 0});
    return Suspend(YieldValue(std::move(handle)));
}

Routine::promise_type::NestedAwaiter Routine::promise_type::yield_value(Routine routine) {
    last = {RoutineValue::Kind::Other, 0};
    current.Reset();
    return {this, AdoptChild(std::move(routine))};
}

Routine::promise_type::NestedAwaiter Routine::promise_type::yield_value(YieldValue&& value) {
    switch (value.kind()) {
    case YieldValue::Kind::WaitUntil:
        // Delegates so that a forwarded condition is tested at once, like one yielded directly.
        return {this, yield_value(WaitUntil{std::move(value.Predicate())}).ready};
    case YieldValue::Kind::Handle:
        return {this, yield_value(value.Handle()).ready};
    case YieldValue::Kind::Nested:
        return yield_value(std::move(value.Nested()));
    default:
        return {this, Suspend(std::move(value)).ready};
    }
}

bool Routine::promise_type::AdoptChild(Routine routine) {
    if (routine.Done()) return true;
    // A routine already stepped by hand (its value passed on) is taken over where it stands.
    if (routine.h_.promise().last.kind == RoutineValue::Kind::Nothing) {
        try {
            if (!routine.Step()) return true;
        } catch (...) {
            pending = std::current_exception();
            return true;
        }
    }
    child = std::move(routine);
    return false;
}

void Routine::promise_type::RethrowPending() {
    // Emptied before throwing, so a body that catches the exception does not meet it again later.
    std::rethrow_exception(std::exchange(pending, nullptr));
}

} // namespace eng
