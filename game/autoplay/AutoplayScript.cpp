#include "game/autoplay/AutoplayScript.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/MenuItem.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/battle/BattleScene.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/screens/dungeon/DungeonAutoContinueScene.h"
#include "game/screens/dungeon/DungeonFloorSelectScene.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/hero/HeroCreateScene.h"
#include "game/screens/hero/HeroDetailScene.h"
#include "game/screens/hero/HeroScrollView.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/screens/ranking/RankingScene.h"
#include "game/screens/setting/SettingScene.h"
#include "game/screens/shop/ShopGachaScene.h"
#include "game/screens/shop/ShopSellScene.h"
#include "game/screens/shop/ShopTopScene.h"
#include "game/screens/skill/SkillCustomV2Scene.h"
#include "game/screens/skill/SkillPanelLayer.h"
#include "game/state/GameContext.h"
#include "game/ui/DialogLayer.h"
#include "game/state/GameDataPool.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace {

using DriverAction = AutoplayDriver::Action;
using Status = AutoplayDriver::Status;
using D = AutoplayDriver;

using Top = DungeonSelectScene;

// Whether the open dialog is the review prompt (its yes button is the review button).
bool isReviewPrompt(AutoplayDriver& d)
{
    std::optional<UiTarget> yes = d.find(D::byName(DialogLayer::kYesName));
    return yes && yes->text == GameContext::getInstance().getLanguage("BT_REVIEW");
}

// Taps the first button of an open dialog (OK, yes) once the dialog has settled; closes an
// advertisement that covers the screen.
bool answerDialog(AutoplayDriver& d)
{
    // Drawn buttons (the desktop ad stand-in's close and skip buttons) cover everything; were
    // there several, the last by name is taken as the going-on answer.
    std::optional<UiTarget> drawn;
    for (const UiTarget& t : d.targets()) {
        if (t.name.rfind(UiProbe::kDrawnButtonPrefix, 0) == 0 && (!drawn || t.name > drawn->name)) {
            drawn = t;
        }
    }
    if (drawn) {
        if (!d.isTapping() && d.actionTime() > 0.5f) {
            d.tap(*drawn);
        }
        return true;
    }
    if (!d.dialog()) {
        return false;
    }
    if (d.isSettled() && !d.isTapping()) {
        // The answer that goes on: OK or yes by name, else the dialog's first button; the
        // review prompt is answered "later", so the run never opens the store.
        std::optional<UiTarget> answer = d.find(D::byName(DialogLayer::kOkName));
        if (!answer && isReviewPrompt(d)) {
            answer = d.find(D::byName(DialogLayer::kNoName));
        }
        if (!answer) {
            answer = d.find(D::byName(DialogLayer::kYesName));
        }
        const std::vector<UiTarget>& buttons = d.targets();
        if (!answer && !buttons.empty()) {
            answer = buttons.front();
        }
        if (answer) {
            d.tap(*answer);
        }
    }
    return true;
}

// The place button ("bt1") or the level-up button of a skill panel whose place button is
// enabled (the skill is learned), or of the top panel when learned is false.
AutoplayDriver::Matcher skillButton(const std::string& name, bool learned)
{
    return [name, learned](const UiTarget& t) {
        if (t.name != name || !t.node->getParent()) {
            return false;
        }
        auto place = std::dynamic_pointer_cast<MenuItem>(t.node->getParent()->getChildByName(SkillPanelLayer::kPlaceName));
        bool isLearned = place && place->isEnabled();
        if (learned) {
            return isLearned;
        }
        // The top panel: its button is the highest on the screen among the unlearned ones.
        return !isLearned && t.centre.y > 700;
    };
}

