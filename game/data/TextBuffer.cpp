/*
 * Puts the count, the size and the text in a single heap block, which is freed when the last
 * reference goes.
 */
#include "game/data/TextBuffer.h"

#include <cstring>
#include <new>

SharedRef<TextBuffer> TextBuffer::copyOf(std::string_view text)
{
    SharedRef<TextBuffer> buffer = withSize(text.size());
    std::memcpy(buffer->data(), text.data(), text.size());
    return buffer;
}

SharedRef<TextBuffer> TextBuffer::withSize(size_t size)
{
    void* memory = ::operator new(sizeof(TextBuffer) + size + 1);
    auto* buffer = new (memory) TextBuffer(size);
    buffer->data()[size] = '\0';
    return SharedRef<TextBuffer>::adopt(buffer);
}

void TextBuffer::drop(const TextBuffer* buffer, uint64_t count) noexcept
{
    if (count == 0) {
        return;
    }
    // fetch_sub returns the count before subtracting, so equality means these were the last
    // references. With three holders made, settle drops kReaderShare - 3.
    if (buffer->refs_.fetch_sub(count, std::memory_order_acq_rel) == count) {
        destroy(buffer);
    }
}

void TextBuffer::destroy(const TextBuffer* buffer) noexcept
{
    buffer->~TextBuffer();
    ::operator delete(const_cast<TextBuffer*>(buffer));
}
