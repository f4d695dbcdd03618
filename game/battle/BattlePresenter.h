#pragma once
// What a battle tells its views. BattleEngine decides everything and keeps its own time: every
// step of an action is a chain on its timeline that lasts the time in BattleTimings, and the
// logic moves on in its continuations whether or not a presenter is attached. A
// presenter only shows what happened; it never calls back into the logic, never decides, and
// never draws from the game's random generator (the battle draws every random value a view
// needs, such as a damage number's jump or a shake's angle, and passes it in, so a battle
// with views and one without follow the same random sequence and end the same way).
//
// BattlePresenter itself is the null presenter: a battle without views (the balance
// simulator, benchmarks, most tests) talks to it and builds no view nodes at all. On screen,
// the app installs a factory at start (setFactory); each BattleScene asks it for its presenter
// in init, owns what it returns and hands it to its engine. A presenter puts its nodes under
// the scene (onBuild), so pausing the scene pauses them too.
//
// Fighters are the character records themselves (two calls name the same fighter when they
// pass the same record object). Sounds are played by the battle, never by views.
//
// Every method has an empty default, so a presenter implements only what it shows.
#include "engine/math/Vec2.h"
#include "game/data/DataModel.h"

#include <functional>
#include <memory>
#include <string>

class BattleScene;

class BattlePresenter
{
  public:
    using Factory = std::function<std::unique_ptr<BattlePresenter>(BattleScene& scene)>;

    // The factory every new BattleScene asks; empty (the default) gives battles without views.
    static void setFactory(Factory factory);
    static std::unique_ptr<BattlePresenter> create(BattleScene& scene);

    virtual ~BattlePresenter() = default;

    // --- building --------------------------------------------------------------------------
    // Once, while the scene is built: the banner background, the map picture "res/map/<bg>" of
    // the dungeon, the field layer, the layer for damage numbers and the header bar, as
    // children of the scene. The skill bar, pause buttons and pause overlay are the scene's own.
    virtual void onBuild(BattleScene& scene, const DataModelPtr& dungeon) {}
    // The fighter takes field slot `slot` (0 ... 13) of its side: slot order is the front
    // column from the centre outwards, then the back column. A fighter is placed once per
    // battle and keeps its view to the end, also after it fell and its slot was given to a
    // summoned minion.
    virtual void onFighterPlaced(const DataModelPtr& fighter, bool playerSide, int slot) {}
    // Every frame in every state: HP labels, active-time gauges, buff icons, the fallen motion
    // of heroes (and back to waiting when revived).
    virtual void onUpdateView() {}

    // --- action steps (durations in BattleTimings) -----------------------------------------
    // The super skill's caption "<name>！" 100 points above the actor (kSkillCaptionSeconds).
    virtual void onSkillCaption(const DataModelPtr& actor, const std::string& name) {}
    // The step towards the other side and back (kStepSeconds each).
    virtual void onStepForward(const DataModelPtr& actor) {}
    virtual void onStepBack(const DataModelPtr& actor) {}
    // The weapon animation of the weapon's "category" with its image (the battle waits
    // kWeaponWaitSeconds + kWeaponDelaySeconds, not for the animation's end).
    virtual void onWeaponSwing(const DataModelPtr& actor, const DataModelPtr& weapon) {}
    // One effect of the effect table played once on the fighter's view at the offset and
    // scale factor. Ids outside 0 ... 58 show nothing.
    virtual void onEffect(const DataModelPtr& fighter, int effectId, Vec2 offset, float scale) {}
    // The guard's shield picture ("res/icon/..." of the defender's shield) grows and fades on
    // the defender (not waited for).
    virtual void onShield(const DataModelPtr& defender, const std::string& image) {}
    // A floating number above the fighter: kind 0 damage (red), 1 heal (green), 2 critical
    // (yellow, larger, jumps higher), 3 resisted (brown). jumpX is the drawn sideways jump in
    // [-30, 30).
    virtual void onDamageNumber(const DataModelPtr& fighter, int value, int kind, float jumpX) {}
    // The damage shake (kShakeSeconds) at the drawn whole angle 0 ... 359 degrees.
    virtual void onDamageShake(const DataModelPtr& fighter, int angleDegrees) {}
    // The fall: the chip turns and jumps backwards by the drawn distance and height over the
    // drawn duration, then 0.1 s later the whole view hides (not waited for).
    virtual void onDeath(const DataModelPtr& fighter, float distance, float height,
                         float duration)
    {
    }
    // The heal display: tint to green (kHealTintSeconds), then the number comes as an
    // onDamageNumber of kind 1, then onHealEnd tints back (kHealBackSeconds).
    virtual void onHealBegin(const DataModelPtr& fighter) {}
    virtual void onHealEnd(const DataModelPtr& fighter) {}
    // "Level Up!!" rising over the hero with effect 18 (not waited for).
    virtual void onLevelUp(const DataModelPtr& hero) {}
    // After a won floor: the fighter's view walks right out of sight over `seconds`.
    virtual void onWalkOut(const DataModelPtr& fighter, float seconds) {}
    // A treasure chest for the dropped item jumps from the enemy's view by the drawn offset
    // (height and duration drawn too), shows the item where it lands and fades. False when
    // nothing is shown (no view of the enemy): then the battle plays no opening either. The
    // battle plays the opening (effect 26 for a rare item and the box sound) when it lands.
    virtual bool onTreasure(const DataModelPtr& enemy, const DataModelPtr& item, Vec2 offset,
                            float jumpSeconds, float jumpHeight)
    {
        return false;
    }
    // The result of the battle: "VICTORY!!" after a won floor, "CLEAR!!" after the last one,
    // the dimmed field after a loss (kWinSeconds, kClearSeconds, kLoseSeconds).
    static constexpr int kResultVictory = 0;
    static constexpr int kResultClear = 1;
    static constexpr int kResultLost = 2;
    // The node name of the "VICTORY!!" or "CLEAR!!" banner, drawn over the field.
    static constexpr const char* kResultBannerName = "result_banner";
    virtual void onResult(int kind) {}
    // The player's gold changed (the tally of an action was paid): refresh the header.
    virtual void onHeaderChanged() {}
    // The battle's pause state changed (the scene's nodes are already paused or resumed).
    virtual void onPauseChanged(bool paused) {}
};
