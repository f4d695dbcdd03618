// The ranking screen over the game's own master data: the rows in ranking order from the top,
// the player's own row, the reward window, the caption and the three buttons; pictures of the
// screen in both languages under build/screenshots/screens/.
#include "game/data/BaseUtility.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/ranking/RankingScene.h"
#include "game/state/GameContext.h"
#include "tests/screens/ScreenFixture.h"

namespace {

// Checks the ranking screen against a stored answer: a test fills the pool, opens the screen, then
// reads the layer's display list, table cells and labels. The pool is the shared state, with
// "season_type" choosing the ranking, "userid" the highlighted row and the reward flags the
// colours of the reward lines, so the tests fill it before they call open(). The display list and
// the table run from the bottom row up, and rowsFromTop() turns that order round to match what a
// player reads. Tests that switch screens wait with settle() and then fetch the new layer.
class RankingSceneTest : public ScreenFixture
{
  protected:
    // A stored ranking answer: the dummy entries as the current ranking and their first three
    // as the previous one; "dummy_2" is the player.
    void storeRankings()
    {
        // The numbers and the keys below go together: season 6 with period 2 belongs to
        // "ranking_6_2", and previous season 6 with period 1 to "prev_ranking_6_1". Change one and
        // the other must follow.
        DataModelPtr answer = DataModel::create();
        answer->setInt(6, "season");
        answer->setInt(2, "period");
        answer->setInt(6, "prev_season");
        answer->setInt(1, "prev_period");
        DataModelPtr current = DataModel::create();
        current->setInt(1766577300, "create_date");
        DataArray all;
        for (const DataModelPtr& entry : RankingScene::createDummy()) {
            all.push_back(DataValue::createModel(entry));
        }
        current->setArray(all, "ranking_data");
        answer->setData(current, "ranking_6_2");
        DataModelPtr previous = DataModel::create();
        // Three entries against ten let a test tell from the list's size alone which ranking was
        // chosen.
        previous->setArray(DataArray(all.begin(), all.begin() + 3), "ranking_data");
        answer->setData(previous, "prev_ranking_6_1");
        pool.setRankingData(answer);
    }
    std::shared_ptr<RankingScene> open()
    {
        show(RankingScene::createScene());
        return screen<RankingScene>();
    }
    static std::string labelText(const NodePtr& parent, const std::string& name)
    {
        auto label = parent ? std::dynamic_pointer_cast<Label>(parent->getChildByName(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // The table's rows from the top of the list down: rank text and whether "bg2" shows.
    struct Row
    {
        std::string rank;
        bool own;
    };
    static std::vector<Row> rowsFromTop(const RankingScene& scene)
    {
        std::vector<Row> rows;
        const TableViewPtr& table = scene.getTable();
        // Index 0 is the bottom row, so the count runs down. Testing and decrementing in one step
        // suits an unsigned index: ten cells give 9 to 0, and an empty table ends the loop without
        // wrapping round.
        for (size_t i = table->getCellCount(); i-- > 0;) {
            TableViewCellPtr cell = table->cellAtIndex(i);
            if (!cell) {
                continue; // scrolled out of view
            }
            NodePtr own = cell->getChildByName("bg2");
            rows.push_back({labelText(cell, "rank"), own && own->isVisible()});
        }
        return rows;
    }
};

TEST_F(RankingSceneTest, RowsReadFromTheTopInRankingOrderWithTheOwnRowHighlighted)
{
    storeRankings();
    // "dummy_0" has rank 1, so "dummy_2" is third and must be the highlighted row at i == 2 below.
    pool.setString("dummy_2", "userid");
    auto scene = open();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getDisplayList().size(), 10u);
    EXPECT_EQ(scene->getDisplayList().front()->getInt("rank"), 10) << "the bottom row is last";
    EXPECT_EQ(scene->getDisplayList().back()->getString("uid"), "dummy_0");
    EXPECT_EQ(scene->getDisplayList().back()->getString("0.image_info"), "hero");

    std::vector<Row> rows = rowsFromTop(*scene);
    ASSERT_GE(rows.size(), 3u) << "the list opens at its top";
    EXPECT_EQ(rows[0].rank, "Rank  1");
    EXPECT_EQ(rows[1].rank, "Rank  2");
    EXPECT_EQ(rows[2].rank, "Rank  3");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].own, i == 2) << rows[i].rank;
    }
    // With ten entries, index 9 is the top row, the one for "dummy_0".
    TableViewCellPtr top = scene->getTable()->cellAtIndex(9);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(labelText(top, "score"), "Score 1,234,567");
    EXPECT_NE(top->findChildByName("member0"), nullptr);
    EXPECT_EQ(find("nodata"), nullptr);
}

TEST_F(RankingSceneTest, NoRowIsOursBeforeTheServerGaveUsAnId)
{
    storeRankings();
    DataModelPtr first = pool.getCurrentSeasonRanking().front();
    first->setString("", "uid"); // an entry without an id must not match an empty "userid"
    auto scene = open();
    for (const Row& row : rowsFromTop(*scene)) {
        EXPECT_FALSE(row.own) << row.rank;
    }
}

