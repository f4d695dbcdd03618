/*
 * Makes buff records from the master data templates, gives them to characters and answers
 * questions about the buffs held. A record from getBuffData goes through addBuff to CharUtil,
 * which files it by type, and the queries read it back from there. getBuffData may return null,
 * which addBuff ignores.
 */
#include "game/rules/characters/BuffData.h"

#include "game/rules/characters/CharUtil.h"
#include "game/state/GameContext.h"

DataModelPtr BuffData::getBuffData(const std::string& name, double value, double time)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    if (name.empty() || !master) {
        return nullptr;
    }
    DataModelPtr templates = master->getData("SkillData.buff");
    DataValuePtr entry = templates ? templates->get(name, true) : nullptr;
    if (!entry || !entry->isModel()) {
        return nullptr;
    }
    // The fields below are overwritten, so without the copy one buff's value and duration would
    // leak into the template and every later buff made from it.
    DataModelPtr buff = entry->modelValue()->clone();
    if (value > 0.0) {
        buff->setDouble(value, "value");
    }
    // With a template "limit_time" of 8, time 0 sets both duration fields to 8 and time 5 sets
    // both to 5. A negative time leaves the copied fields as they are.
    if (time == 0.0) {
        time = buff->getDouble("limit_time");
    }
    if (time > 0.0) {
        buff->setDouble(time, "limit_time");
        buff->setDouble(time, "limit_max");
    }
    return buff;
}

void BuffData::addBuff(const DataModelPtr& buff, int target, const DataModelPtr& owner,
                       const std::vector<DataModelPtr>& allies,
                       const std::vector<DataModelPtr>& opponents)
{
    if (!buff) {
        return;
    }
    int type = buff->getInt("type");
    switch (target) {
    case 3:
        for (const DataModelPtr& c : allies) {
            CharUtil::addBuff(c, type, buff);
        }
        break;
    case 1:
        for (const DataModelPtr& c : opponents) {
            CharUtil::addBuff(c, type, buff);
        }
        break;
    case 4:
        CharUtil::addBuff(owner, type, buff);
        break;
    default:
        break;
    }
}

bool BuffData::enableBuff(const DataModelPtr& c, int type)
{
    return CharUtil::getBuff(c, type) != nullptr;
}

int BuffData::getShieldCount(const DataModelPtr& c)
{
    DataModelPtr barrier = CharUtil::getBuff(c, 0);
    return barrier ? barrier->getInt("count") : 0;
}

float BuffData::getTransLimit(const DataModelPtr& c)
{
    DataModelPtr trans = CharUtil::getBuff(c, 1);
    return trans ? static_cast<float>(trans->getDouble("limit_time")) : 0.0f;
}

void BuffData::resetPassiveBuff(const DataModelPtr&) {}
