#include "game/data/DeviceUtility.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/screens/dungeon/DungeonAutoContinueScene.h"
#include "game/screens/dungeon/DungeonLoadingScene.h"
#include "tests/battle/BattleFixture.h"

namespace {

class DungeonRunTest : public BattleFixture
{
};

// Every key of the document at any depth that the battle keeps for itself.
void findTransientKeys(const DataModelPtr& model, std::vector<std::string>& found)
{
    model->forEach([&found](const auto& key, const DataValuePtr& value) {
        std::string name(key);
        if (GameDataPool::isTransientKey(name)) {
            found.push_back(name);
        }
        if (value && value->isModel() && value->modelValue()) {
            findTransientKeys(value->modelValue(), found);
        }
    });
}

bool isCleared(GameDataPool& pool, const std::string& id)
{
    DataModelPtr cleared = pool.getData("dg_clear_0");
    return cleared && cleared->getInt(id) == 1;
}

// A new game starts the first dungeon of the shipped content from its entrance, as the floor
// screen does, and plays it, auto-continuing after losses, to its clear and the top screen.
TEST_F(DungeonRunTest, NewGamePlaysTheFirstDungeonToItsClear)
{
    std::vector<bool> keepAwake;
    DeviceUtility::setSleepHandler([&keepAwake](bool on) { keepAwake.push_back(on); });
    struct Restore
    {
        ~Restore() { DeviceUtility::setSleepHandler(nullptr); }
    } restore;
    director.setLaunchData();
    ASSERT_TRUE(director.getRun().start(StageDataStore::getDungeonAll().front()->getString("id"), 0, 0));
    std::string id = pool.getString("dg_id");
    DataModelPtr dungeon = pool.getCurrentDungeon();
    ASSERT_TRUE(dungeon);
    int floors = dungeon->getInt("floor");
    int battles = 0;
    int losses = 0;
    std::weak_ptr<BattleScene> last;
    int asleepInBattle = 0; // frames of a battle on screen with the screen allowed to sleep
    bool done = stepUntil(
        [&] {
            if (auto battle = runningBattle(); battle && battle != last.lock()) {
                last = battle;
                ++battles;
                if (!battle->isFirstBattle()) {
                    // A later floor of the run: the won floor before it left its carry-over.
                    DataModelPtr charges = pool.getData("battle_cooldown");
                    EXPECT_TRUE(charges && charges->count() == 4) << "floor " << battles;
                    EXPECT_TRUE(pool.has("battle_minion"));
                }
            }
            if (runningBattle() && !engine.isInTransition() &&
                (keepAwake.empty() || !keepAwake.back())) {
                ++asleepInBattle;
            }
            if (dialogs.pendingOk) {
                dialogs.pressOk();
            }
            if (!engine.isInTransition() && engine.getRunningScene() &&
                !engine.getRunningScene()->getChildren().empty() &&
                dynamic_cast<DungeonAutoContinueScene*>(
                    engine.getRunningScene()->getChildren().front().get())) {
                auto* screen = static_cast<DungeonAutoContinueScene*>(
                    engine.getRunningScene()->getChildren().front().get());
                if (!screen->isDone()) {
                    ++losses;
                    screen->onContinue();
                }
            }
            return isCleared(pool, id) && !engine.isInTransition() && !runningBattle();
        },
        4 * 3600.0f);
    ASSERT_TRUE(done) << "battles " << battles << " losses " << losses << " floor "
                      << pool.getInt("dg_floor");
    EXPECT_GE(battles, floors);
    EXPECT_EQ(pool.getProgressFloor(id), floors - 1);
    EXPECT_GT(pool.getGold(), 0);
    // Back on the top screen, the dungeon the clear opened is announced.
    for (int frame = 0; frame < 120 && !dialogs.pendingOk; ++frame) {
        engine.stepFrame(1.0f / 60);
    }
    std::string second = director.getLanguage(StageDataStore::getDungeonAll()[1]->getString("name"));
    ASSERT_FALSE(dialogs.okMessages.empty());
    EXPECT_NE(dialogs.okMessages.back().find(second), std::string::npos)
        << "the clear opened the second dungeon: " << dialogs.okMessages.back();
    EXPECT_FALSE(pool.has("dg_unlock_notif"));
    size_t notices = dialogs.okMessages.size() - 1;
    EXPECT_EQ(notices, 1u); // the first clear pays its reward once
    EXPECT_TRUE(pool.isRewardFlag("n" + id));
    // On while a battle is on screen, off between (auto-continue, loading) and after the run:
    // every switch on is followed by one switch off.
    EXPECT_EQ(asleepInBattle, 0);
    ASSERT_FALSE(keepAwake.empty());
    for (size_t i = 0; i < keepAwake.size(); ++i) {
        EXPECT_EQ(keepAwake[i], i % 2 == 0) << "switch " << i;
    }
    EXPECT_FALSE(keepAwake.back());
    // The save written after the last floor holds none of the battle's own keys.
    std::string file;
    ASSERT_EQ(FileUtil::getInstance().readFile(director.saveFilePath(), file),
              FileUtil::ReadStatus::Ok);
    DataModelPtr saved = DataModel::createWithJson(director.decodeSaveText(file));
    ASSERT_TRUE(saved);
    std::vector<std::string> transient;
    findTransientKeys(saved, transient);
    EXPECT_TRUE(transient.empty()) << transient.size() << " such as "
                                   << (transient.empty() ? "" : transient.front());
    RecordProperty("losses", losses);
}

// A run starts only with a known dungeon and a hero in the party; a start stores the player's
// choice, fills the party with supporters and opens the chosen floor.
TEST_F(DungeonRunTest, StartTakesTheChoiceOrRefusesWithoutTouchingTheSave)
{
    director.setLaunchData();
    pool.setString("keep", "dg_id");
    DungeonRun& run = director.getRun();
    EXPECT_FALSE(run.start("no-such-dungeon", 0, 0));
    std::string first = StageDataStore::getDungeonAll().front()->getString("id");
    std::string party0 = pool.getString(GameDataPool::partySlotKey(0));
    pool.setString("", GameDataPool::partySlotKey(0));
    EXPECT_FALSE(run.start(first, 0, 0)) << "no hero in the party";
    EXPECT_EQ(pool.getString("dg_id"), "keep");
    EXPECT_FALSE(runningBattle());

    pool.setString(party0, GameDataPool::partySlotKey(0));
    ASSERT_TRUE(run.start(first, 5, 3));
    EXPECT_EQ(pool.getString("dg_id"), first);
    EXPECT_EQ(pool.getInt("rift_level"), 3);
    EXPECT_EQ(pool.getInt("rift_level_old"), 3);
    EXPECT_EQ(pool.getCurrentParty().size(), 4u) << "supporters fill the party";
    EXPECT_TRUE(run.isFirstBattle());
    ASSERT_TRUE(stepUntil([&] { return runningBattle() != nullptr; }, 10.0f));
    EXPECT_EQ(pool.getInt("dg_floor"), 5);
    EXPECT_TRUE(runningBattle()->isFirstBattle());
    EXPECT_EQ(run.getRankPoints(), 0);
}

} // namespace
