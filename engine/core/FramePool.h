#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

/// Counters of the calling thread's frame pool.
struct FramePoolStats {
    /// Blocks taken from the heap so far (pool misses and oversize blocks).
    std::uint64_t heapAllocations = 0;
    /// Blocks handed out and not yet given back (coroutine frames and routine state blocks).
    std::size_t inUse = 0;
    /// Blocks kept on the free lists for reuse.
    std::size_t cached = 0;
};

/// A per-thread cache of memory blocks for coroutine frames and routine state blocks: size classes of
/// 64 bytes up to 2 KiB, each with a free list; larger blocks go straight to the heap. Blocks are heap
/// blocks of their own, so one freed on another thread simply joins that thread's cache.
class FramePool {
public:
    /// Largest size served from the free lists; larger requests go to the heap every time.
    static constexpr std::size_t MAX_POOLED_SIZE = 2048;

    /// A block of at least `size` bytes, aligned like operator new. Throws std::bad_alloc.
    static void* Allocate(std::size_t size);
    /// Gives back a block from Allocate; `size` must be the size it was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
    /// The calling thread's counters.
    static FramePoolStats Stats() noexcept;
    /// Returns every cached block of the calling thread to the heap.
    static void Trim() noexcept;
};

} // namespace eng
