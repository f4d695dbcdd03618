#pragma once
// A copy of a JSON document that the reader decodes in place and whose texts the parsed tree
// goes on pointing into, so a parsed text costs no copy: a map's member texts are kept in its
// entries as places in the buffer (the map holds one reference for all of them), an array's
// texts are string values that hold one each. The buffer lives while any of those holders does.
//
// The reader does not take one reference per holder it makes: it takes kReaderShare at the
// start, which no number of holders released during the parse can use up, and hands back what
// it did not give away once it knows how many holders it made (settle).
#include "game/data/SharedRef.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

class TextBuffer
{
  public:
    static constexpr uint64_t kReaderShare = uint64_t(1) << 40;

    // A buffer holding text followed by a NUL byte, with one reference for the caller.
    static SharedRef<TextBuffer> copyOf(std::string_view text);
    // A buffer of size bytes for the caller to fill, followed by a NUL byte.
    static SharedRef<TextBuffer> withSize(size_t size);

    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    size_t size() const { return size_; }

    // Takes the reader's share (see above); settle(made) ends it, made being the number of
    // values and maps that point into this buffer and release it each.
    void takeReaderShare() noexcept { refs_.fetch_add(kReaderShare, std::memory_order_relaxed); }
    void settle(uint64_t made) noexcept { drop(this, kReaderShare - made); }

    void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    static void release(const TextBuffer* buffer) noexcept
    {
        if (buffer->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            destroy(buffer);
        }
    }

    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

  private:
    explicit TextBuffer(size_t size) : size_(size) {}
    static void drop(const TextBuffer* buffer, uint64_t count) noexcept;
    static void destroy(const TextBuffer* buffer) noexcept;

    mutable std::atomic<uint64_t> refs_{1};
    size_t size_;
};

using TextBufferPtr = SharedRef<TextBuffer>;
