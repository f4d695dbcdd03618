// The battle's part of a dungeon run: what a defeat pays, treasure chests, the end of a battle
// with its win, clear and lose presentations, and the hand-over to the director.
#include "game/battle/BattleEngine.h"

#include "engine/base/Random.h"
#include "game/battle/BattleHost.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleTimings.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameDataPool.h"

namespace {

// Books what a fallen enemy pays and carries a decided battle to its close. defeatEnemy adds
// experience and gold to the running action totals and shows dropped items through
// addTreasureAction. After a delay, setNextBattle leads to showResult, which branches on
// battleResult_: a win saves what carries over and then walks out or hands out the clear rewards,
// while other results send a ranking score or show the defeat. Most of these paths meet in
// endBattle, where ended_ makes sure the host is told once.
constexpr int kEffectRareTreasure = 26;

float uniform(float low, float high)
{
    // A draw of 0 gives low and 0.5 the middle: uniform(250, 350) then returns 300. Each call uses
    // one draw.
    return low + static_cast<float>((high - low) * Random::getInstance().nextReal());
}

} // namespace

void BattleEngine::defeatEnemy(const DataModelPtr& enemy)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr dungeon = pool.getCurrentDungeon();
    int exp = CharacterDataStore::getEnemyExp(enemy, pool.getMyPartyAvgLevel());
    // The bonus is summed over all of players_, including the fallen, unlike the item bonus below.
    float find = 0.0f;
    for (const DataModelPtr& player : players_) {
        find += CharacterDataStore::getExpFind(player);
    }
    if (find > 0.0f) {
        // find is a percentage: 200 experience with a total of 25 becomes 250, with fractions cut.
        exp = static_cast<int>(exp + exp * (static_cast<double>(find) / 100.0));
    }
    actionExp_ += exp;
    actionGold_ += static_cast<uint32_t>(CharacterDataStore::getEnemyGold(enemy, dungeon));
    host().addRankPoint(enemy, dungeon);
    // Experience, gold and rank points are already booked at this point; stopping drops skips only
    // the items and their checks.
    if (pool.isDropStop()) {
        return;
    }
    int rolls = CharacterDataStore::getItemDropCount(enemy);
    float itemFind = 0.0f;
    // Goes through the pool's party rather than players_, and a dead member adds nothing to the
    // chance.
    for (const DataModelPtr& member : pool.getMyParty()) {
        if (!CharUtil::isDead(member)) {
            itemFind += CharacterDataStore::getItemFind(member);
        }
    }
    std::vector<DataModelPtr> items;
    for (int i = 0; i < rolls; ++i) {
        if (DataModelPtr item = ItemDataStore::checkItemDrop(enemy, dungeon, itemFind)) {
            items.push_back(item);
        }
    }
    if (items.empty()) {
        return;
    }
    // The items are stored (or sold) already; the chests only show them, 0.1 s apart.
    std::vector<std::pair<float, std::function<void()>>> steps;
    for (const DataModelPtr& item : items) {
        // enemy and item are captured by value since the steps run after this function has
        // returned. The empty step behind each chest only spends time.
        steps.push_back({0.0f, [this, enemy, item] {
                             addTreasureAction(enemy, item->getInt("rarity"), item);
                         }});
        steps.push_back({BattleTimings::kTreasureGapSeconds, nullptr});
    }
    runSequence(std::move(steps));
}

void BattleEngine::addTreasureAction(const DataModelPtr& enemy, int rarity, const DataModelPtr& item)
{
    // These four draws happen in this order, and before the presenter is asked, so a chest that is
    // not shown uses up the same draws.
    float dx = uniform(-40.0f, 40.0f);
    float dy = uniform(-40.0f, 40.0f);
    float jumpSeconds = uniform(0.3f, 0.4f);
    float jumpHeight = uniform(250.0f, 350.0f);
    // The chest jumps out of the enemy and opens when it lands.
    if (!presenter_->onTreasure(enemy, item, Vec2(dx, dy), jumpSeconds, jumpHeight)) {
        return;
    }
    // Waits exactly as long as the jump drawn above, so that sound and glow coincide with the
    // landing.
    runSequence({{jumpSeconds, [this, enemy, rarity] {
                      if (rarity > 2) {
                          presenter_->onEffect(enemy, kEffectRareTreasure, Vec2(10, 50), 1.0f);
                      }
                      host().playSE2(rarity == 3 ? "box2" : "box1");
                  }}});
}