// Plays the run that the floor screen started: battles play by themselves; notices are
// confirmed, a lost floor is continued from the auto-continue screen, or given up once
// giveUpAfter floors were continued (never when it is negative), which sets gaveUp. Done once
// the top screen shows again after a battle was seen.
DriverAction playRunToTheTop(int giveUpAfter = -1, std::shared_ptr<bool> gaveUp = nullptr)
{
    auto sawBattle = std::make_shared<bool>(false);
    auto continues = std::make_shared<int>(0);
    auto lastSkillTap = std::make_shared<float>(0.0f);
    return [sawBattle, continues, lastSkillTap, giveUpAfter, gaveUp](AutoplayDriver& d) {
        bool inBattle = d.shows<BattleScene>();
        if (inBattle) {
            *sawBattle = true;
        }
        if (inBattle && d.isSettled() && !d.isTapping() && !answerDialog(d)) {
            // A player fires the super skills whose buttons light up (the skill bar at the
            // bottom of the screen; the pause button is at the top).
            for (const UiTarget& t : d.targets()) {
                if (t.centre.y < 300 && d.actionTime() - *lastSkillTap > 0.5f) {
                    *lastSkillTap = d.actionTime();
                    d.tap(t);
                    break;
                }
            }
            return Status::Pending;
        }
        if (answerDialog(d)) {
            return Status::Pending;
        }
        if (d.shows<DungeonAutoContinueScene>() && d.isSettled() && !d.isTapping()) {
            bool giveUp = giveUpAfter >= 0 && *continues >= giveUpAfter;
            if (auto go = d.find(D::byName(giveUp ? DungeonAutoContinueScene::kGiveUpName
                                                  : DungeonAutoContinueScene::kContinueName))) {
                *continues += giveUp ? 0 : 1;
                if (giveUp && gaveUp) {
                    *gaveUp = true;
                }
                d.tap(*go);
            }
        }
        if (d.shows<Top>() && *sawBattle && d.isSettled()) {
            if (*continues > 0) {
                d.note(std::to_string(*continues) + " continues after lost floors");
            }
            return Status::Done;
        }
        std::string kind = d.sceneKind();
        d.fail("the run is on " + (kind.empty() ? std::string("a transition") : kind));
        return Status::Pending;
    };
}

// Confirms every dialog until none shows for a moment.
DriverAction confirmDialogs()
{
    return [](AutoplayDriver& d) {
        if (answerDialog(d)) {
            return Status::Pending;
        }
        return d.isSettled() ? Status::Done : Status::Pending;
    };
}

// Presses back until the top screen shows.
DriverAction backToTheTop()
{
    return [](AutoplayDriver& d) {
        if (d.shows<Top>() && d.isSettled()) {
            return Status::Done;
        }
        if (answerDialog(d)) {
            return Status::Pending;
        }
        if (d.isSettled() && !d.isTapping()) {
            d.pressBack();
        }
        d.fail("back did not reach the top screen from " + d.sceneKind());
        return Status::Pending;
    };
}

DriverAction tapName(const std::string& name)
{
    return D::tapButton(D::byName(name), name);
}

// Every ranking row shown on the screen (named by the entry's uid).
void collectRankingRows(const NodePtr& node, std::vector<NodePtr>& rows)
{
    const std::string prefix = RankingScene::kRowNamePrefix;
    for (const NodePtr& child : node->getChildren()) {
        if (child->getName().compare(0, prefix.size(), prefix) == 0) {
            rows.push_back(child);
        } else {
            collectRankingRows(child, rows);
        }
    }
}

// The ranking screen shows the row of the player's own entry (its "uid" is the saved "userid")
// with its highlight frame, and no other row's.
DriverAction waitForOwnRowHighlighted()
{
    return [](AutoplayDriver& d) {
        const std::string userId = GameDataPool::getInstance().getString("userid");
        std::vector<NodePtr> rows;
        if (ScenePtr scene = Director::getInstance().getRunningScene()) {
            collectRankingRows(scene, rows);
        }
        int ownLit = 0, othersLit = 0;
        for (const NodePtr& row : rows) {
            NodePtr frame = row->getChildByName(RankingScene::kOwnRowFrameName);
            bool lit = frame && frame->isVisibleInTree();
            bool own = !userId.empty() && row->getName() == RankingScene::kRowNamePrefix + userId;
            ownLit += own && lit;
            othersLit += !own && lit;
        }
        if (d.isSettled() && ownLit == 1 && othersLit == 0) {
            d.note("own row highlighted among " + std::to_string(rows.size()) + " rows");
            return Status::Done;
        }
        d.fail("the ranking shows " + std::to_string(rows.size()) + " rows, the own row (" +
               (userId.empty() ? std::string("no userid") : userId) + ") " +
               (ownLit ? "lit" : "not lit") + ", " + std::to_string(othersLit) +
               " other rows lit");
        return Status::Pending;
    };
}

