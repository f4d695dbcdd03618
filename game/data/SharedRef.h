#pragma once
// A pointer that shares ownership of an object which carries its own reference count, as the
// value tree's values and models do: the count lives in the object, so a shared number costs
// one small block instead of a block and a control block, and letting go of the last holder
// is one load instead of two atomic decrements.
//
// T provides
//   void retain() const noexcept;               // one more holder
//   static void release(const T* ) noexcept;    // one holder fewer; the last one destroys
// and a new object starts with a count of one, which SharedRef::adopt takes over.
// Copying, moving, comparing and the null state behave as they do for std::shared_ptr.
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

template <typename T> class SharedRef
{
  public:
    SharedRef() noexcept = default;
    SharedRef(std::nullptr_t) noexcept {}
    SharedRef(const SharedRef& other) noexcept : object_(other.object_)
    {
        if (object_) {
            object_->retain();
        }
    }
    SharedRef(SharedRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~SharedRef()
    {
        if (object_) {
            T::release(object_);
        }
    }

    // Takes over the reference a newly made object starts with.
    static SharedRef adopt(T* object) noexcept
    {
        SharedRef ref;
        ref.object_ = object;
        return ref;
    }

    SharedRef& operator=(const SharedRef& other) noexcept
    {
        SharedRef(other).swap(*this);
        return *this;
    }
    SharedRef& operator=(SharedRef&& other) noexcept
    {
        SharedRef(std::move(other)).swap(*this);
        return *this;
    }
    SharedRef& operator=(std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    void reset() noexcept { SharedRef().swap(*this); }
    void swap(SharedRef& other) noexcept { std::swap(object_, other.object_); }

    T* get() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    T* operator->() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const SharedRef& a, const SharedRef& b) noexcept
    {
        return a.object_ == b.object_;
    }
    friend bool operator==(const SharedRef& a, std::nullptr_t) noexcept
    {
        return a.object_ == nullptr;
    }
    friend std::strong_ordering operator<=>(const SharedRef& a, const SharedRef& b) noexcept
    {
#if defined(__cpp_lib_three_way_comparison)
        return std::compare_three_way()(a.object_, b.object_);
#else
        return a.object_ <=> b.object_; // the browser build's libc++ has no compare_three_way
#endif
    }

    // For a container that keeps a tagged word (always odd, so never an object's address) in
    // a SharedRef's place until it makes the object (DataMap's inline numbers). None of these
    // touches a count; a SharedRef holding a tagged word must get a real object or null with
    // setWord before it is copied, compared with a pointer or destroyed.
    uintptr_t word() const noexcept
    {
#if defined(__cpp_lib_atomic_ref)
        return reinterpret_cast<uintptr_t>(
            std::atomic_ref<T*>(object_).load(std::memory_order_acquire));
#else
        // The browser build's libc++ has no atomic_ref; the compiler's builtin is the same.
        return reinterpret_cast<uintptr_t>(__atomic_load_n(&object_, __ATOMIC_ACQUIRE));
#endif
    }
    void setWord(uintptr_t word) noexcept { object_ = reinterpret_cast<T*>(word); }
    // Installs object (taking over its reference) in place of the word expected, unless some
    // thread changed the word first; atomic against word() and other calls on other threads.
    bool replaceWord(uintptr_t expected, T* object) const noexcept
    {
        T* seen = reinterpret_cast<T*>(expected);
#if defined(__cpp_lib_atomic_ref)
        return std::atomic_ref<T*>(object_).compare_exchange_strong(
            seen, object, std::memory_order_acq_rel, std::memory_order_acquire);
#else
        return __atomic_compare_exchange_n(&object_, &seen, object, false, __ATOMIC_ACQ_REL,
                                           __ATOMIC_ACQUIRE);
#endif
    }
    // Gives up the reference without letting go of the object (replaceWord took it over).
    T* leak() noexcept { return std::exchange(object_, nullptr); }

  private:
    mutable T* object_ = nullptr;
};

template <typename T> struct std::hash<SharedRef<T>>
{
    size_t operator()(const SharedRef<T>& ref) const noexcept { return std::hash<T*>()(ref.get()); }
};
