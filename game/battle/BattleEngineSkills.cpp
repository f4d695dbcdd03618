// Skills in battle: the skill bar's charges and their carry-over, firing (by a press or by
// itself), passive buffs at the start, time warps and minions joining.
#include "game/battle/BattleEngine.h"

#include "game/battle/BattleHost.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleTimings.h"
#include "game/rules/characters/BuffData.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/skills/SkillDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameDataPool.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kItemEffectAutoPotion = 13;
constexpr int kItemEffectAutoBarrier = 16;
constexpr int kEffectFieldIn = 25;

// The id of the level-1 record of the skill the record belongs to: the automatic rules name
// skills by that id, and a raised skill's record has an id of its own ("h_postion_3"). Looked
// up in the user's class; a record found in no class keeps its own id.
std::string levelOneId(const DataModelPtr& user, const DataModelPtr& skill)
{
    if (user) {
        if (DataModelPtr first = SkillDataStoreV2::getSkillLevel(user->getString("class"), skill, 1)) {
            return first->getString("id");
        }
    }
    return skill->getString("id");
}

bool contains(const std::vector<DataModelPtr>& list, const DataModelPtr& fighter)
{
    return std::find(list.begin(), list.end(), fighter) != list.end();
}

} // namespace

void BattleEngine::initSkillList()
{
    for (size_t i = 0; i < skillList_.size(); ++i) {
        DataModelPtr& skill = skillList_[i];
        skill->setDouble(SkillDataStore::getSkillCooldown(skill, skillOwners_[i]),
                         "bt_max_cooldown");
        skill->setDouble(0.0, "bt_prog_cooldown");
    }
    DataModelPtr carried = GameDataPool::getInstance().getData("battle_cooldown");
    if (!carried) {
        return;
    }
    for (size_t i = 0; i < skillList_.size(); ++i) {
        auto charge = static_cast<float>(carried->getDouble(std::to_string(i)));
        if (charge > 0.0f) {
            skillList_[i]->setDouble(charge, "bt_prog_cooldown");
        }
    }
}

void BattleEngine::updateSkillTime(float dt)
{
    DataModelPtr user = GameDataPool::getInstance().getCurrentHero();
    for (const DataModelPtr& skill : skillList_) {
        double full = skill->getDouble("bt_max_cooldown");
        double charge = std::min(skill->getDouble("bt_prog_cooldown") + dt, full);
        skill->setDouble(charge, "bt_prog_cooldown");
        if (charge >= full && isAutoSkillOnBar(user, skill)) {
            onUseSkillButton(user, skill);
        }
    }
}

bool BattleEngine::isAutoSkill(const DataModelPtr& user, const DataModelPtr& skill)
{
    if (!user || !skill) {
        return false;
    }
    return firesByItself(user, levelOneId(user, skill));
}

bool BattleEngine::isAutoSkillOnBar(const DataModelPtr& user, const DataModelPtr& skill)
{
    if (!user || !skill) {
        return false;
    }
    // The level-1 id comes from the master data, which never changes in a process: it is
    // looked up once per button and user, not on every frame the button is full.
    for (const LevelOneId& known : levelOneIds_) {
        if (known.skill == skill && known.user == user) {
            return firesByItself(user, known.id);
        }
    }
    levelOneIds_.push_back(LevelOneId{skill, user, levelOneId(user, skill)});
    return firesByItself(user, levelOneIds_.back().id);
}

bool BattleEngine::firesByItself(const DataModelPtr& user, const std::string& id)
{
    if (id == "h_barrier" && CharacterDataStore::isItemEffectEnable(user, kItemEffectAutoBarrier)) {
        return true;
    }
    if ((id == "h_postion" || id == "g_postion") &&
        CharacterDataStore::isItemEffectEnable(user, kItemEffectAutoPotion)) {
        return user->getInt("hp") < user->getInt("maxhp") / 2;
    }
    return false;
}

void BattleEngine::onUseSkillButton(const DataModelPtr& owner, const DataModelPtr& skill)
{
    if (!owner || !skill || getActionQueueCount(owner) >= 1 || battleState_ != kStateRunning ||
        CharUtil::isDead(owner)) {
        return;
    }
    // Only a fighter of this battle may act: the automatic rules ask for the current hero,
    // who may be resting outside the party.
    if (!contains(players_, owner)) {
        return;
    }
    useSkillAction(owner, skill);
}

