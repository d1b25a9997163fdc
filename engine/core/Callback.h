#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

/// Identity of a listener's handler: a member function, a free function or a caller-chosen key. Two ids are
/// equal when they were made from the same handler, however often they are made.
class HandlerId {
public:
    HandlerId() = default;

    /// A stable key the caller picks (for listeners that are lambdas or other callables).
    static HandlerId Key(std::uintptr_t key) {
        HandlerId id;
        std::memcpy(id.bytes_.data(), &key, sizeof key);
        id.kind_ = &KindTag<std::uintptr_t>::tag;
        return id;
    }
    /// A member function pointer or a free function pointer.
    template <class F>
    requires(std::is_member_function_pointer_v<F> || std::is_pointer_v<F>) static HandlerId Of(F handler) {
        static_assert(sizeof(F) <= BYTES, "handler pointer too large for a HandlerId");
        HandlerId id;
        std::memcpy(id.bytes_.data(), &handler, sizeof handler);
        id.kind_ = &KindTag<F>::tag;
        return id;
    }

    bool operator==(const HandlerId& other) const = default;

    /// The handler pointer stored by `Of<F>`; only valid for the F it was made with.
    template <class F> F As() const {
        F handler;
        std::memcpy(&handler, bytes_.data(), sizeof handler);
        return handler;
    }

private:
    static constexpr std::size_t BYTES = 2 * sizeof(void*);
    // The pointer type takes part in the identity, so equal bits of unrelated pointer types never match.
    template <class F> struct KindTag { static constexpr char tag = 0; };

    std::array<unsigned char, BYTES> bytes_{};
    const void* kind_ = nullptr;
};

/// A member function pointer M that can be called on a T with Args.
template <class M, class T, class... Args>
concept ListenerMethod = std::is_member_function_pointer_v<M> && std::is_invocable_v<M, T*, Args...>;

/// A listener: a callable bound to an owner object and a handler. Listeners are the same listener when owner
/// and handler are equal, whatever callable they carry, so one built anew from the same pair matches an
/// earlier one. Member and free functions are called without any heap allocation.
template <class... Args> class Callback {
public:
    using Function = std::function<void(Args...)>;

    Callback() = default;
    /// `(owner->*method)(args...)`; owner must outlive its registrations (or unsubscribe first).
    template <class T, ListenerMethod<T, Args...> M>
    Callback(T* owner, M method)
        : owner_(owner), object_(const_cast<std::remove_const_t<T>*>(owner)), handler_(HandlerId::Of(method)),
          thunk_(&CallMember<std::remove_const_t<T>, M>) {}
    /// A free function; its owner is null.
    Callback(void (*function)(Args...)) // NOLINT(google-explicit-constructor): a function is a listener
        : handler_(HandlerId::Of(function)), thunk_(&CallFree) {}
    /// Any callable under an identity the caller chooses.
    Callback(const void* owner, HandlerId handler, Function function)
        : owner_(owner), handler_(handler), function_(std::move(function)), thunk_(&CallFunction) {}

    const void* Owner() const { return owner_; }
    const HandlerId& Handler() const { return handler_; }
    /// True when it has something to call.
    explicit operator bool() const { return thunk_ != nullptr && (thunk_ != &CallFunction || function_); }

    /// Identity of the pair, not of the callable.
    bool operator==(const Callback& other) const { return owner_ == other.owner_ && handler_ == other.handler_; }

    /// Calls it; it must have something to call.
    void operator()(Args... args) const {
        assert(thunk_ != nullptr);
        thunk_(*this, args...);
    }

private:
    template <class T, class M> static void CallMember(const Callback& c, Args... args) {
        std::invoke(c.handler_.template As<M>(), static_cast<T*>(c.object_), args...);
    }
    static void CallFree(const Callback& c, Args... args) { c.handler_.template As<void (*)(Args...)>()(args...); }
    static void CallFunction(const Callback& c, Args... args) { c.function_(args...); }

    const void* owner_ = nullptr;
    void* object_ = nullptr;
    HandlerId handler_;
    Function function_;
    void (*thunk_)(const Callback&, Args...) = nullptr;
};

} // namespace eng
