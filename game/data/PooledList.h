#pragma once
// A growable array in NodePool memory with 32-bit counts: 16 bytes where a std::vector takes
// 24, which matters for the map inside every model of a parsed document. Elements must move
// without throwing; growing moves them to a block twice the size.
#include "game/data/NodePool.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <typename T> class PooledList
{
    static_assert(std::is_nothrow_move_constructible_v<T>, "elements move without throwing");
    static_assert(alignof(T) <= NodePool::kGranularity, "NodePool blocks are 8-aligned");

  public:
    PooledList() noexcept = default;
    PooledList(PooledList&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    PooledList& operator=(PooledList&& other) noexcept
    {
        if (this != &other) {
            release();
            items_ = std::exchange(other.items_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    ~PooledList() { release(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t at) { return items_[at]; }
    const T& operator[](size_t at) const { return items_[at]; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

    // Room for at least count elements in all.
    void reserve(size_t count)
    {
        if (count > capacity_) {
            moveTo(count);
        }
    }

    template <typename... Args> T& emplace_back(Args&&... args)
    {
        if (size_ == capacity_) {
            grow();
        }
        T* made = new (items_ + size_) T(std::forward<Args>(args)...);
        ++size_;
        return *made;
    }

    // Destroys every element; keeps the block for reuse.
    void clear() noexcept
    {
        for (uint32_t i = 0; i < size_; ++i) {
            items_[i].~T();
        }
        size_ = 0;
    }

  private:
    // Out of line, so that adding to a list with room (a map being filled) stays a few
    // instructions where it is called.
    [[gnu::noinline]] void grow() { moveTo(capacity_ == 0 ? 4 : size_t(capacity_) * 2); }

    void moveTo(size_t capacity)
    {
        if (capacity > UINT32_MAX / 2) {
            throw std::length_error("PooledList: too many elements");
        }
        auto* moved = static_cast<T*>(NodePool::allocate(capacity * sizeof(T)));
        for (uint32_t i = 0; i < size_; ++i) {
            new (moved + i) T(std::move(items_[i]));
            items_[i].~T();
        }
        NodePool::deallocate(items_, size_t(capacity_) * sizeof(T));
        items_ = moved;
        capacity_ = static_cast<uint32_t>(capacity);
    }

    void release() noexcept
    {
        clear();
        NodePool::deallocate(items_, size_t(capacity_) * sizeof(T));
        items_ = nullptr;
        capacity_ = 0;
    }

    T* items_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};
