#include "game/data/NodePool.h"
#include "engine/base/Random.h"
#include "game/data/DataSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(NodePool, BlocksAreDistinctAlignedAndReused)
{
    std::vector<void*> blocks;
    for (size_t bytes : {1u, 8u, 9u, 56u, 64u, 1000u, 1024u, 1025u, 100000u}) {
        void* block = NodePool::allocate(bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % NodePool::kGranularity, 0u) << bytes;
        std::memset(block, 0xAB, bytes); // the whole request is usable
        blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (size_t j = i + 1; j < blocks.size(); ++j) {
            EXPECT_NE(blocks[i], blocks[j]);
        }
    }
    size_t sizes[] = {1u, 8u, 9u, 56u, 64u, 1000u, 1024u, 1025u, 100000u};
    for (size_t i = 0; i < blocks.size(); ++i) {
        NodePool::deallocate(blocks[i], sizes[i]);
    }
    NodePool::deallocate(nullptr, 8);
}

// Blocks released in any order are handed out again lowest address first within their
// slab (so a tree built next lies in order in memory), and none is handed out twice.
TEST(NodePool, ReleasedBlocksComeBackInAddressOrder)
{
    if (SABLECREST_POOL_BYPASS) {
        GTEST_SKIP() << "blocks come from the general heap under the address sanitizer";
    }
    constexpr size_t kBytes = 200;
    std::vector<char*> blocks;
    for (int i = 0; i < 600; ++i) {
        blocks.push_back(static_cast<char*>(NodePool::allocate(kBytes)));
    }
    std::vector<char*> released = blocks;
    Random::getInstance().seed(11);
    for (size_t i = released.size(); i > 1; --i) {
        std::swap(released[i - 1], released[Random::getInstance().nextInt(0, int(i) - 1)]);
    }
    for (char* block : released) {
        NodePool::deallocate(block, kBytes);
    }
    std::vector<char*> again;
    for (size_t i = 0; i < blocks.size(); ++i) {
        again.push_back(static_cast<char*>(NodePool::allocate(kBytes)));
    }
    std::set<char*> unique(again.begin(), again.end());
    EXPECT_EQ(unique.size(), again.size());
    auto slabOf = [](char* p) { return reinterpret_cast<uintptr_t>(p) / NodePool::kSlabSize; };
    for (size_t i = 1; i < again.size(); ++i) {
        if (slabOf(again[i]) == slabOf(again[i - 1])) {
            EXPECT_LT(again[i - 1], again[i]) << i;
        }
    }
    for (char* block : again) {
        NodePool::deallocate(block, kBytes);
    }
}

// Threads release one another's blocks and end while others still hold theirs; every block
// keeps its bytes while held, and blocks handed out afterwards never overlap a held one.
TEST(NodePool, BlocksStayDistinctAcrossThreadsAndTheirEnds)
{
    struct Held
    {
        unsigned char* block;
        size_t bytes;
        unsigned char mark;
    };
    std::vector<Held> held;
    std::mutex heldMutex;
    auto work = [&](int seed) {
        std::vector<Held> mine;
        for (int i = 0; i < 3000; ++i) {
            size_t bytes = 8 + static_cast<size_t>((i * 37 + seed * 11) % 300);
            auto mark = static_cast<unsigned char>(seed * 31 + i);
            auto* block = static_cast<unsigned char*>(NodePool::allocate(bytes));
            std::memset(block, mark, bytes);
            mine.push_back({block, bytes, mark});
        }
        std::lock_guard<std::mutex> lock(heldMutex);
        for (size_t i = 0; i < mine.size(); ++i) {
            if (i % 2 == 0) {
                held.push_back(mine[i]); // outlives this thread; released elsewhere
            } else {
                NodePool::deallocate(mine[i].block, mine[i].bytes);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back(work, round * 4 + t);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const Held& h : held) {
            for (size_t k = 0; k < h.bytes; ++k) {
                ASSERT_EQ(h.block[k], h.mark) << "overwritten while held";
            }
        }
        // Half the held blocks are released here, on a thread that made none of them.
        for (size_t i = 0; i < held.size(); i += 2) {
            NodePool::deallocate(held[i].block, held[i].bytes);
            held[i].block = nullptr;
        }
        std::erase_if(held, [](const Held& h) { return h.block == nullptr; });
    }
    for (const Held& h : held) {
        NodePool::deallocate(h.block, h.bytes);
    }
}

// Models made on worker threads are used and released on the main thread, and the workers
// end while blocks they handed out are still alive.
TEST(NodePool, ModelsCrossThreads)
{
    std::vector<DataModelPtr> made(8);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::thread> workers;
        for (size_t i = 0; i < made.size(); ++i) {
            workers.emplace_back([&made, i] {
                made[i] = DataSerializer::parseJson(R"({"id":)" + std::to_string(i) +
                                                    R"(,"list":[1,2,{"k":"a long text value"}]})");
                DataModelPtr scratch = DataModel::create(); // freed on this thread
                scratch->setString("temporary", "t");
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        for (size_t i = 0; i < made.size(); ++i) {
            ASSERT_NE(made[i], nullptr);
            EXPECT_EQ(made[i]->getInt("id"), static_cast<int>(i));
            EXPECT_EQ(made[i]->getArray("list")[2]->modelValue()->getString("k"),
                      "a long text value");
            made[i].reset();
        }
    }
}

} // namespace
