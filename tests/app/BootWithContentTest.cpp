// The boot with the game's own master data and rule classes, when the build generated it.
#include "game/app/LoadingSteps.h"
#include "game/app/RuleWiring.h"
#include "tests/app/DirectorFixture.h"

namespace {

class BootWithContentTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        savedPaths = FileUtil::getInstance().getSearchPaths();
        std::string res = SABLECREST_RES_DIR;
        if (!std::filesystem::exists(res + "/data/data")) {
            GTEST_SKIP() << "no generated master data in " << res;
        }
        GameContext::getInstance().setMasterData(nullptr);
        FileUtil::getInstance().setSearchPaths({std::filesystem::path(res).parent_path()});
        RuleWiring::install();
    }
    void TearDown() override
    {
        FileUtil::getInstance().setSearchPaths(savedPaths);
        DirectorFixture::TearDown();
    }

    std::vector<std::string> savedPaths;
};

TEST_F(BootWithContentTest, NewGameHoldsAnEquippedPaladin)
{
    LoadingSteps steps({});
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
    pool.copyData(DataModel());
    EXPECT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getString("party_select_hero_0"), "1");
}

} // namespace
