#include "game/data/NodePool.h"

#include <mutex>

namespace {

constexpr size_t kClassCount = NodePool::kMaxPooledSize / NodePool::kGranularity;
constexpr size_t kSlabSize = 64 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

// Free lists of the calling thread, one per size class. Trivially destructible, so reaching it
// costs no initialisation check on the fast path.
thread_local FreeBlock* tFreeLists[kClassCount];

// Blocks left by threads that ended, per size class.
struct Reserve
{
    std::mutex mutex;
    FreeBlock* lists[kClassCount] = {};
};

Reserve& reserve()
{
    static Reserve* shared = new Reserve; // never destroyed: threads may end after main
    return *shared;
}

// Hands the thread's free blocks to the reserve when the thread ends. Made on a thread's
// first refill, so threads that never parse pay nothing.
struct ThreadReturn
{
    ~ThreadReturn()
    {
        Reserve& shared = reserve();
        std::lock_guard<std::mutex> lock(shared.mutex);
        for (size_t i = 0; i < kClassCount; ++i) {
            while (FreeBlock* block = tFreeLists[i]) {
                tFreeLists[i] = block->next;
                block->next = shared.lists[i];
                shared.lists[i] = block;
            }
        }
    }
};

size_t classOf(size_t bytes)
{
    return (bytes + NodePool::kGranularity - 1) / NodePool::kGranularity - 1;
}

// Refills an empty free list: from the reserve when it has blocks, else from a new slab.
FreeBlock* refill(size_t sizeClass)
{
    thread_local ThreadReturn returnOnExit;
    (void)returnOnExit;
    {
        Reserve& shared = reserve();
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (FreeBlock* blocks = shared.lists[sizeClass]) {
            shared.lists[sizeClass] = nullptr;
            return blocks;
        }
    }
    size_t blockSize = (sizeClass + 1) * NodePool::kGranularity;
    size_t count = kSlabSize / blockSize;
    char* slab = static_cast<char*>(::operator new(count* blockSize));
    FreeBlock* head = nullptr;
    for (size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
        block->next = head;
        head = block;
    }
    return head;
}

} // namespace

// Under AddressSanitizer every block comes from the general heap, so that use after release
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SABLECREST_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SABLECREST_POOL_BYPASS 1
#endif
#endif
#ifndef SABLECREST_POOL_BYPASS
#define SABLECREST_POOL_BYPASS 0
#endif

void* NodePool::allocate(size_t bytes)
{
    if (SABLECREST_POOL_BYPASS || bytes == 0 || bytes > kMaxPooledSize) {
        return ::operator new(bytes == 0 ? 1 : bytes);
    }
    size_t sizeClass = classOf(bytes);
    FreeBlock* block = tFreeLists[sizeClass];
    if (!block) {
        block = refill(sizeClass);
    }
    tFreeLists[sizeClass] = block->next;
    // The next block of the class is usually the next one asked for; fetching it now hides
    // the cache miss that following the list would otherwise cost.
    __builtin_prefetch(block->next, 1);
    return block;
}

void NodePool::deallocate(void* block, size_t bytes) noexcept
{
    if (!block) {
        return;
    }
    if (SABLECREST_POOL_BYPASS || bytes == 0 || bytes > kMaxPooledSize) {
        ::operator delete(block);
        return;
    }
    size_t sizeClass = classOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = tFreeLists[sizeClass];
    tFreeLists[sizeClass] = freed;
}
