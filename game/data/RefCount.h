#pragma once
// The reference count inside a shared object of the value tree (see SharedRef). A new object
// starts with one holder. A holder letting go that finds itself the only one skips the atomic
// decrement: no other thread can take a reference to an object it holds none of.
#include <atomic>
#include <cstdint>

class RefCount
{
  public:
    void retain() const noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    // One holder fewer; true when it was the last, and the object is the caller's to destroy.
    bool releaseLast() const noexcept
    {
        return count_.load(std::memory_order_acquire) == 1 ||
               count_.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }

    // True while one holder alone has the object (it may then change it unseen).
    bool isSole() const noexcept { return count_.load(std::memory_order_acquire) == 1; }

  private:
    mutable std::atomic<uint32_t> count_{1};
};
