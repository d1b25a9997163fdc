#pragma once

#include "engine/core/Callback.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

/// A multicast event: listeners called synchronously in the order they were added. A listener is a callable
/// (removed again by the id Add returns), optionally bound to a target (a scene object or component) and
/// skipped once that target is destroyed; or a Callback with an identity (owner and handler), removed by
/// that identity. A call works on the listeners registered when it began: listeners added or removed meanwhile
/// take effect from the next call, so a listener that removes itself or others cannot disturb the call in
/// progress. The list is copied only when it changes while a call reads it, so calls on an unchanged list
/// allocate nothing. An exception from a listener ends the call and reaches the caller.
template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;
    using Listener = Callback<Args...>;

    Event() = default;
    /// Copies the listeners (not the calls running on `other`).
    Event(const Event& other) : nextId_(other.nextId_) {
        if (other.current_) current_ = std::make_unique<Array>(Array{other.current_->items, 0, false});
    }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Event copy(other);
            Clear();
            current_ = std::move(copy.current_);
            nextId_ = copy.nextId_;
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    /// A call still running on this event (a listener destroyed it) keeps its listeners until it ends.
    ~Event() {
        auto orphan = [](std::unique_ptr<Array>& a) {
            if (a && a->pins > 0) {
                a->orphaned = true;
                (void)a.release();
            }
        };
        orphan(current_);
        for (auto& a : retired_)
            orphan(a);
    }

    /// Adds a listener; the id removes it again.
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Listener>) int Add(F&& fn) {
        return Push(Entry{Listener(nullptr, HandlerId{}, Fn(std::forward<F>(fn))), 0, false, {}, nullptr, nullptr});
    }
    /// Adds a listener that is skipped once `target` is destroyed.
    template <class T> int Add(const T& target, Fn fn) {
        return Push(Entry{Listener(nullptr, HandlerId{}, std::move(fn)), 0, false,
                          std::static_pointer_cast<const void>(target.SharedLife()), &IsGone<T>, &target});
    }
    /// Appends a listener with an identity (one added twice is called twice); the id removes that one entry.
    int Add(Listener listener) { return Push(Entry{std::move(listener), 0, true, {}, nullptr, nullptr}); }

    /// Removes the listener of that id; nothing when there is none.
    void Remove(int id) {
        if (!Find([id](const Entry& e) { return e.id == id; })) return;
        std::vector<Entry>& items = Writable();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->id == id) {
                items.erase(it);
                return;
            }
    }
    /// Removes every registration of the same owner and handler; nothing when there is none.
    void Remove(const Listener& listener) {
        if (!Contains(listener)) return;
        std::erase_if(Writable(), [&listener](const Entry& e) { return e.keyed && e.listener == listener; });
    }
    /// Whether a listener with the same owner and handler is registered.
    bool Contains(const Listener& listener) const {
        return Find([&listener](const Entry& e) { return e.keyed && e.listener == listener; });
    }
    /// Removes every listener.
    void Clear() {
        if (!current_) return;
        if (current_->pins > 0)
            retired_.push_back(std::move(current_));
        else
            current_->items.clear();
    }
    /// Number of registrations.
    std::size_t Count() const { return current_ ? current_->items.size() : 0; }

    /// Calls every listener registered now whose target (if any) still lives, in order, each with `args`.
    void Invoke(Args... args) const {
        Array* array = current_.get();
        if (array == nullptr || array->items.empty()) return;
        const Unpin pin(*this, *array);
        for (const Entry& e : array->items) {
            if (e.gone && (e.life.expired() || e.gone(e.target))) continue;
            e.listener(args...);
        }
    }

private:
    struct Entry {
        Listener listener;
        int id;
        bool keyed; // added as a Listener: removable by its identity
        std::weak_ptr<const void> life;
        bool (*gone)(const void*);
        const void* target;
    };
    struct Array {
        std::vector<Entry> items;
        int pins = 0;          // calls running over this array
        bool orphaned = false; // its event is gone: the last call to end frees it
    };
    /// Ends a call's hold on its array, also when a listener throws; frees it when it was replaced meanwhile.
    class Unpin {
    public:
        Unpin(const Event& owner, Array& array) : owner_(owner), array_(array) { ++array_.pins; }
        Unpin(const Unpin&) = delete;
        Unpin& operator=(const Unpin&) = delete;
        ~Unpin() {
            if (--array_.pins != 0) return;
            if (array_.orphaned) {
                delete &array_;
                return;
            }
            if (&array_ != owner_.current_.get())
                std::erase_if(owner_.retired_, [this](const std::unique_ptr<Array>& a) { return a.get() == &array_; });
        }

    private:
        const Event& owner_;
        Array& array_;
    };

    template <class T> static bool IsGone(const void* target) { return static_cast<const T*>(target)->IsDestroyed(); }

    template <class Pred> bool Find(Pred pred) const {
        if (!current_) return false;
        for (const Entry& e : current_->items)
            if (pred(e)) return true;
        return false;
    }

    int Push(Entry entry) {
        entry.id = nextId_++;
        const int id = entry.id;
        Writable().push_back(std::move(entry));
        return id;
    }

    /// The list to change: the current one, or a copy of it when a running call still reads it.
    std::vector<Entry>& Writable() {
        if (!current_) {
            current_ = std::make_unique<Array>();
        } else if (current_->pins > 0) {
            auto copy = std::make_unique<Array>(Array{current_->items, 0, false});
            retired_.push_back(std::move(current_));
            current_ = std::move(copy);
        }
        return current_->items;
    }

    std::unique_ptr<Array> current_;
    mutable std::vector<std::unique_ptr<Array>> retired_; // replaced while a call read them; freed when it ends
    int nextId_ = 1;
};

} // namespace eng
