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

class NodePool
{
  public:
    static constexpr size_t kGranularity = 8;
    static constexpr size_t kMaxPooledSize = 1024;

    static void* allocate(size_t bytes);
    static void deallocate(void* block, size_t bytes) noexcept;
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
