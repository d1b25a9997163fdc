#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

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
        static_assert(sizeof(F) <= kBytes, "handler pointer too large for a HandlerId");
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
    static constexpr std::size_t kBytes = 2 * sizeof(void*);
    // The pointer type takes part in the identity, so equal bits of unrelated pointer types never match.
    template <class F> struct KindTag { static constexpr char tag = 0; };

    std::array<unsigned char, kBytes> bytes_{};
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

/// A multicast event: an ordered list of listeners called synchronously in subscription order. A call works
/// on the listeners registered when it began: listeners added or removed meanwhile take effect from the next
/// call. The list is copied only when it changes while a call is running, so calls on an unchanged list
/// allocate nothing. An exception from a listener ends the call and reaches the caller.
template <class... Args> class BasicDispatcher {
public:
    using Listener = Callback<Args...>;

    BasicDispatcher() = default;
    BasicDispatcher(const BasicDispatcher&) = delete;
    BasicDispatcher& operator=(const BasicDispatcher&) = delete;

    /// Appends a listener (a listener added twice is called twice).
    void Add(Listener listener) { Writable().push_back(std::move(listener)); }
    /// Removes every registration of the same owner and handler; nothing when there is none.
    void Remove(const Listener& listener) {
        if (!Contains(listener)) return;
        std::vector<Listener>& items = Writable();
        std::erase(items, listener);
    }
    /// Whether a listener with the same owner and handler is registered.
    bool Contains(const Listener& listener) const {
        if (!current_) return false;
        for (const Listener& l : current_->items)
            if (l == listener) return true;
        return false;
    }
    /// Number of registrations.
    std::size_t Count() const { return current_ ? current_->items.size() : 0; }

    /// Calls every listener registered now, in order, each with `args`.
    void Invoke(Args... args) {
        Array* array = current_.get();
        if (array == nullptr || array->items.empty()) return;
        const Unpin pin(*this, *array);
        for (const Listener& listener : array->items)
            listener(args...);
    }

private:
    struct Array {
        std::vector<Listener> items;
        int pins = 0; // calls running over this array
    };
    /// Ends a call's hold on its array, also when a listener throws; frees it when it was replaced meanwhile.
    class Unpin {
    public:
        Unpin(BasicDispatcher& owner, Array& array) : owner_(owner), array_(array) { ++array_.pins; }
        Unpin(const Unpin&) = delete;
        Unpin& operator=(const Unpin&) = delete;
        ~Unpin() {
            if (--array_.pins == 0 && &array_ != owner_.current_.get())
                std::erase_if(owner_.retired_, [this](const std::unique_ptr<Array>& a) { return a.get() == &array_; });
        }

    private:
        BasicDispatcher& owner_;
        Array& array_;
    };

    /// The list to change: the current one, or a copy of it when a running call still reads it.
    std::vector<Listener>& Writable() {
        if (!current_) {
            current_ = std::make_unique<Array>();
        } else if (current_->pins > 0) {
            auto copy = std::make_unique<Array>();
            copy->items = current_->items;
            retired_.push_back(std::move(current_));
            current_ = std::move(copy);
        }
        return current_->items;
    }

    std::unique_ptr<Array> current_;
    std::vector<std::unique_ptr<Array>> retired_; // replaced while a call read them; freed when it ends
};

/// The event of one name on the bus: its listeners receive the invoker (may be null).
using Dispatcher = BasicDispatcher<eng::SceneObject*>;
/// A listener of the bus.
using EventCallback = Callback<eng::SceneObject*>;

extern template class BasicDispatcher<eng::SceneObject*>;

} // namespace Tavrin::Core