// The map row's button of the ranking map (ids from 100).
bool isRankingMapButton(const UiTarget& target)
{
    const std::string prefix = Top::kMapButtonPrefix;
    return target.name.rfind(prefix, 0) == 0 &&
           StageDataStore::isRankingMap(std::atoi(target.name.c_str() + prefix.size()));
}

// A button named prefix + index.
std::string named(const char* prefix, int index)
{
    return prefix + std::to_string(index);
}

// Taps the button times times, waiting for the screen between taps.
std::vector<DriverAction> tapTimes(AutoplayDriver::Matcher matcher, const std::string& what, int times)
{
    std::vector<DriverAction> actions;
    for (int i = 0; i < times; ++i) {
        actions.push_back(D::tapButton(matcher, what));
        actions.push_back(D::wait(0.3f));
    }
    return actions;
}

AutoplayDriver::Step playDungeon(const std::string& title, int dungeon, int giveUpAfter = -1,
                                 std::shared_ptr<bool> gaveUp = nullptr)
{
    return {title,
            {D::waitFor<Top>(), tapName(named(Top::kDungeonButtonPrefix, dungeon)),
             D::waitFor<DungeonFloorSelectScene>(),
             tapName(named(DungeonFloorSelectScene::kStartButtonPrefix, 0)),
             playRunToTheTop(giveUpAfter, std::move(gaveUp))},
            3600.0f};
}

// The step with every action done at once unless the flag is set.
AutoplayDriver::Step onlyIf(std::shared_ptr<bool> flag, AutoplayDriver::Step step)
{
    for (DriverAction& action : step.actions) {
        action = [flag, action](AutoplayDriver& d) { return *flag ? action(d) : Status::Done; };
    }
    return step;
}

// Dresses the party's first hero in the strongest items of the inventory (the hero screen's
// button), as a player does between dungeons with the loot of the last one.
std::vector<DriverAction> equipTheStrongest()
{
    return {tapName(named(Top::kPartyButtonPrefix, 0)), D::waitFor<HeroDetailScene>(),
            tapName(HeroDetailScene::kStrongName), D::wait(0.5f), D::waitFor<HeroDetailScene>()};
}

AutoplayDriver::Step equipTheStrongestStep(const std::string& title)
{
    AutoplayDriver::Step step{title, equipTheStrongest()};
    step.actions.push_back(backToTheTop());
    return step;
}

} // namespace

