#include "game/data/NodePool.h"
#include "game/data/DataSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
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