TEST_F(RankingSceneTest, TheSeasonTypeChoosesTheRankingAndTheCaption)
{
    storeRankings();
    // 1 picks the previous ranking and 0, further down, the current one. A new screen is opened
    // after each change.
    pool.setInt(1, "season_type");
    auto previous = open();
    EXPECT_EQ(previous->getDisplayList().size(), 3u);
    EXPECT_EQ(labelText(previous, "caption"), director.getLanguage("BT_RD_1"));

    pool.setInt(0, "season_type");
    auto current = open();
    EXPECT_EQ(current->getDisplayList().size(), 10u);
    // The expected caption goes through the same conversion as a fixed text could not: elements 3
    // and 4 are printed with the second padded to two digits, so 9 and 5 would read 9:05.
    std::vector<int> local = BaseUtility::convertUnixTime(1766577300);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%s %d:%02d",
                  director.getLanguage("LB_LASTUPDATE").c_str(), local[3], local[4]);
    EXPECT_EQ(labelText(current, "caption"), expected);

    pool.remove("ranking_data");
    EXPECT_EQ(labelText(open(), "caption"), "") << "no ranking, no time";
}

TEST_F(RankingSceneTest, ReceivedRewardsAreYellowWithTheReceivedNote)
{
    storeRankings();
    pool.setRewardFlag("rank_p6"); // the norm reward of season 6
    RankingScene::RewardLines rewards = RankingScene::getRewardLines();
    ASSERT_EQ(rewards.lines.size(), 6u);
    std::string received = director.getLanguage("LB_GET_DIA2");
    for (size_t i = 0; i < 6; ++i) {
        bool isReceived = i / 2 == 1;
        EXPECT_EQ(rewards.colors[i] == Color3B::yellow(), isReceived) << i;
        bool hasNote = rewards.lines[i].find(received) != std::string::npos;
        EXPECT_EQ(hasNote, isReceived && i == 3) << rewards.lines[i];
    }
    int norm = static_cast<int>(director.getGameBalanceValue("RANKING_NORM_POINT"));
    // The points replace the $POINT$ mark and carry thousands separators, so a norm of 5000 would
    // read 5,000.
    EXPECT_NE(rewards.lines[2].find(BaseUtility::getCommaString(norm)), std::string::npos)
        << rewards.lines[2];
    EXPECT_EQ(rewards.lines[2].find("$POINT$"), std::string::npos);
    int dia3 = static_cast<int>(director.getGameBalanceValue("RANKING_REWAED_3"));
    EXPECT_NE(rewards.lines[5].find(std::to_string(dia3)), std::string::npos) << rewards.lines[5];
}

TEST_F(RankingSceneTest, TheButtonsSwitchRankingsExplainAndGoBack)
{
    storeRankings();
    open();
    ASSERT_TRUE(tap("rd_prev"));
    settle();
    // The tap leads to a new ranking screen, so the layer is looked up again after the change has
    // settled.
    auto previous = screen<RankingScene>();
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(pool.getInt("season_type"), 1);
    EXPECT_EQ(previous->getDisplayList().size(), 3u);

    ASSERT_TRUE(tap("rd_current"));
    settle();
    EXPECT_EQ(pool.getInt("season_type"), 0);
    EXPECT_EQ(screen<RankingScene>()->getDisplayList().size(), 10u);

    ASSERT_TRUE(tap("rd_help"));
    ASSERT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(dialogs.okMessages[0], director.getLanguage("DL_RD"));

    pressBack();
    settle();
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
}

TEST_F(RankingSceneTest, AFetchWithoutAUserKeyStaysOnTheScreenWithTheConnectError)
{
    show(DungeonSelectScene::createScene());
    // Holding this pointer keeps the first scene alive, so the comparison below cannot succeed
    // through a new scene at a reused address.
    ScenePtr before = running();
    director.changeRankingScene(false, 0, true);
    settle();
    EXPECT_EQ(running(), before);
    ASSERT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(dialogs.okMessages[0], director.getLanguage("DL_CONNECT_ERROR"));
    EXPECT_EQ(find("prog"), nullptr) << "the progress overlay is gone";
}

TEST_F(RankingSceneTest, PicturesWithEntriesAndWithoutInBothLanguages)
{
    for (bool japanese : {false, true}) {
        pool.setInt(japanese ? GameContext::kLanguageJapanese : GameContext::kLanguageEnglish,
                    "language");
        std::string suffix = japanese ? "_jp" : "_en";

        // The first language pass ends with a stored ranking, which would keep the second pass
        // from showing an empty list.
        pool.remove("ranking_data");
        pool.remove("reward");
        auto empty = open();
        EXPECT_TRUE(empty->getDisplayList().empty());
        EXPECT_EQ(labelText(empty, "nodata"), director.getLanguage("LB_NODATA"));
        EXPECT_NE(find("reward_window"), nullptr);
        saveShot(screenshot(), "ranking_nodata" + suffix);

        storeRankings();
        pool.setString("dummy_1", "userid");
        pool.setRewardFlag("rank_c6");
        open();
        step(1.0f); // the weapons swing
        saveShot(screenshot(), "ranking_entries" + suffix);
    }
}

} // namespace