void BattleEngine::useSkillAction(const DataModelPtr& owner, const DataModelPtr& skill)
{
    owner->setData(skill, "use_skill");
    owner->setInt(kActionSkill, "bt_action");
    actionQueue_.insertNext(owner);
}

void BattleEngine::checkPassiveBuff()
{
    playerPassives_.clear();
    enemyPassives_.clear();
    for (const DataModelPtr& player : players_) {
        for (DataModelPtr& entry : SkillDataStoreV2::getPassiveBuff(player)) {
            playerPassives_.push_back(std::move(entry));
        }
    }
    for (const DataModelPtr& enemy : enemies_) {
        for (DataModelPtr& entry : SkillDataStoreV2::getPassiveBuff(enemy)) {
            enemyPassives_.push_back(std::move(entry));
        }
    }
}

void BattleEngine::commitPassiveBuff()
{
    for (const DataModelPtr& entry : playerPassives_) {
        BuffData::addBuff(entry->getData("buff"), entry->getInt("target"), entry->getData("owner"),
                          players_, enemies_);
    }
    for (const DataModelPtr& entry : enemyPassives_) {
        BuffData::addBuff(entry->getData("buff"), entry->getInt("target"), entry->getData("owner"),
                          enemies_, players_);
    }
}

void BattleEngine::performTimeWarp(const DataModelPtr& actor, const DataModelPtr& target,
                                  const DataModelPtr& record)
{
    auto value = static_cast<float>(SkillDataStoreV2::getSkillValue(actor, record));
    double active = target->getDouble("bt_active");
    active += CharUtil::isEnemy(actor) == CharUtil::isEnemy(target) ? value : -value;
    // No lower bound: a warped enemy waits longer.
    target->setDouble(std::min(active, 100.0), "bt_active");
}

void BattleEngine::performTimeWarpSkill(const DataModelPtr& actor, const DataModelPtr& record)
{
    if (CharUtil::isEnemy(actor)) {
        return;
    }
    float half = static_cast<float>(SkillDataStoreV2::getSkillValue(actor, record)) * 0.5f;
    for (size_t i = 0; i < skillList_.size(); ++i) {
        const DataModelPtr& owner = skillOwners_[i];
        if (owner == actor || CharUtil::isDead(owner)) {
            continue;
        }
        const DataModelPtr& skill = skillList_[i];
        skill->setDouble(std::min(skill->getDouble("bt_prog_cooldown") + half,
                                  skill->getDouble("bt_max_cooldown")),
                         "bt_prog_cooldown");
    }
}

void BattleEngine::performAddMinion(std::function<void()> done)
{
    std::vector<DataModelPtr> queue = std::move(summonQueue_);
    summonQueue_.clear();
    std::vector<DataModelPtr> added;
    for (const DataModelPtr& minion : queue) {
        initBattleStatusCharacter(minion, 0);
        int slot = slots_.take(minion, true);
        if (slot < 0) {
            continue; // every player slot is taken: the minion does not join
        }
        players_.push_back(minion);
        added.push_back(minion);
        presenter_->onFighterPlaced(minion, true, slot);
        host().playSE2("samon");
    }
    if (added.empty()) {
        if (done) {
            done();
        }
        return;
    }
    for (const DataModelPtr& minion : added) {
        presenter_->onEffect(minion, kEffectFieldIn, Vec2(0, 0), 1.0f);
    }
    runSequence({{BattleTimings::kFieldInSeconds, std::move(done)}});
}

void BattleEngine::setNextBattleData()
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr charges = DataModel::create();
    for (size_t i = 0; i < skillList_.size(); ++i) {
        charges->setDouble(skillList_[i]->getDouble("bt_prog_cooldown"), std::to_string(i));
    }
    pool.setData(charges, "battle_cooldown");
    DataModelPtr minions = DataModel::create();
    for (const DataModelPtr& player : players_) {
        if (player->getInt("is_minion") == 1 && !CharUtil::isDead(player)) {
            minions->setData(player, player->getString("bt_identify"));
        }
    }
    pool.setData(minions, "battle_minion");
}
