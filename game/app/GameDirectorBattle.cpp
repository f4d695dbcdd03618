// The director's part of a dungeon run: starting runs and floors, taking each floor's result,
// the restart after a loss, and the dungeon rewards.
#include "game/app/GameDirector.h"

#include "game/app/RankingFlow.h"
#include "game/battle/BattleScene.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/screens/dungeon/DungeonAutoContinueScene.h"
#include "game/screens/dungeon/DungeonLoadingScene.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/DialogPresenter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Result codes that arrive at endBattle as type. Any other value still resets the buffs and
// reports an exit, but ends in kStay, so the scene does not change.
constexpr int kWon = 1;
constexpr int kLost = 0;
constexpr int kLeft = 2;

DataModelPtr rewardModel(const char* name)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData(std::string("BalanceData.Reward.") + name) : nullptr;
}

std::string withAmounts(std::string text, const DataModelPtr& reward)
{
    text = BaseUtility::replace(text, "$GOLD$", std::to_string(reward->getInt("gold")));
    return BaseUtility::replace(text, "$DIA$", std::to_string(reward->getInt("dia")));
}

// Joins prefix and number: "dg_clear_" and 2 give "dg_clear_2". snprintf cuts anything over 31
// characters, which the short prefixes used here do not reach.
std::string flagName(const char* prefix, int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s%d", prefix, number);
    return name;
}

} // namespace

// Shows the loading scene only when prepareBattle asks for it; otherwise the battle opens at once.
// Either way run_ already carries the first-battle mark and the floor that endBattleLoading reads
// through openFloor.
void GameDirector::startBattle(bool firstBattle, int floor)
{
    if (!prepareBattle(firstBattle, floor)) {
        endBattleLoading();
        return;
    }
    ScenePtr scene = DungeonLoadingScene::createScene();
    replaceScene(scene, createTransitionDungeon(scene, false));
}

// Returns whether a loading scene comes first: for the first battle of a run and for the floor
// right after a boss. A floor of -1 means the one already in dg_floor, which settleFloor has
// advanced after a win. With a boss on floor 9, winning it stores 10, so 9 + 1 matches and
// is_review becomes 1.
bool GameDirector::prepareBattle(bool firstBattle, int floor)
{
    GameDataPool& pool = GameDataPool::getInstance();
    run_.setFirstBattle(firstBattle);
    run_.setFloor(floor);
    pool.setInt(0, "is_review");
    bool loading = firstBattle;
    if (!firstBattle) {
        int next = floor == -1 ? pool.getInt("dg_floor") : floor;
        for (int boss : StageDataStore::getBossFloor(pool.getCurrentDungeon())) {
            if (boss + 1 == next) {
                pool.setInt(1, "is_review");
                loading = true;
            }
        }
    }
    return loading;
}

// Settles dg_floor and clears leftover battle data before endBattleLoading builds the battle
// scene. A floor of -1 keeps the stored number.
int GameDirector::openFloor()
{
    GameDataPool& pool = GameDataPool::getInstance();
    if (run_.getFloor() != -1) {
        pool.setInt(run_.getFloor(), "dg_floor");
    }
    if (run_.isFirstBattle()) {
        clearBattleInfo();
    }
    return pool.getInt("dg_floor");
}

void GameDirector::endBattleLoading()
{
    GameDataPool& pool = GameDataPool::getInstance();
    int floor = openFloor();
    ScenePtr scene = BattleScene::createScene(run_.isFirstBattle());
    replaceScene(scene, createTransitionDungeon(scene, false));

    DataModelPtr dungeon = pool.getCurrentDungeon();
    if (!dungeon) {
        return;
    }
    std::vector<int> bosses = StageDataStore::getBossFloor(dungeon);
    auto boss = std::find(bosses.begin(), bosses.end(), floor);
    // Ordinary floors play bgm. The fourth boss in the list, index 3, plays last_boss_bgm if the
    // dungeon names one; other bosses, or an empty name, fall back to boss_bgm.
    if (boss == bosses.end()) {
        playBGM(dungeon->getString("bgm"));
    } else if (boss - bosses.begin() == 3 && !dungeon->getString("last_boss_bgm").empty()) {
        playBGM(dungeon->getString("last_boss_bgm"));
    } else {
        playBGM(dungeon->getString("boss_bgm"));
    }
}

void GameDirector::endBattle(BattleScene*, int type)
{
    switch (settleFloor(type)) {
    case FloorNext::kNextFloor:
        startBattle(false, -1);
        break;
    case FloorNext::kTopScreen:
        changeTopScene(false);
        break;
    case FloorNext::kAutoContinue:
        changeAutoContinueScene();
        break;
    case FloorNext::kStay:
        break;
    }
    // Comes after the switch, so the save includes the progress settleFloor stored, whichever
    // screen is next.
    saveData();
}

