/*
 * Test base that brings the process-wide data pool and game context back to the same blank state
 * before and after a test, so that nothing one test leaves in those singletons reaches the next.
 * Both hooks share one reset. The helpers build bare hero records and write or read party slots by
 * index, straight in the pool.
 */
#pragma once
// A clean player state and game context for every test.
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <gtest/gtest.h>

class StateFixture : public ::testing::Test
{
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        GameDataPool& pool = GameDataPool::getInstance();
        pool.copyData(DataModel());
        pool.clearAutoSellItem();
        pool.setRuleHooks({});
        GameContext& context = GameContext::getInstance();
        context.setMasterData(nullptr);
        context.setLoggedIn(false);
        context.setDeviceLanguageJapanese(false);
    }

    static DataModelPtr makeHero(int uid, int level = 1, const std::string& heroClass = "paladin")
    {
        DataModelPtr hero = DataModel::create();
        hero->setInt(uid, "uid");
        hero->setInt(level, "level");
        hero->setString(heroClass, "class");
        return hero;
    }

    // Adds heroes with the given ids and places them in the slots the list names ("" empty).
    static void setSlots(const std::vector<std::string>& slots)
    {
        // Slots past the end of the list keep what they held.
        GameDataPool& pool = GameDataPool::getInstance();
        for (size_t i = 0; i < slots.size(); ++i) {
            pool.setString(slots[i], GameDataPool::partySlotKey(static_cast<int>(i)));
        }
    }

    // Reads all kPartySize slots in order, so a test can compare the whole party with one vector.
    static std::vector<std::string> slots()
    {
        std::vector<std::string> values;
        for (int i = 0; i < GameDataPool::kPartySize; ++i) {
            values.push_back(GameDataPool::getInstance().getString(GameDataPool::partySlotKey(i)));
        }
        return values;
    }

    GameDataPool& pool = GameDataPool::getInstance();
};
