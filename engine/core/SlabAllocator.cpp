/*
 * Serves small blocks from per-thread free lists, one for each 16-byte step up to MAX_SIZE, and
 * passes larger requests to the global heap. An empty list is refilled from a new chunk of 64
 * blocks, which the thread's arena owns until the thread ends. Free picks the list from the size
 * alone, so it must be given the size that was allocated.
 */
#include "engine/core/SlabAllocator.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace eng {
namespace {

constexpr std::size_t GRANULE = 16;
constexpr std::size_t CLASSES = Slabs::MAX_SIZE / GRANULE;
constexpr std::size_t BLOCKS_PER_CHUNK = 64;

struct FreeBlock {
    // The link is stored in the free block itself, so the lists need no memory of their own.
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
};

struct Arena {
    SizeClass classes[CLASSES];
    std::vector<std::unique_ptr<std::byte[]>> chunks;
};

Arena& ThreadArena() {
    thread_local Arena arena;
    return arena;
}

// Rounds up to whole granules and counts from zero: 1 to 16 bytes give class 0, 17 gives 1 and
// 1024 gives 63. A size of 0 would wrap around, so callers raise it to 1 first.
std::size_t ClassOf(std::size_t size) {
    return (size + GRANULE - 1) / GRANULE - 1;
}

// Under AddressSanitizer every block is a heap block of its own, so use-after-free stays detectable.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
#else
constexpr bool POOLED = true;
#endif

} // namespace

void* Slabs::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (!POOLED || size > MAX_SIZE) return ::operator new(size);
    Arena& a = ThreadArena();
    std::size_t c = ClassOf(size);
    SizeClass& sc = a.classes[c];
    if (!sc.free) {
        const std::size_t block = (c + 1) * GRANULE;
        auto chunk = std::make_unique<std::byte[]>(block * BLOCKS_PER_CHUNK);
        // Thread the new blocks in address order so consecutive allocations are adjacent.
        for (std::size_t i = BLOCKS_PER_CHUNK; i-- > 0;) {
            auto* f = reinterpret_cast<FreeBlock*>(chunk.get() + i * block);
            f->next = sc.free;
            sc.free = f;
        }
        a.chunks.push_back(std::move(chunk));
    }
    FreeBlock* f = sc.free;
    sc.free = f->next;
    return f;
}

void Slabs::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (!POOLED || size > MAX_SIZE) {
        ::operator delete(block);
        return;
    }
    SizeClass& sc = ThreadArena().classes[ClassOf(size)];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = sc.free;
    sc.free = f;
}

} // namespace eng