void BattleEngine::setNextBattle()
{
    runSequence({{BattleTimings::kResultDelaySeconds, [this] { showResult(); }}});
}

void BattleEngine::showResult()
{
    DataModelPtr dungeon = GameDataPool::getInstance().getCurrentDungeon();
    // Any value other than 1 counts as not won. Such a battle skips setNextBattleData, so neither
    // charges nor minions are saved here.
    if (battleResult_ != 1) {
        if (requireSendScore()) {
            sendRankingScore(nullptr);
        } else {
            setLoseEffect([this] { endBattle(); });
        }
        return;
    }
    for (const DataModelPtr& player : players_) {
        // Has to come before the walk-out, which passes over dead fighters. Only heroes get this 1
        // point; fallen minions stay down.
        if (player->getInt("is_hero") == 1 && CharUtil::isDead(player)) {
            CharUtil::heal(player, 1);
        }
    }
    // Saves the skill charges and the surviving minions before any presentation starts, on the
    // last floor too.
    setNextBattleData();
    if (!StageDataStore::isLastFloor(dungeon)) {
        setWinEffect([this] { walkOut(); });
        return;
    }
    // The host calls finish at a time of its own choosing, perhaps after this engine is gone. The
    // weak pointer is tested before any member is touched.
    std::weak_ptr<int> alive = alive_;
    auto finish = [this, alive] {
        if (alive.lock()) {
            endBattle();
            host().showInterstitial();
        }
    };
    setClearEffect([this, dungeon, finish] {
        if (StageDataStore::isRankingDungeon(dungeon)) {
            host().addRewardLadder(dungeon, true, finish);
        } else {
            host().addRewardNormal(dungeon, finish);
        }
    });
}

void BattleEngine::walkOut()
{
    for (const DataModelPtr& player : players_) {
        if (!CharUtil::isDead(player) && hasView(player)) {
            presenter_->onWalkOut(player, BattleTimings::kWalkOutSeconds);
        }
    }
    // The battle ends after this time even if nobody was able to walk.
    runSequence({{BattleTimings::kWalkOutSeconds, [this] { endBattle(); }}});
}

void BattleEngine::setWinEffect(std::function<void()> done)
{
    presenter_->onResult(BattlePresenter::kResultVictory);
    runSequence({{BattleTimings::kWinSeconds, std::move(done)}});
}

void BattleEngine::setClearEffect(std::function<void()> done)
{
    presenter_->onResult(BattlePresenter::kResultClear);
    runSequence({{BattleTimings::kClearSeconds, std::move(done)}});
}

void BattleEngine::setLoseEffect(std::function<void()> done)
{
    presenter_->onResult(BattlePresenter::kResultLost);
    runSequence({{BattleTimings::kLoseSeconds, std::move(done)}});
}

void BattleEngine::endBattle()
{
    // Several delayed paths can lead here; a repeated call does nothing.
    if (ended_) {
        return;
    }
    ended_ = true;
    // The keys used for queued actions are taken off the players before the host takes over.
    for (const DataModelPtr& player : players_) {
        stripActionKeys(player);
    }
    host().endBattle(static_cast<int>(battleResult_));
}

bool BattleEngine::requireSendScore() const
{
    // All three must hold: a ranking dungeon, a rank point total other than 0 and a logged-in
    // user. Otherwise showResult plays the defeat.
    return StageDataStore::isRankingDungeon(GameDataPool::getInstance().getCurrentDungeon()) &&
           host().getRankPoint() != 0 && host().isLoggedIn();
}

void BattleEngine::sendRankingScore(std::function<void()> done)
{
    std::weak_ptr<int> alive = alive_;
    host().addRewardLadder(GameDataPool::getInstance().getCurrentDungeon(), false,
                           [this, alive, done] {
                               // Besides the engine being gone, the battle may have ended while
                               // the host was busy; then neither leave nor done is called.
                               if (!alive.lock() || ended_) {
                                   return;
                               }
                               // This path goes through leave rather than the defeat presentation,
                               // and done, which may be null, follows it.
                               leave();
                               if (done) {
                                   done();
                               }
                           });
}
