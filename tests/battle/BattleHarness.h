#pragma once
// Battles built from hand-made fighters on the generated master data: a harness that starts a
// BattleEngine with given sides (optionally with a recording presenter) and moves it on with
// the fixture's frames, without a scene; plain fighter and action records; and a presenter
// that records what the battle shows.
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleScene.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "tests/battle/BattleFixture.h"

#include <memory>
#include <string>
#include <vector>

// Reaches the battle's private state for set-up only.
class BattleEngineTestAccess
{
  public:
    static void setFirstBattle(BattleEngine& battle, bool first) { battle.firstBattle_ = first; }
    static void setSkills(BattleEngine& battle, std::vector<DataModelPtr> skills,
                          std::vector<DataModelPtr> owners)
    {
        battle.skillList_ = std::move(skills);
        battle.skillOwners_ = std::move(owners);
        battle.initSkillList();
    }
    static void setBuffInterval(BattleEngine& battle, float seconds)
    {
        battle.buffInterval_ = seconds;
    }
    static std::vector<DataModelPtr>& summonQueue(BattleEngine& battle)
    {
        return battle.summonQueue_;
    }
    static void setNormalAttack(BattleEngine& battle, DataModelPtr record)
    {
        battle.normalAttack_ = std::move(record);
    }
};

// Records the calls a battle makes on its views.
class RecordingPresenter : public BattlePresenter
{
  public:
    // Kept apart from the presenter and shared, because the presenter itself is handed over to the
    // battle. The entries stand in the order of the calls.
    struct Log
    {
        std::vector<int> effects;
        std::vector<std::pair<int, int>> numbers; // value, kind
        int deaths = 0;
        int placed = 0;
        int steps = 0;
    };
    explicit RecordingPresenter(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void onFighterPlaced(const DataModelPtr&, bool, int) override { ++log_->placed; }
    void onEffect(const DataModelPtr&, int id, Vec2, float) override
    {
        log_->effects.push_back(id);
    }
    // The target and the delay are dropped, so tests with several targets can't tell from the log
    // who was hit.
    void onDamageNumber(const DataModelPtr&, int value, int kind, float) override
    {
        log_->numbers.push_back({value, kind});
    }
    void onDeath(const DataModelPtr&, float, float, float) override { ++log_->deaths; }
    void onStepForward(const DataModelPtr&) override { ++log_->steps; }

  private:
    std::shared_ptr<Log> log_;
};

class BattleHarness : public BattleFixture
{
  protected:
    // Base, current and maximum health all start at hp, so a fighter begins unhurt. Tests that
    // need a wounded one lower "hp" afterwards.
    static DataModelPtr fighter(bool enemy, int hp, int attack = 100, int armor = 0)
    {
        DataModelPtr c = DataModel::create();
        c->setString(enemy ? "enemy" : "paladin", "class");
        c->setString(enemy ? "slime" : "hero", "name");
        c->setInt(1, "level");
        c->setInt(hp, "base_hp");
        c->setInt(hp, "hp");
        c->setInt(hp, "maxhp");
        c->setInt(attack, "base_attack");
        c->setInt(armor, "base_armor");
        c->setInt(enemy ? 1 : 0, "is_enemy");
        // Enemies get no is_hero key at all, not a zero, so a check for the key's presence also
        // tells the sides apart.
        if (!enemy) {
            c->setInt(1, "is_hero");
        }
        return c;
    }
    static DataModelPtr hero(int hp = 1000, int attack = 100, int armor = 0)
    {
        return fighter(false, hp, attack, armor);
    }
    static DataModelPtr enemy(int hp = 1000, int attack = 100, int armor = 0)
    {
        return fighter(true, hp, attack, armor);
    }
    // A flat-valued action record ("value_type" 1) of an effect.
    static DataModelPtr action(int effect, int value, int target = 0)
    {
        // With value_type 1 the value is used as it stands: action(0, 1000) asks for a base of
        // 1000 whatever the attacker's own attack is.
        DataModelPtr r = DataModel::create();
        r->setString("fx_action", "id");
        r->setInt(0, "type");
        r->setInt(effect, "effect");
        r->setInt(1, "value_type");
        r->setInt(value, "value");
        r->setInt(target, "target");
        r->setInt(1, "count");
        return r;
    }
    // Puts a skill id into a slot of the character's "skill" map ("primary", "passive_0", ...).
    static void setSlot(const DataModelPtr& c, const std::string& slot, const std::string& id)
    {
        DataModelPtr slots = c->getData("skill");
        // The map is made on first use, so several calls can fill different slots of one character
        // without losing the earlier ones.
        if (!slots) {
            slots = DataModel::create();
            c->setData(slots, "skill");
        }
        // The value comes first and the key second, the reverse of this helper's own parameters.
        slots->setString(id, slot);
    }
    static DataModelPtr item(int type, std::vector<std::pair<int, double>> extras)
    {
        DataModelPtr it = DataModel::create();
        it->setInt(type, "type");
        // An item has three places for extras, and pairs after the third are ignored. For example,
        // item(6, {{18, 1}}) sets type 6, extra1Effect 18 and extra1Value 1.
        for (size_t i = 0; i < extras.size() && i < 3; ++i) {
            std::string slot = "extra" + std::to_string(i + 1);
            it->setInt(extras[i].first, slot + "Effect");
            it->setDouble(extras[i].second, slot + "Value");
        }
        return it;
    }
    // count matters for buffs that are used up by hits, such as the barrier, and stays 0 for the
    // others.
    static void setBuff(const DataModelPtr& c, int type, double value, double seconds,
                        int count = 0)
    {
        DataModelPtr buffs = c->getData("buff");
        if (!buffs) {
            buffs = DataModel::create();
            c->setData(buffs, "buff");
        }
        DataModelPtr b = DataModel::create();
        b->setInt(type, "type");
        b->setDouble(value, "value");
        b->setInt(1, "value_type");
        b->setDouble(seconds, "limit_time");
        // The remaining time and the full time start out equal, as for a buff that has just been
        // applied.
        b->setDouble(seconds, "limit_max");
        b->setInt(count, "count");
        // The type is also the key, so a second buff of one type replaces the first, and tests can
        // read paths such as "buff.4.limit_time".
        buffs->setData(b, std::to_string(type));
    }

