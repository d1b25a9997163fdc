#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace eng {

/// A weak handle to a scene object or component. It tests false as soon as its target is destroyed
/// (marked, not only freed), compares by identity, and is safe to hold forever: it never dangles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target`, which must be owned by a shared_ptr (every scene object and component is).
    Ref(T* target) : ptr_(target) {
        if (target) life_ = LifeOf(target);
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& target) : ptr_(target.get()), life_(target) {}

    /// The target, or null once it is destroyed.
    T* Get() const { return Alive() ? ptr_ : nullptr; }
    /// The target's address whether or not it still lives; for identity only, never dereference.
    const T* Address() const { return ptr_; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// A handle of another type to the same target when the target is one (is-a), else an empty one.
    template <class U> Ref<U> As() const {
        if (U* p = dynamic_cast<U*>(Get())) {
            Ref<U> r;
            r.ptr_ = p;
            r.life_ = life_;
            return r;
        }
        return {};
    }

    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    /// Identity: two handles are equal when they were made for the same target, alive or not. Comparing
    /// with null asks whether the target is gone.
    template <class U> bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(other.ptr_);
    }
    bool operator==(std::nullptr_t) const { return !Alive(); }
    bool operator==(const T* other) const { return other == nullptr ? !Alive() : (Alive() && ptr_ == other); }

private:
    template <class U> friend class Ref;

    bool Alive() const { return ptr_ != nullptr && !life_.expired() && !ptr_->IsDestroyed(); }

    template <class U> static std::weak_ptr<const void> LifeOf(U* target) {
        return std::static_pointer_cast<const void>(target->SharedLife());
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace eng

template <class T> struct std::hash<eng::Ref<T>> {
    std::size_t operator()(const eng::Ref<T>& r) const noexcept { return std::hash<const void*>{}(r.Address()); }
};
