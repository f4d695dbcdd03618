#include "game/data/NodePool.h"

#include <mutex>

namespace {

constexpr size_t kSlabSize = 64 * 1024;

} // namespace

// Blocks left by threads that ended, per size class.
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

// Hands the thread's free blocks to the reserve when the thread ends. Made on a thread's
// first refill, so threads that never parse pay nothing.
struct NodePoolThreadReturn
{
    ~NodePoolThreadReturn()
    {
        NodePoolReserve& shared = reserve();
        std::lock_guard<std::mutex> lock(shared.mutex);
        for (size_t i = 0; i < NodePool::kClassCount; ++i) {
            while (NodePool::FreeBlock* block = NodePool::tFreeLists_[i]) {
                NodePool::tFreeLists_[i] = block->next;
                block->next = shared.lists[i];
                shared.lists[i] = block;
            }
        }
    }
};

void* NodePool::allocateLarge(size_t bytes)
{
    return ::operator new(bytes == 0 ? 1 : bytes);
}

// Refills an empty free list: from the reserve when it has blocks, else from a new slab.
NodePool::FreeBlock* NodePool::refill(size_t sizeClass)
{
    thread_local NodePoolThreadReturn returnOnExit;
    (void)returnOnExit;
    {
        NodePoolReserve& shared = reserve();
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (FreeBlock* blocks = shared.lists[sizeClass]) {
            shared.lists[sizeClass] = nullptr;
            return blocks;
        }
    }
    size_t blockSize = (sizeClass + 1) * kGranularity;
    size_t count = kSlabSize / blockSize;
    char* slab = static_cast<char*>(::operator new(count * blockSize));
    FreeBlock* head = nullptr;
    for (size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
        block->next = head;
        head = block;
    }
    return head;
}
