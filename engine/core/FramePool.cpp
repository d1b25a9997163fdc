/*
 * Recycles memory blocks through thread-local free lists, so a freed block can serve the same
 * thread's next request of its size class without a heap call. Allocate pops a list head or falls
 * back to operator new, and Free pushes the block back with the link stored inside it. Lists and
 * counters belong to one thread, so no locking is needed.
 */
#include "engine/core/FramePool.h"

#include <new>

namespace eng {
namespace {

constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASS_COUNT = FramePool::MAX_POOLED_SIZE / GRANULE;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* heads[CLASS_COUNT] = {};
    FramePoolStats stats;

    void Trim() noexcept {
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                FreeBlock* block = head;
                // The link lives inside the block, so it must be read before the block is deleted.
                head = block->next;
                ::operator delete(block);
                --stats.cached;
            }
        }
    }
    ~Pool();
};

// Set once the thread's pool is gone, so blocks freed by later destructors (statics outliving the
// thread's locals) go straight back to the heap instead of into a dead pool.
thread_local bool tPoolDead = false;
thread_local Pool tPool;

Pool::~Pool() {
    Trim();
    tPoolDead = true;
}

// Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31, the last list. Zero is handled apart
// because size - 1 would wrap.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / GRANULE;
}

} // namespace

void* FramePool::Allocate(std::size_t size) {
    if (tPoolDead) return ::operator new(size);
    Pool& pool = tPool;
    if (size <= MAX_POOLED_SIZE) {
        FreeBlock*& head = pool.heads[ClassOf(size)];
        if (head != nullptr) {
            FreeBlock* block = head;
            head = block->next;
            --pool.stats.cached;
            ++pool.stats.inUse;
            return block;
        }
        // Rounded up to the full class size, so the block can later serve any request of its
        // class: 100 bytes become 128.
        size = (ClassOf(size) + 1) * GRANULE;
    }
    void* block = ::operator new(size);
    ++pool.stats.heapAllocations;
    ++pool.stats.inUse;
    return block;
}

void FramePool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (tPoolDead) {
        ::operator delete(block);
        return;
    }
    Pool& pool = tPool;
    --pool.stats.inUse;
    if (size > MAX_POOLED_SIZE) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = pool.heads[ClassOf(size)];
    head = ::new (block) FreeBlock{head};
    ++pool.stats.cached;
}

FramePoolStats FramePool::Stats() noexcept {
    return tPoolDead ? FramePoolStats{} : tPool.stats;
}

void FramePool::Trim() noexcept {
    if (!tPoolDead) tPool.Trim();
}

} // namespace eng