void AutoplayScript::addSteps(AutoplayDriver& driver)
{
    driver.addStep({"boot to the top screen", {D::waitFor<Top>()}, 120.0f});
    driver.addStep(playDungeon("play the first dungeon to its clear", 0));
    driver.addStep({"draw a gold gacha in the shop",
                    {tapName(Top::kShopButtonName), D::waitFor<ShopTopScene>(),
                     tapName(named(ShopTopScene::kShopButtonPrefix, 1)),
                     D::waitFor<ShopGachaScene>(),
                     tapName(named(ShopGachaScene::kChestButtonPrefix, 1)), D::wait(0.5f),
                     confirmDialogs(), backToTheTop()}});
    driver.addStep({"equip the strongest items", equipTheStrongest()});
    driver.addStep({"learn, raise and place a skill",
                    {tapName(named(HeroDetailScene::kSkillButtonPrefix, 1)),
                     D::waitFor<SkillCustomV2Scene>(),
                     D::tapButton(skillButton(SkillPanelLayer::kLevelUpName, false),
                                  "the top skill's learn button"),
                     D::wait(0.5f), confirmDialogs(), D::waitFor<SkillCustomV2Scene>(),
                     D::tapButton(skillButton(SkillPanelLayer::kLevelUpName, true),
                                  "the learned skill's level-up"),
                     D::wait(0.5f), confirmDialogs(), D::waitFor<SkillCustomV2Scene>(),
                     D::tapButton(skillButton(SkillPanelLayer::kPlaceName, true),
                                  "the learned skill's place button"),
                     D::waitFor<HeroDetailScene>(), backToTheTop()}});
    AutoplayDriver::Step settings{"change the language and the volumes in the settings and back",
                                  {tapName(Top::kSettingButtonName), D::waitFor<SettingScene>()}};
    for (int volume : {SettingScene::kBgm, SettingScene::kSe}) {
        // Four presses go round OFF, small, medium and large to where they started.
        std::string name = named(SettingScene::kButtonPrefix, volume);
        for (DriverAction& a : tapTimes(D::byName(name), name, 4)) {
            settings.actions.push_back(a);
        }
    }
    for (int i = 0; i < 2; ++i) {
        settings.actions.push_back(tapName(named(SettingScene::kButtonPrefix, SettingScene::kLanguage)));
        settings.actions.push_back(D::wait(0.5f));
        settings.actions.push_back(D::waitFor<SettingScene>());
    }
    settings.actions.push_back(backToTheTop());
    driver.addStep(settings);
    driver.addStep(playDungeon("clear the second dungeon", 1));
    // The third dungeon wants a hero dressed in what the first two dropped: in the gear of its
    // first dungeon a level-30 paladin did not clear it within an hour.
    driver.addStep(equipTheStrongestStep("equip the strongest items for the third dungeon"));
    // A player who keeps losing there goes back to dress the hero in what the dungeon dropped
    // meanwhile and tries again. A new hero costs what the first three dungeons pay
    // (docs/content.md), so the run earns it first and sells the spare gear as a player would.
    auto gaveUp = std::make_shared<bool>(false);
    driver.addStep(playDungeon("clear the third dungeon, or give it up after five lost floors", 2,
                               5, gaveUp));
    driver.addStep(onlyIf(gaveUp, equipTheStrongestStep("equip what the third dungeon dropped")));
    driver.addStep(onlyIf(gaveUp, playDungeon("clear the third dungeon after giving it up", 2)));
    driver.addStep(equipTheStrongestStep("equip the strongest items before selling the rest"));
    driver.addStep({"sell the spare gear in the shop",
                    {tapName(Top::kShopButtonName), D::waitFor<ShopTopScene>(),
                     tapName(named(ShopTopScene::kShopButtonPrefix, 3)),
                     D::waitFor<ShopSellScene>(),
                     tapName(named(ShopSellScene::kSellButtonPrefix, 2)), D::wait(0.5f),
                     confirmDialogs(), backToTheTop()}});
    driver.addStep({"create a second hero and put it in the party",
                    {tapName(named(Top::kPartyButtonPrefix, 1)), D::waitFor<HeroSelectScene>(),
                     tapName(HeroSelectScene::kAddName), D::waitFor<HeroSelectScene>(),
                     tapName(named(HeroScrollView::kButtonPrefix, 1)),
                     D::waitFor<HeroCreateScene>(), tapName(HeroCreateScene::kCreateButtonName),
                     D::waitFor<Top>(),
                     D::waitUntil(
                         [](AutoplayDriver& d) {
                             auto slot = d.find(D::byName(named(Top::kPartyButtonPrefix, 1)));
                             return slot && slot->text.find("Lv") != std::string::npos;
                         },
                         "the new hero in the second party slot")}});
    driver.addStep({"play a ranking dungeon",
                    {D::waitFor<Top>(), D::tapButton(isRankingMapButton, "the ranking map"),
                     D::wait(0.5f), D::waitFor<Top>(), tapName(named(Top::kDungeonButtonPrefix, 0)),
                     D::waitFor<DungeonFloorSelectScene>(),
                     tapName(named(DungeonFloorSelectScene::kStartButtonPrefix, 0)),
                     playRunToTheTop()},
                    3600.0f});
    driver.addStep({"open the ranking screen with the own entry highlighted",
                    {D::waitFor<Top>(), tapName(Top::kRankingButtonName), confirmDialogs(),
                     D::waitFor<RankingScene>(), waitForOwnRowHighlighted(),
                     backToTheTop()}});
}
