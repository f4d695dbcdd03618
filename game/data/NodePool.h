#pragma once
// Memory for the many small, short-lived pieces of value trees (values, models, maps and their
// entry lists). Parsing a large document makes hundreds of thousands of them; taking them from
// per-thread free lists instead of the general heap keeps parse and release fast and spares
// the heap the fragmentation.
//
// Contract:
// - Requests up to kMaxPooledSize bytes come from the calling thread's free list for their
//   size class (multiples of 8 bytes, 8-byte aligned); larger ones go to operator new.
//   NodeAllocator refuses, at compile time, types that need a stricter alignment.
// - A block may be released on any thread; it joins that thread's free list.
// - Pooled memory is kept for reuse, never returned to the system. When a thread ends, its
//   free blocks are handed to a shared reserve that other threads draw from, so threads that
//   come and go do not leak.
#include <cstddef>
#include <cstdint>
#include <new>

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

class NodePool
{
  public:
    static constexpr size_t kGranularity = 8;
    static constexpr size_t kMaxPooledSize = 1024;

    // Inline, so that taking and returning a block of a size known where it is asked for
    // costs a few instructions instead of a call.
    static void* allocate(size_t bytes)
    {
        if (SABLECREST_POOL_BYPASS || bytes == 0 || bytes > kMaxPooledSize) {
            return allocateLarge(bytes);
        }
        size_t sizeClass = classOf(bytes);
        FreeBlock* block = tFreeLists_[sizeClass];
        if (!block) {
            block = refill(sizeClass);
        }
        tFreeLists_[sizeClass] = block->next;
        // The next block of the class is usually the next one asked for; fetching it now
        // hides the cache miss that following the list would otherwise cost.
        __builtin_prefetch(block->next, 1);
        return block;
    }

    static void deallocate(void* block, size_t bytes) noexcept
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
        freed->next = tFreeLists_[sizeClass];
        tFreeLists_[sizeClass] = freed;
    }

  private:
    static constexpr size_t kClassCount = kMaxPooledSize / kGranularity;

    struct FreeBlock
    {
        FreeBlock* next;
    };

    static constexpr size_t classOf(size_t bytes) { return (bytes - 1) / kGranularity; }
    static void* allocateLarge(size_t bytes);
    // Refills an empty free list and returns its first block (see NodePool.cpp).
    static FreeBlock* refill(size_t sizeClass);
    friend struct NodePoolThreadReturn;
    friend struct NodePoolReserve;

    // Free lists of the calling thread, one per size class. Constant-initialised and
    // trivially destructible, so reaching it costs no initialisation check.
    static inline thread_local FreeBlock* tFreeLists_[kClassCount] = {};
};

// A standard allocator over NodePool, for std::allocate_shared and containers.
template <typename T> class NodeAllocator
{
  public:
    using value_type = T;

    NodeAllocator() noexcept = default;
    template <typename U> NodeAllocator(const NodeAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= NodePool::kGranularity, "NodePool blocks are 8-aligned");
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(NodePool::allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept
    {
        NodePool::deallocate(block, count * sizeof(T));
    }

    template <typename U> bool operator==(const NodeAllocator<U>&) const noexcept { return true; }
};
