#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

/// An ordered list of observers called synchronously in the order they were added. A listener may be
/// bound to a target (a scene object or component); once the target is destroyed the entry is skipped.
/// Invoking works on a copy of the list, so listeners may add or remove listeners safely.
template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener; the id removes it again.
    int Add(Fn fn) { return Push({}, nullptr, std::move(fn)); }
    /// Adds a listener that is skipped once `target` is destroyed.
    template <class T> int Add(const T& target, Fn fn) {
        return Push(std::static_pointer_cast<const void>(target.SharedLife()), &IsGone<T>, std::move(fn), &target);
    }
    void Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }

    /// Calls every listener whose target (if any) still lives, in order.
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e.gone && (e.life.expired() || e.gone(e.target))) continue;
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::weak_ptr<const void> life;
        bool (*gone)(const void*);
        const void* target;
        Fn fn;
    };
    template <class T> static bool IsGone(const void* target) { return static_cast<const T*>(target)->IsDestroyed(); }

    int Push(std::weak_ptr<const void> life, bool (*gone)(const void*), Fn fn, const void* target = nullptr) {
        int id = nextId_++;
        entries_.push_back({id, std::move(life), gone, target, std::move(fn)});
        return id;
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

} // namespace eng
