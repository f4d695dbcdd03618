// The battle's part of a dungeon run: what a defeat pays, treasure chests, the end of a battle
// with its win, clear and lose presentations, and the hand-over to the director.
#include "game/battle/BattleScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/GameDirector.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleTimings.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameDataPool.h"
#include "engine/ui/Menu.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/UIUtil.h"

namespace {

constexpr int kEffectRareTreasure = 26;
constexpr const char* kChestFile = "res/icon/icon025.png";
// For nodes added to the scene itself this lies over the running buttons (40) and under the pause
// overlay (60). The chest uses it among the field layer's children.
constexpr int kResultZOrder = 50;

float uniform(float low, float high)
{
    // Maps one draw onto the range: a draw of 0.25 between -40 and 40 gives -40 + 80 * 0.25 = -20.
    // Each call takes exactly one number from the shared generator.
    return low + static_cast<float>((high - low) * Random::getInstance().nextReal());
}

} // namespace

// Credits a defeated enemy in two parts: experience, gold and ranking points first, then item
// drops with their chests. Experience and gold are only added to the action's tally here.
void BattleScene::defeatEnemy(const DataModelPtr& enemy)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr dungeon = pool.getCurrentDungeon();
    int exp = CharacterDataStore::getEnemyExp(enemy, pool.getMyPartyAvgLevel());
    float find = 0.0f;
    // The experience bonuses of all players add up, fallen ones included.
    for (const DataModelPtr& player : players_) {
        find += CharacterDataStore::getExpFind(player);
    }
    if (find > 0.0f) {
        // find is a percentage and the result is cut to a whole number: 50 experience with a find
        // of 25 gives 62.5, so 62.
        exp = static_cast<int>(exp + exp * (static_cast<double>(find) / 100.0));
    }
    actionExp_ += exp;
    actionGold_ += static_cast<uint32_t>(CharacterDataStore::getEnemyGold(enemy, dungeon));
    GameDirector::getInstance().addRankPoint(enemy, dungeon);
    // A drop stop ends only the item part; everything above is already credited.
    if (pool.isDropStop()) {
        return;
    }
    int rolls = CharacterDataStore::getItemDropCount(enemy);
    float itemFind = 0.0f;
    for (const DataModelPtr& member : pool.getMyParty()) {
        // Unlike the experience bonus, this one counts living party members only.
        if (!CharUtil::isDead(member)) {
            itemFind += CharacterDataStore::getItemFind(member);
        }
    }
    std::vector<DataModelPtr> items;
    for (int i = 0; i < rolls; ++i) {
        // Each roll can come up empty, so rolls is the upper limit for the number of items.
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
        // enemy and item are captured by value, which keeps both records alive until the step
        // runs.
        steps.push_back({0.0f, [this, enemy, item] {
                             addTreasureAction(enemy, item->getInt("rarity"), item);
                         }});
        steps.push_back({BattleTimings::kTreasureGapSeconds, nullptr});
    }
    runSequence(std::move(steps));
}

void BattleScene::addTreasureAction(const DataModelPtr& enemy, int rarity, const DataModelPtr& item)
{
    // All four values are drawn before the checks for a view. A battle without views thus takes as
    // many random numbers as one with views and stays on the same sequence.
    float dx = uniform(-40.0f, 40.0f);
    float dy = uniform(-40.0f, 40.0f);
    float jumpSeconds = uniform(0.3f, 0.4f);
    float jumpHeight = uniform(250.0f, 350.0f);
    Vec2 at;
    Node* field = presenter_ ? presenter_->getFieldLayer() : nullptr;
    // getFighterPosition fills at; when it fails there is no place to start from and no chest. A
    // null presenter already leaves field null, so the call is not reached.
    if (!field || !presenter_->getFighterPosition(enemy, at)) {
        return;
    }
    SpritePtr chest = Sprite::create(kChestFile);
    if (!chest) {
        return;
    }
    chest->setAliased(true);
    chest->setScale(2.5f);
    chest->setPosition(at + Vec2(dx, dy));
    field->addChild(chest, kResultZOrder);
    // The chest owns its action and the action owns reveal, so a shared pointer in there would
    // make the chest keep itself alive.
    std::weak_ptr<Sprite> weakChest = chest;
    NodePtr fieldNode = field->getSharedPtr();
    auto reveal = [this, enemy, weakChest, rarity, item, fieldNode] {
        if (rarity > 2 && presenter_) {
            presenter_->onEffect(enemy, kEffectRareTreasure, Vec2(10, 50), 1.0f);
        }
        if (auto shown = weakChest.lock(); shown && fieldNode) {
            UIUtil::addDropInfo(item, fieldNode, shown->getPosition());
        }
        GameDirector::getInstance().playSE2(rarity == 3 ? "box2" : "box1");
    };
    // The jump has no sideways travel, so the chest lands where it was placed. Only then does
    // reveal run, followed by the fade and the removal.
    chest->runAction(Actions::sequence(
        {Actions::jumpBy(jumpSeconds, Vec2(0, 0), jumpHeight, 1), Actions::call(reveal),
         Actions::fadeOut(0.6), Actions::removeSelf()}));
}

void BattleScene::setNextBattle()
{
    // Both menus go dead before the delay, so the player cannot pause or leave between the
    // decision and the result.
    if (pauseMenu_) {
        pauseMenu_->setEnabled(false);
    }
    if (resumeMenu_) {
        resumeMenu_->setEnabled(false);
    }
    runSequence({{BattleTimings::kResultDelaySeconds, [this] { showResult(); }}});
}

