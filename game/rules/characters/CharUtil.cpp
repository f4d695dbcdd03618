/*
 * Answers questions about character records and changes their buffs, HP and active-time gauge
 * through string keys on the DataModel, keeping no state of its own. Buffs live in a child model
 * under "buff", which addBuff creates on first use; the buff queries build on getBuff for one type
 * and getAllBuff for the whole map. Target picking narrows a list in steps: the living, then the
 * taunting among them, then one draw.
 */
#include "game/rules/characters/CharUtil.h"

#include "engine/base/Random.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <algorithm>

bool CharUtil::isDead(const DataModelPtr& c)
{
    return c && c->getInt("hp") <= 0;
}

bool CharUtil::isEnemy(const DataModelPtr& c)
{
    return c && c->getInt("is_enemy") == 1;
}

bool CharUtil::isBoss(const DataModelPtr& c)
{
    return c && (c->getInt("option") & (0x01 | 0x80)) != 0;
}

bool CharUtil::isElite(const DataModelPtr& c)
{
    return c && c->getInt("is_elite") == 1;
}

bool CharUtil::isRecovery(const DataModelPtr& c)
{
    return c && c->getInt("is_recovery") == 1;
}

bool CharUtil::isMyHero(const DataModelPtr& c)
{
    return c && c->getInt("NPC") != 1;
}

bool CharUtil::isPlayHero(const DataModelPtr& c)
{
    return c && !isEnemy(c) && c->getInt("is_minion") != 1;
}

void CharUtil::addBuff(const DataModelPtr& c, int type, const DataModelPtr& buff)
{
    if (!c || !buff) {
        return;
    }
    // Handled before the map is touched, so a type-2 buff never creates an empty "buff" model.
    // With "bt_active" 20 and "value" 30 the gauge becomes -10.
    if (type == 2) {
        float value = static_cast<float>(buff->getDouble("value"));
        c->setDouble(c->getDouble("bt_active") - value, "bt_active");
        return;
    }
    DataModelPtr buffs = c->getData("buff");
    if (!buffs) {
        buffs = DataModel::create();
        c->setData(buffs, "buff");
    }
    buffs->setData(buff, std::to_string(type));
}

DataModelPtr CharUtil::getBuff(const DataModelPtr& c, int type)
{
    if (!c) {
        return nullptr;
    }
    DataModelPtr buffs = c->getData("buff");
    if (!buffs) {
        return nullptr;
    }
    DataValuePtr entry = buffs->get(std::to_string(type), true);
    return entry && entry->isModel() ? entry->modelValue() : nullptr;
}

bool CharUtil::isDebuffEnable(const DataModelPtr& c)
{
    return getBuff(c, 4) != nullptr;
}

void CharUtil::heal(const DataModelPtr& c, int amount)
{
    if (!c) {
        return;
    }
    // Added in 64 bits, since the sum could overflow an int. With hp 90, amount 25 and a maximum
    // of 100, 115 is cut to 100; an hp already above the maximum is cut too.
    int64_t hp = static_cast<int64_t>(c->getInt("hp")) + amount;
    hp = std::min<int64_t>(hp, CharacterDataStore::getMaxHP(c));
    c->setInt(static_cast<int32_t>(hp), "hp");
}

void CharUtil::resetAllBuff(const DataModelPtr& c)
{
    if (!c) {
        return;
    }
    // Buffs go first because getMaxHP takes them into account: the heal is then capped by the
    // maximum the character has without them.
    c->remove("buff");
    heal(c, 99999);
}

void CharUtil::resetAllBuffParty()
{
    for (const DataModelPtr& hero : GameContext::getInstance().getPool().getMyParty()) {
        resetAllBuff(hero);
    }
}

void CharUtil::resetBuffDead(const DataModelPtr&) {}

float CharUtil::getHPRate(const DataModelPtr& c)
{
    if (!c) {
        return 0.0f;
    }
    float maxHP = static_cast<float>(CharacterDataStore::getMaxHP(c));
    // Caught before the division below. That division runs in float: 45 of 60 HP gives 75, where
    // integers would give 0.
    if (maxHP == 0.0f) {
        return 0.0f;
    }
    return static_cast<float>(c->getInt("hp")) / maxHP * 100.0f;
}

std::vector<DataModelPtr> CharUtil::getAliveList(const std::vector<DataModelPtr>& list)
{
    std::vector<DataModelPtr> alive;
    for (const DataModelPtr& c : list) {
        // isDead answers false for null, so without the separate null test a null record would
        // pass as living.
        if (c && !isDead(c)) {
            alive.push_back(c);
        }
    }
    return alive;
}

std::vector<DataModelPtr> CharUtil::getBuffCharacter(const std::vector<DataModelPtr>& list,
                                                     int type)
{
    std::vector<DataModelPtr> holders;
    for (const DataModelPtr& c : list) {
        if (getBuff(c, type)) {
            holders.push_back(c);
        }
    }
    return holders;
}

std::vector<DataModelPtr> CharUtil::getAllBuff(const DataModelPtr& c)
{
    std::vector<DataModelPtr> result;
    DataModelPtr buffs = c ? c->getData("buff") : nullptr;
    if (buffs) {
        buffs->forEach([&result](std::string_view, const DataValuePtr& value) {
            if (value->isModel()) {
                result.push_back(value->modelValue());
            }
        });
    }
    return result;
}

std::vector<DataModelPtr> CharUtil::getLimitTimeBuff(const DataModelPtr& c)
{
    std::vector<DataModelPtr> timed;
    for (const DataModelPtr& buff : getAllBuff(c)) {
        if (buff->getDouble("limit_max") > 0.0) {
            timed.push_back(buff);
        }
    }
    return timed;
}

namespace {

// The list must not be empty, as there would be no valid index. Both ends of the draw are
// inclusive: three entries give 0, 1 or 2.
DataModelPtr pickRandom(const std::vector<DataModelPtr>& list)
{
    int index = Random::getInstance().nextInt(0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(index)];
}

} // namespace

DataModelPtr CharUtil::getAliveSelect(const std::vector<DataModelPtr>& list, int mode)
{
    std::vector<DataModelPtr> alive = getAliveList(list);
    if (alive.empty()) {
        return nullptr;
    }
    if (mode == kSelectRandom) {
        // Searched among the living, so a dead taunter does not attract the choice.
        std::vector<DataModelPtr> taunting = getBuffCharacter(alive, 7);
        return pickRandom(taunting.empty() ? alive : taunting);
    }
    if (mode != kSelectMostWounded) {
        return nullptr;
    }
    // A character whose maximum HP is 0 has no share to compare; when nobody has one the
    // first living character is the answer rather than nobody.
    DataModelPtr best;
    float bestRate = 9999.0f;
    for (const DataModelPtr& c : alive) {
        float maxHP = static_cast<float>(CharacterDataStore::getMaxHP(c));
        if (maxHP == 0.0f) {
            continue;
        }
        float rate = static_cast<float>(c->getInt("hp")) / maxHP;
        // The strict comparison keeps the earlier one on a tie: shares 0.5, 0.25 and 0.25 select
        // the second character.
        if (rate < bestRate) {
            bestRate = rate;
            best = c;
        }
    }
    return best ? best : alive.front();
}
