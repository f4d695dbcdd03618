#include "game/data/NodePool.h"

#include <algorithm>
#include <mutex>

// Free blocks left by threads that ended, per size class.
struct NodePoolReserve
{
    std::mutex mutex;
    NodePool::FreeBlock* lists[NodePool::kClassCount] = {};
};

namespace {

NodePoolReserve& reserve()
{
    static NodePoolReserve* shared = new NodePoolReserve; // never destroyed: threads may end
    return *shared;                                       // after main
}

} // namespace

// Hands the thread's free blocks to the reserve when the thread ends, and gives up its
// slabs: blocks of theirs still in use go, when released, to the releasing thread's strays.
// Made on a thread's first slab, so threads that never parse pay nothing.
struct NodePoolThreadReturn
{
    static NodePool::FreeBlock* prepend(NodePool::FreeBlock* list, NodePool::FreeBlock*& to)
    {
        while (list) {
            NodePool::FreeBlock* next = list->next;
            list->next = to;
            to = list;
            list = next;
        }
        return to;
    }

    ~NodePoolThreadReturn()
    {
        NodePoolReserve& shared = reserve();
        std::lock_guard<std::mutex> lock(shared.mutex);
        for (NodePool::Slab* slab = NodePool::tOwned_; slab; slab = slab->nextOwned) {
            size_t blockSize = NodePool::blockSizeOf(slab->sizeClass);
            NodePool::FreeBlock*& list = shared.lists[slab->sizeClass];
            for (size_t w = 0; w < NodePool::kWords; ++w) {
                for (uint64_t bits = slab->freeBits[w]; bits; bits &= bits - 1) {
                    size_t index = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
                    auto* block =
                        reinterpret_cast<NodePool::FreeBlock*>(slab->blocks() + index * blockSize);
                    block->next = list;
                    list = block;
                }
                slab->freeBits[w] = 0;
            }
            slab->owner = nullptr;
        }
        for (size_t i = 0; i < NodePool::kClassCount; ++i) {
            prepend(NodePool::tStrays_[i], shared.lists[i]);
            NodePool::tStrays_[i] = nullptr;
            NodePool::tCurrent_[i] = nullptr;
            NodePool::tPartial_[i] = nullptr;
        }
        NodePool::tOwned_ = nullptr;
    }
};

void* NodePool::allocateLarge(size_t bytes)
{
    return ::operator new(bytes == 0 ? 1 : bytes);
}

void NodePool::listPartial(Slab* slab) noexcept
{
    slab->listed = true;
    slab->nextPartial = tPartial_[slab->sizeClass];
    tPartial_[slab->sizeClass] = slab;
}

// The current slab of the class has no free block: the next slab with free blocks becomes
// current; else a stray block is taken; else blocks from the reserve; else a new slab.
void* NodePool::allocateSlow(size_t sizeClass)
{
    [[maybe_unused]] thread_local NodePoolThreadReturn returnOnExit;
    if (Slab* current = tCurrent_[sizeClass]) {
        current->listed = false; // full: listed again when one of its blocks comes back
        tCurrent_[sizeClass] = nullptr;
    }
    while (Slab* slab = tPartial_[sizeClass]) {
        tPartial_[sizeClass] = slab->nextPartial;
        if (hasFreeBlock(slab)) {
            tCurrent_[sizeClass] = slab;
            return allocate(blockSizeOf(sizeClass));
        }
        slab->listed = false;
    }
    if (!tStrays_[sizeClass]) {
        NodePoolReserve& shared = reserve();
        std::lock_guard<std::mutex> lock(shared.mutex);
        tStrays_[sizeClass] = shared.lists[sizeClass];
        shared.lists[sizeClass] = nullptr;
    }
    if (FreeBlock* block = tStrays_[sizeClass]) {
        tStrays_[sizeClass] = block->next;
        return block;
    }

    auto* slab = static_cast<Slab*>(::operator new(kSlabSize, std::align_val_t(kSlabSize)));
    size_t count = kBlocksBytes / blockSizeOf(sizeClass);
    slab->owner = &tIdentity_;
    slab->nextPartial = nullptr;
    slab->nextOwned = tOwned_;
    slab->sizeClass = sizeClass;
    slab->cursor = 0;
    slab->listed = true;
    for (size_t w = 0; w < kWords; ++w) {
        size_t first = w * 64;
        size_t here = count > first ? std::min<size_t>(64, count - first) : 0;
        slab->freeBits[w] = here == 64 ? ~uint64_t(0) : (uint64_t(1) << here) - 1;
    }
    tOwned_ = slab;
    tCurrent_[sizeClass] = slab;
    return allocate(blockSizeOf(sizeClass));
}