// Chooses how the battle closes. A loss either sends the ranking score or plays the lose effect; a
// won floor goes on to walkOut; the last floor shows the clear text, then the reward, and ends the
// battle after its notice.
void BattleScene::showResult()
{
    GameDataPool& pool = GameDataPool::getInstance();
    GameDirector& director = GameDirector::getInstance();
    DataModelPtr dungeon = pool.getCurrentDungeon();
    // The reward callbacks run at a time the director decides, when the battle may be gone, so
    // they hold it weakly.
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(getSharedPtr());
    if (battleResult_ != 1) {
        if (requireSendScore()) {
            sendRankingScore(nullptr);
        } else {
            setLoseEffect([this] { endBattle(); });
        }
        return;
    }
    for (const DataModelPtr& player : players_) {
        // Fallen heroes are healed by 1 before the next battle's data is set and before walkOut,
        // which leaves out the dead. Other fallen members get nothing.
        if (player->getInt("is_hero") == 1 && CharUtil::isDead(player)) {
            CharUtil::heal(player, 1);
        }
    }
    setNextBattleData();
    if (!StageDataStore::isLastFloor(dungeon)) {
        setWinEffect([this] { walkOut(); });
        return;
    }
    auto finish = [weak] {
        if (auto self = weak.lock()) {
            // self keeps the battle alive through this call; the interstitial comes only after the
            // hand-over.
            self->endBattle();
            GameDirector::getInstance().showInterstitial();
        }
    };
    setClearEffect([weak, dungeon, finish] {
        if (!weak.lock()) {
            return;
        }
        GameDirector& d = GameDirector::getInstance();
        if (StageDataStore::isRankingDungeon(dungeon)) {
            d.addRewardLadder(dungeon, true, finish);
        } else {
            d.addRewardNormal(dungeon, finish);
        }
    });
    (void)director;
}

void BattleScene::walkOut()
{
    // A full visible width carries a fighter past the right edge from any place on screen.
    float width = Director::getInstance().getVisibleSize().width;
    if (presenter_) {
        for (const DataModelPtr& player : players_) {
            if (!CharUtil::isDead(player) && hasView(player)) {
                presenter_->onWalkOut(player, width, BattleTimings::kWalkOutSeconds);
            }
        }
    }
    // The wait runs with or without a presenter, so both kinds of battle end at the same battle
    // time.
    runSequence({{BattleTimings::kWalkOutSeconds, [this] { endBattle(); }}});
}

namespace {

// The gold result text at 60 % of the visible height, scaled up and back.
void showResultText(Node& scene, const std::string& text, float size, float grow, float growSeconds,
                    float shrink, float shrinkSeconds)
{
    LabelPtr label = BMFontFactory::createBMFont(1, size, text);
    if (!label) {
        return;
    }
    Rect visible = Director::getInstance().getVisibleRect();
    label->setColor(Color3B(255, 215, 0));
    label->setPosition(Vec2(visible.getMidX(), visible.origin.y + visible.size.height * 0.6f));
    scene.addChild(label, kResultZOrder);
    // Both factors multiply: "VICTORY!!" ends at 1.5 * 0.7 = 1.05 of its size after 0.3 s,
    // "CLEAR!!" at 2.5 * 0.4 = 1 after 0.7 s.
    label->runAction(Actions::sequence(
        {Actions::scaleBy(growSeconds, grow), Actions::scaleBy(shrinkSeconds, shrink)}));
}

} // namespace

void BattleScene::setWinEffect(std::function<void()> done)
{
    if (presenter_) {
        showResultText(*this, "VICTORY!!", 120.0f, 1.5f, 0.24f, 0.7f, 0.06f);
    }
    // done hangs on the timed sequence, not on the label's action, so it also comes when no text
    // is shown.
    runSequence({{BattleTimings::kWinSeconds, std::move(done)}});
}

void BattleScene::setClearEffect(std::function<void()> done)
{
    if (presenter_) {
        showResultText(*this, "CLEAR!!", 150.0f, 2.5f, 0.56f, 0.4f, 0.14f);
    }
    runSequence({{BattleTimings::kClearSeconds, std::move(done)}});
}

void BattleScene::setLoseEffect(std::function<void()> done)
{
    if (presenter_) {
        // Nothing here takes the dark layer away again; it stays over the field while the battle
        // closes.
        addChild(LayerColor::create(Color4B(0, 0, 0, 150)), kResultZOrder);
    }
    runSequence({{BattleTimings::kLoseSeconds, std::move(done)}});
}

void BattleScene::endBattle()
{
    // sendRankingScore sets the same flag, so whichever path comes first is the only one to report
    // to the director.
    if (ended_) {
        return;
    }
    ended_ = true;
    for (const DataModelPtr& player : players_) {
        stripActionKeys(player);
    }
    GameDirector::getInstance().endBattle(this, static_cast<int>(battleResult_));
}

bool BattleScene::requireSendScore() const
{
    GameDirector& director = GameDirector::getInstance();
    // All three must hold. A lost ranking run with 0 points, or without a login, takes the
    // ordinary lose effect instead.
    return StageDataStore::isRankingDungeon(GameDataPool::getInstance().getCurrentDungeon()) &&
           director.getRankPoint() != 0 && director.isLoggedIn();
}

void BattleScene::sendRankingScore(std::function<void()> done)
{
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(getSharedPtr());
    // Passes false for cleared, as this path follows a run that was not won. The battle stays open
    // until the callback arrives.
    GameDirector::getInstance().addRewardLadder(
        GameDataPool::getInstance().getCurrentDungeon(), false, [weak, done] {
            auto self = weak.lock();
            if (!self || self->ended_) {
                return;
            }
            self->ended_ = true;
            // Reports 2 instead of battleResult_, the code for a battle left or a score sent. done
            // comes last and may be null, as it is from showResult.
            GameDirector::getInstance().endBattle(self.get(), 2);
            if (done) {
                done();
            }
        });
}
