#include "game/data/TextBuffer.h"

#include <cstring>
#include <new>

SharedRef<TextBuffer> TextBuffer::copyOf(std::string_view text)
{
    void* memory = ::operator new(sizeof(TextBuffer) + text.size() + 1);
    auto* buffer = new (memory) TextBuffer(text.size());
    std::memcpy(buffer->data(), text.data(), text.size());
    buffer->data()[text.size()] = '\0';
    return SharedRef<TextBuffer>::adopt(buffer);
}

void TextBuffer::drop(const TextBuffer* buffer, uint64_t count) noexcept
{
    if (count == 0) {
        return;
    }
    if (buffer->refs_.fetch_sub(count, std::memory_order_acq_rel) == count) {
        destroy(buffer);
    }
}

void TextBuffer::destroy(const TextBuffer* buffer) noexcept
{
    buffer->~TextBuffer();
    ::operator delete(const_cast<TextBuffer*>(buffer));
}