    // A battle of its own, moved on by step() and stepUntil() (after the engine's frame); no
    // scene, no views but the recording presenter (record).
    std::shared_ptr<BattleEngine> start(const std::vector<DataModelPtr>& players,
                                        const std::vector<DataModelPtr>& enemies,
                                        bool first = false, bool record = false)
    {
        auto battle = std::make_shared<BattleEngine>();
        BattleEngineTestAccess::setFirstBattle(*battle, first);
        BattleEngineTestAccess::setNormalAttack(
            *battle, SkillDataStoreV2::getSkill("basic", "normal_attack"));
        if (record) {
            log = std::make_shared<RecordingPresenter::Log>();
            presenters.push_back(std::make_unique<RecordingPresenter>(log));
            battle->setPresenter(presenters.back().get());
        }
        battle->startBattle(players, enemies);
        keepAdvancing(battle);
        return battle;
    }
    // The same battle on a battle screen (for what the screen adds: the time scale).
    std::shared_ptr<BattleScene> startScreen(const std::vector<DataModelPtr>& players,
                                             const std::vector<DataModelPtr>& enemies)
    {
        ScenePtr scene = Scene::create();
        auto battle = std::make_shared<BattleScene>();
        scene->addChild(battle);
        BattleEngineTestAccess::setNormalAttack(
            battle->getEngine(), SkillDataStoreV2::getSkill("basic", "normal_attack"));
        battle->startBattle(players, enemies);
        engine.runWithScene(scene);
        return battle;
    }
    void setMaster(const std::string& path, double value)
    {
        DataModelPtr master = GameContext::getInstance().getMasterData();
        size_t dot = path.rfind('.');
        master->getData(path.substr(0, dot))->setDouble(value, path.substr(dot + 1));
    }

    std::shared_ptr<RecordingPresenter::Log> log;
    std::vector<std::unique_ptr<RecordingPresenter>> presenters;
};
