#pragma once

#include <cstddef>
#include <new>

namespace eng {

/// Size-class slabs for scene objects and components: blocks of one class sit side by side in chunks,
/// so walking the behaviours of a frame touches few cache lines. Per thread, like everything of a World;
/// freed blocks go back to their class's free list. Larger blocks go to the heap.
class Slabs {
public:
    static constexpr std::size_t MAX_SIZE = 1024;
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

/// Allocator for std::allocate_shared over the slabs.
template <class T> struct SlabAllocator {
    using value_type = T;
    SlabAllocator() = default;
    template <class U> SlabAllocator(const SlabAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not pooled");
        return static_cast<T*>(Slabs::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Slabs::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const SlabAllocator<U>&) const { return true; }
};

} // namespace eng
