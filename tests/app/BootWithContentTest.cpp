// The boot with the game's own master data and rule classes, when the build generated it.
#include "game/app/LoadingSteps.h"
#include "tests/app/ContentFixture.h"

namespace {

using BootWithContentTest = ContentFixture;

// The boot runs with no callbacks, so it needs neither a login nor a screen to finish.
TEST_F(BootWithContentTest, NewGameHoldsAnEquippedPaladin)
{
    LoadingSteps steps({});
    // The cap of 600 frames, ten simulated seconds, turns a stalled boot into a failed check
    // instead of an endless loop.
    for (int frame = 0; frame < 600 && !steps.isFinished(); ++frame) {
        steps.update(1.0f / 60);
    }
    EXPECT_TRUE(steps.isFinished());
    ASSERT_NE(director.getMasterData(), nullptr);
    EXPECT_EQ(director.getLanguage("DL_DATA_ERROR").find(" None"), std::string::npos);
    EXPECT_EQ(pool.getInt("hero_unique"), 1);
    DataModelPtr hero = pool.getPartyHero(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getString("class"), "paladin");
    EXPECT_EQ(hero->getInt("level"), 1);
    EXPECT_TRUE(hero->has("slot_0"));
    EXPECT_EQ(pool.getGold(), static_cast<int>(director.getGameBalanceValue("START_GOLD")));
    EXPECT_GT(pool.getGold(), 0);

    ASSERT_TRUE(director.saveData());
    // Emptying the pool first proves that the party slot read below comes from the saved file and
    // not from memory.
    pool.copyData(DataModel());
    EXPECT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getString("party_select_hero_0"), "1");
}

} // namespace
