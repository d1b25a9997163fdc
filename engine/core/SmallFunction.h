#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, std::size_t Capacity = 48> class SmallFunction;

/// A move-only callable wrapper that keeps callables of up to `Capacity` bytes inline, so typical
/// lambda captures cost no heap allocation; larger ones, over-aligned ones (beyond a pointer's alignment,
/// which keeps the wrapper small) and ones whose move may throw go to the heap.
template <class R, class... Args, std::size_t Capacity> class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() noexcept = default;

    /// Wraps any callable invocable as R(Args...).
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) { // NOLINT(google-explicit-constructor): converts like std::function
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &INLINE_OPS<D>;
        } else {
            ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(f)));
            ops_ = &HEAP_OPS<D>;
        }
    }

    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    /// True when it holds a callable.
    explicit operator bool() const noexcept { return ops_ != nullptr; }

    /// Calls the held callable; it must hold one.
    R operator()(Args... args) {
        assert(ops_ != nullptr);
        return ops_->invoke(buffer_, std::forward<Args>(args)...);
    }

    /// Drops the held callable.
    void Reset() noexcept {
        if (ops_ != nullptr) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

    /// Whether a callable of type F is kept inline (no heap allocation).
    template <class F> static constexpr bool FitsInline() {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };

    template <class D> static D& Inline(void* p) { return *std::launder(static_cast<D*>(p)); }
    template <class D> static D*& Heap(void* p) { return *std::launder(static_cast<D**>(p)); }

    template <class D>
    static constexpr Ops INLINE_OPS{
        [](void* p, Args&&... a) -> R { return static_cast<R>(Inline<D>(p)(std::forward<Args>(a)...)); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(Inline<D>(from)));
            Inline<D>(from).~D();
        },
        [](void* p) noexcept { Inline<D>(p).~D(); }};

    template <class D>
    static constexpr Ops HEAP_OPS{
        [](void* p, Args&&... a) -> R { return static_cast<R>((*Heap<D>(p))(std::forward<Args>(a)...)); },
        [](void* from, void* to) noexcept { ::new (to) D*(Heap<D>(from)); },
        [](void* p) noexcept { delete Heap<D>(p); }};

    void MoveFrom(SmallFunction& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->move(other.buffer_, buffer_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(void*) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace eng
