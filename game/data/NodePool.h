#pragma once
// Memory for the many small, short-lived pieces of value trees (values, models, maps and their
// entry lists). Parsing a large document makes hundreds of thousands of them; taking them from
// per-thread pools instead of the general heap keeps parse and release fast and spares the
// heap the fragmentation.
//
// Contract:
// - Requests up to kMaxPooledSize bytes come from the calling thread's pool for their size
//   class (multiples of 8 bytes, 8-byte aligned); larger ones go to operator new.
//   NodeAllocator refuses, at compile time, types that need a stricter alignment.
// - A block may be released on any thread.
// - Pooled memory is kept for reuse, never returned to the system. When a thread ends, its
//   free blocks are handed to a shared reserve that other threads draw from, so threads that
//   come and go do not leak.
//
// Layout: blocks are cut from 64 KB slabs, and each slab keeps the free blocks of its own.
// A thread fills one slab of a class before it moves to another, so the pieces of one tree
// lie close together however the blocks were released before (a single free list mixes them
// over the whole heap after a tree is released in another order, and a tree built from such
// a list costs cache misses at every step). A block released by a thread that does not own
// its slab goes to that thread's own list of strays instead.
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
    static constexpr size_t kSlabSize = 64 * 1024;

    // Inline, so that taking and returning a block of a size known where it is asked for
    // costs a few instructions instead of a call.
    static void* allocate(size_t bytes)
    {
        if (SABLECREST_POOL_BYPASS || bytes == 0 || bytes > kMaxPooledSize) {
            return allocateLarge(bytes);
        }
        size_t sizeClass = classOf(bytes);
        Slab* slab = tCurrent_[sizeClass];
        // The lowest free block is taken, so a slab is filled in address order whatever
        // order its blocks came back in.
        if (slab && hasFreeBlock(slab)) {
            uint64_t& word = slab->freeBits[slab->cursor];
            size_t index = slab->cursor * 64 + static_cast<size_t>(__builtin_ctzll(word));
            word &= word - 1;
            return slab->blocks() + index * blockSizeOf(sizeClass);
        }
        return allocateSlow(sizeClass);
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
        Slab* slab = slabOf(block);
        if (slab->owner != &tIdentity_) {
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = tStrays_[sizeClass];
            tStrays_[sizeClass] = freed;
            return;
        }
        size_t index = static_cast<size_t>(static_cast<char*>(block) - slab->blocks()) /
                       blockSizeOf(sizeClass);
        slab->freeBits[index / 64] |= uint64_t(1) << (index % 64);
        if (index / 64 < slab->cursor) {
            slab->cursor = index / 64;
        }
        if (!slab->listed) {
            listPartial(slab);
        }
    }

  private:
    static constexpr size_t kClassCount = kMaxPooledSize / kGranularity;
    static constexpr size_t kWords = kSlabSize / kGranularity / 64; // enough for any class

    struct FreeBlock
    {
        FreeBlock* next;
    };

    // The head of every slab; its blocks follow it.
    struct alignas(64) Slab
    {
        const void* owner; // &tIdentity_ of the owning thread; null once that thread ended
        Slab* nextPartial; // the owner's slabs of this class with free blocks, not current
        Slab* nextOwned;   // every slab the owner has, for handing them back at its end
        size_t sizeClass;
        size_t cursor;             // no free block in the words before it
        bool listed;               // current, or on the partial list
        uint64_t freeBits[kWords]; // a set bit per free block (only the owner touches them)

        char* blocks() { return reinterpret_cast<char*>(this) + sizeof(Slab); }
    };
    static constexpr size_t kBlocksBytes = kSlabSize - sizeof(Slab);

    static constexpr size_t blockSizeOf(size_t sizeClass) { return (sizeClass + 1) * kGranularity; }
    // Moves the cursor past words without a free block; true when the slab has one.
    static bool hasFreeBlock(Slab* slab)
    {
        while (slab->cursor < kWords && slab->freeBits[slab->cursor] == 0) {
            ++slab->cursor;
        }
        return slab->cursor < kWords;
    }
    static constexpr size_t classOf(size_t bytes) { return (bytes - 1) / kGranularity; }
    static Slab* slabOf(void* block)
    {
        return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabSize - 1));
    }
    static void* allocateLarge(size_t bytes);
    // Takes a block when the current slab has none left (see NodePool.cpp).
    static void* allocateSlow(size_t sizeClass);
    static void listPartial(Slab* slab) noexcept;
    friend struct NodePoolThreadReturn;
    friend struct NodePoolReserve;

    // The calling thread's pool. Constant-initialised and trivially destructible, so reaching
    // it costs no initialisation check.
    static inline thread_local char tIdentity_ = 0;
    static inline thread_local Slab* tCurrent_[kClassCount] = {};
    static inline thread_local Slab* tPartial_[kClassCount] = {};
    static inline thread_local FreeBlock* tStrays_[kClassCount] = {};
    static inline thread_local Slab* tOwned_ = nullptr;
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
