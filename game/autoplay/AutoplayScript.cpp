#include "game/autoplay/AutoplayScript.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/MenuItem.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/app/GameDirector.h"
#include "game/screens/ranking/RankingScene.h"
#include "game/ui/DialogLayer.h"
#include "game/state/GameDataPool.h"

#include <memory>
#include <optional>

namespace {

using DriverAction = AutoplayDriver::Action;
using Status = AutoplayDriver::Status;
using D = AutoplayDriver;

constexpr const char* kTop = "DungeonSelectScene";

// Whether the open dialog is the review prompt (its yes button is the review button).
bool isReviewPrompt(AutoplayDriver& d)
{
    std::optional<UiTarget> yes = d.find(D::byName(DialogLayer::kYesName));
    return yes && yes->text == GameDirector::getInstance().getLanguage("BT_REVIEW");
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
    NodePtr dialog = UiProbe::findDialog(Director::getInstance().getRunningScene());
    if (!dialog) {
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
        std::vector<UiTarget> buttons = d.targets();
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
        auto place = std::dynamic_pointer_cast<MenuItem>(t.node->getParent()->getChildByName("bt1"));
        bool isLearned = place && place->isEnabled();
        if (learned) {
            return isLearned;
        }
        // The top panel: its button is the highest on the screen among the unlearned ones.
        return !isLearned && t.centre.y > 700;
    };
}

// Plays the run that the floor screen started: battles play by themselves; notices are
// confirmed, a lost floor is continued from the auto-continue screen. Done once the top
// screen shows again after a battle was seen.
DriverAction playRunToTheTop()
{
    auto sawBattle = std::make_shared<bool>(false);
    auto continues = std::make_shared<int>(0);
    auto lastSkillTap = std::make_shared<float>(0.0f);
    return [sawBattle, continues, lastSkillTap](AutoplayDriver& d) {
        std::string kind = d.sceneKind();
        if (kind == "BattleScene") {
            *sawBattle = true;
        }
        if (kind == "BattleScene" && d.isSettled() && !d.isTapping() && !answerDialog(d)) {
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
        if (kind == "DungeonAutoContinueScene" && d.isSettled() && !d.isTapping()) {
            if (auto go = d.find(D::byText("CONTINUE"))) {
                ++*continues;
                d.tap(*go);
            }
        }
        if (kind == kTop && *sawBattle && d.isSettled()) {
            if (*continues > 0) {
                d.note(std::to_string(*continues) + " continues after lost floors");
            }
            return Status::Done;
        }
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
        if (d.sceneKind() == kTop && d.isSettled()) {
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
    return target.name.rfind("map_", 0) == 0 && target.name.size() >= 7;
}

// A button whose texts start with the prefix.
AutoplayDriver::Matcher textStarts(const std::string& prefix)
{
    return [prefix](const UiTarget& t) { return t.text.rfind(prefix, 0) == 0; };
}

// The bottom-most button of the settings menu (the language switch).
DriverAction tapLowestSettingButton()
{
    return [](AutoplayDriver& d) {
        if (!d.isSettled() || d.isTapping()) {
            return Status::Pending;
        }
        std::optional<UiTarget> lowest;
        for (const UiTarget& t : d.targets()) {
            if (t.node->getParent() && t.node->getParent()->getName() == "menu" &&
                (!lowest || t.centre.y < lowest->centre.y)) {
                lowest = t;
            }
        }
        if (!lowest) {
            d.fail("no settings menu on " + d.sceneKind());
            return Status::Pending;
        }
        d.tap(*lowest);
        return Status::Done;
    };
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

AutoplayDriver::Step playDungeon(const std::string& title, int dungeon)
{
    return {title,
            {D::waitForScene(kTop), tapName("dungeon_" + std::to_string(dungeon)),
             D::waitForScene("DungeonFloorSelectScene"), tapName("start_0"), playRunToTheTop()},
            3600.0f};
}

} // namespace

void AutoplayScript::addSteps(AutoplayDriver& driver)
{
    driver.addStep({"boot to the top screen", {D::waitForScene(kTop)}, 120.0f});
    driver.addStep(playDungeon("play the first dungeon to its clear", 0));
    driver.addStep({"draw a gold gacha in the shop",
                    {tapName("menu_shop"), D::waitForScene("ShopTopScene"), tapName("shop_1"),
                     D::waitForScene("ShopGachaScene"), tapName("gacha_1"), D::wait(0.5f),
                     confirmDialogs(), backToTheTop()}});
    driver.addStep({"equip the strongest items",
                    {tapName("party_0"), D::waitForScene("HeroDetailScene"), tapName("strong"),
                     D::wait(0.5f), D::waitForScene("HeroDetailScene")}});
    driver.addStep({"learn, raise and place a skill",
                    {tapName("skill_1"), D::waitForScene("SkillCustomV2Scene"),
                     D::tapButton(skillButton("levelup", false), "the top skill's learn button"),
                     D::wait(0.5f), confirmDialogs(), D::waitForScene("SkillCustomV2Scene"),
                     D::tapButton(skillButton("levelup", true), "the learned skill's level-up"),
                     D::wait(0.5f), confirmDialogs(), D::waitForScene("SkillCustomV2Scene"),
                     D::tapButton(skillButton("bt1", true), "the learned skill's place button"),
                     D::waitForScene("HeroDetailScene"), backToTheTop()}});
    AutoplayDriver::Step settings{"change the language and the volumes in the settings and back",
                                  {tapName("menu_setting"), D::waitForScene("SettingScene")}};
    for (const char* volume : {"BGM", "SE"}) {
        // Four presses go round OFF, small, medium and large to where they started.
        for (DriverAction& a : tapTimes(textStarts(volume), volume, 4)) {
            settings.actions.push_back(a);
        }
    }
    for (int i = 0; i < 2; ++i) {
        settings.actions.push_back(tapLowestSettingButton());
        settings.actions.push_back(D::wait(0.5f));
        settings.actions.push_back(D::waitForScene("SettingScene"));
    }
    settings.actions.push_back(backToTheTop());
    driver.addStep(settings);
    driver.addStep(playDungeon("clear the second dungeon", 1));
    // A new hero costs what the first three dungeons pay (docs/content.md), so the run earns
    // it first and sells the spare gear as a player would.
    driver.addStep(playDungeon("clear the third dungeon", 2));
    driver.addStep({"sell the spare gear in the shop",
                    {tapName("menu_shop"), D::waitForScene("ShopTopScene"), tapName("shop_3"),
                     D::waitForScene("ShopSellScene"), tapName("sell_2"), D::wait(0.5f),
                     confirmDialogs(), backToTheTop()}});
    driver.addStep({"create a second hero and put it in the party",
                    {tapName("party_1"), D::waitForScene("HeroSelectScene"), tapName("add_hero"),
                     D::waitForScene("HeroSelectScene"), tapName("hero_1"),
                     D::waitForScene("HeroCreateScene"), tapName("create"),
                     D::waitForScene(kTop),
                     D::waitUntil(
                         [](AutoplayDriver& d) {
                             auto slot = d.find(D::byName("party_1"));
                             return slot && slot->text.find("Lv") != std::string::npos;
                         },
                         "the new hero in the second party slot")}});
    driver.addStep({"play a ranking dungeon",
                    {D::waitForScene(kTop), D::tapButton(isRankingMapButton, "the ranking map"),
                     D::wait(0.5f), D::waitForScene(kTop), tapName("dungeon_0"),
                     D::waitForScene("DungeonFloorSelectScene"), tapName("start_0"),
                     playRunToTheTop()},
                    3600.0f});
    driver.addStep({"open the ranking screen with the own entry highlighted",
                    {D::waitForScene(kTop), tapName("menu_ranking"), confirmDialogs(),
                     D::waitForScene("RankingScene"), waitForOwnRowHighlighted(),
                     backToTheTop()}});
}