// Records the outcome in the pool and returns the next step, leaving scene changes to endBattle.
// Party buffs carry over from floor to floor: they are reset when the dungeon is cleared or the
// run stops, not on the way to the next floor.
GameDirector::FloorNext GameDirector::settleFloor(int type)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr dungeon = pool.getCurrentDungeon();
    if (type == kWon) {
        std::string id = pool.getString("dg_id");
        int floor = pool.getInt("dg_floor");
        pool.setDungeonProgress(id, floor);
        int floors = dungeon ? dungeon->getInt("floor") : 0;
        // Floors count from 0: with 10 floors, winning floor 8 stores 9 and goes on, while winning
        // floor 9 clears the dungeon.
        if (floor < floors - 1) {
            pool.setInt(floor + 1, "dg_floor");
            return FloorNext::kNextFloor;
        }
        // Must be read before the clear flag is set, because new unlocks are found by comparing
        // the state before and after it.
        std::vector<bool> before = StageDataStore::getUnlockState();
        int level = pool.getLevel();
        std::string clearKey = flagName("dg_clear_", level);
        DataModelPtr cleared = pool.getData(clearKey);
        if (!cleared) {
            cleared = DataModel::create();
            pool.setData(cleared, clearKey);
        }
        cleared->setInt(1, id);
        if (level == 0) {
            std::vector<bool> after = StageDataStore::getUnlockState();
            for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
                if (!before[i] && after[i]) {
                    pool.setInt(static_cast<int>(i), "dg_unlock_notif");
                    break;
                }
            }
        }
        CharUtil::resetAllBuffParty();
        sendAnalyticsDungeonClear(dungeon);
        return FloorNext::kTopScreen;
    }
    CharUtil::resetAllBuffParty();
    sendAnalyticsDungeonExit(dungeon);
    if (type == kLeft || (type == kLost && StageDataStore::isRankingDungeon(dungeon))) {
        return FloorNext::kTopScreen;
    }
    return type == kLost ? FloorNext::kAutoContinue : FloorNext::kStay;
}

// Restarts just past the highest boss below the lost floor. With bosses on 9, 19 and 29 the
// checkpoints are 0, 9 and 19, the last boss being left out: losing on 15 restarts at 10, while
// losing on 9 finds only 0 and restarts at 0.
int GameDirector::getRestartFloor(const DataModelPtr& dungeon, int floor)
{
    std::vector<int> checkpoints{0};
    std::vector<int> bosses = StageDataStore::getBossFloor(dungeon);
    if (!bosses.empty()) {
        checkpoints.insert(checkpoints.end(), bosses.begin(), bosses.end() - 1);
    }
    int best = -1;
    for (int checkpoint : checkpoints) {
        if (checkpoint < floor) {
            best = std::max(best, checkpoint);
        }
    }
    return best > 0 ? best + 1 : 0;
}

void GameDirector::endAutoContinue()
{
    prepareRestart();
    endBattleLoading();
}

// Here dg_floor still holds the lost floor, since settleFloor advances it only on a win. The
// first-battle mark then makes openFloor clear the battle data, and the explicit floor makes it
// overwrite dg_floor.
void GameDirector::prepareRestart()
{
    GameDataPool& pool = GameDataPool::getInstance();
    for (const DataModelPtr& hero : pool.getAllHero()) {
        CharacterDataStore::fullRecovery(hero);
    }
    run_.setFirstBattle(true);
    run_.setFloor(getRestartFloor(pool.getCurrentDungeon(), pool.getInt("dg_floor")));
}

void GameDirector::clearBattleInfo()
{
    GameDataPool& pool = GameDataPool::getInstance();
    pool.remove("battle_cooldown");
    pool.remove("battle_minion");
    clearRankPoint();
}

// Pays a dungeon's reward once. The flag key is "n" plus the dungeon id, such as "n7"; if it is
// already set, nothing is paid and done runs directly.
void GameDirector::addRewardNormal(const DataModelPtr& dungeon, std::function<void()> done)
{
    GameDataPool& pool = GameDataPool::getInstance();
    std::string key = flagName("n", dungeon ? dungeon->getInt("id") : 0);
    if (pool.isRewardFlag(key)) {
        if (done) {
            done();
        }
        return;
    }
    DataModelPtr reward = rewardModel("ACT");
    if (!reward) {
        return;
    }
    pool.addGold(reward->getInt("gold"));
    pool.addDia(reward->getInt("dia"));
    // Set together with the payment and before the dialog, so a repeated call while the dialog is
    // open pays nothing more.
    pool.setRewardFlag(key);
    std::string text = BaseUtility::replace(getLanguage("DL_DG_REWARD"), "$DG$",
                                            getLanguage(dungeon ? dungeon->getString("name") : ""));
    text = withAmounts(text, reward);
    if (!dialogs_) {
        if (done) {
            done();
        }
        return;
    }
    dialogs_->showOkDialog(nullptr, text, std::move(done));
}

void GameDirector::addRewardLadder(const DataModelPtr&, bool cleared, std::function<void()> done)
{
    ranking_->submitRun(run_.getRankPoints(), cleared, std::move(done));
}

void GameDirector::changeAutoContinueScene()
{
    ScenePtr scene = DungeonAutoContinueScene::createScene();
    replaceScene(scene, createTransitionDungeon(scene, false));
}
