#include "engine/core/SlabAllocator.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace eng {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = Slabs::MAX_SIZE / kGranule;
constexpr std::size_t kBlocksPerChunk = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
};

struct Arena {
    SizeClass classes[kClasses];
    std::vector<std::unique_ptr<std::byte[]>> chunks;
};

Arena& ThreadArena() {
    thread_local Arena arena;
    return arena;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

// Under AddressSanitizer every block is a heap block of its own, so use-after-free stays detectable.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

} // namespace

void* Slabs::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (!kPooled || size > MAX_SIZE) return ::operator new(size);
    Arena& a = ThreadArena();
    std::size_t c = ClassOf(size);
    SizeClass& sc = a.classes[c];
    if (!sc.free) {
        const std::size_t block = (c + 1) * kGranule;
        auto chunk = std::make_unique<std::byte[]>(block * kBlocksPerChunk);
        // Thread the new blocks in address order so consecutive allocations are adjacent.
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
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
    if (!kPooled || size > MAX_SIZE) {
        ::operator delete(block);
        return;
    }
    SizeClass& sc = ThreadArena().classes[ClassOf(size)];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = sc.free;
    sc.free = f;
}

} // namespace eng
