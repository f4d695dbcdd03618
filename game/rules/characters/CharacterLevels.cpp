// Level curves, the experience table and the level-up.
#include "game/rules/characters/CharacterDataStore.h"

#include "game/rules/RuleMath.h"
#include "game/rules/characters/MasterDataWatch.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameContext.h"

#include <algorithm>
#include <array>

namespace {

// Zero-filled on first use. A zero in the first entry means "not built yet", which getExpTable
// tests.
std::array<int, CharacterDataStore::kExpTableSize>& expTable()
{
    static std::array<int, CharacterDataStore::kExpTableSize> table{};
    return table;
}

// Answers 0 while no master data is loaded, so the growth stats built on it come out as 0 instead
// of failing.
double masterDouble(const std::string& path)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getDouble(path) : 0.0;
}

double heroGrowth(const char* key)
{
    return masterDouble(std::string("BalanceData.GrowData.hero.") + key);
}

// (int)((float)playerValue x balance + 0.5): product in single precision, 0.5 added in double.
int balanced(int playerValue, int level)
{
    // Adding 0.5 before the cut rounds to the nearest whole number. A player value of 100 at level
    // 11 has balance 0.6 and gives 60.
    float product =
        static_cast<float>(playerValue) * CharacterDataStore::getStatusBalanceLevel(level);
    return RuleMath::truncate(static_cast<double>(product) + 0.5);
}

void buildExpTable()
{
    auto& table = expTable();
    float inter = static_cast<float>(masterDouble("BalanceData.Exp.EXP_LEVEL_YAMA_INTER.value"));
    float add = static_cast<float>(masterDouble("BalanceData.Exp.EXP_LEVEL_YAMA_ADD.value"));
    float first = static_cast<float>(masterDouble("BalanceData.Exp.EXP_KP_A.value"));
    float step = static_cast<float>(masterDouble("BalanceData.Exp.EXP_KP_B.value"));
    float factor = static_cast<float>(masterDouble("BalanceData.Exp.EXP_BASE_ONE.value"));
    float acc = 0.0f;
    for (int i = 0; i < CharacterDataStore::kExpTableSize; ++i) {
        float slope = (static_cast<float>(i + 1) / inter) * add;
        // Each entry builds on the one before: the fixed step plus a slope that grows with the
        // level. With inter 10 and add 5, the second entry adds the step and 1.0. The first entry
        // takes its start value alone.
        acc = i == 0 ? first : (acc + step) + slope;
        // Only the stored value is rounded and scaled. The running sum stays unrounded and without
        // the band factor, so neither carries over into later levels.
        int value = RuleMath::truncate(static_cast<double>(acc * factor) + 0.5);
        // The last levels cost more, band by band.
        if (i >= 90) {
            // Entry 90 belongs to level 91. The bands are tested from the top down, because a test
            // for 60 placed first would catch all the higher ones too.
            value = RuleMath::truncate(value * 3.0);
        } else if (i >= 80) {
            value = RuleMath::truncate(value * 2.5);
        } else if (i >= 70) {
            value = RuleMath::truncate(value * 2.0);
        } else if (i >= 60) {
            value = RuleMath::truncate(value * 1.5);
        }
        table[static_cast<size_t>(i)] = value;
    }
}

} // namespace

void CharacterDataStore::resetExpTable()
{
    // The zero in the first entry makes the next getExpTable call build the table again.
    expTable().fill(0);
}

DataModelPtr CharacterDataStore::createGrowData(const std::string& name)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData("BalanceData.GrowData." + name) : nullptr;
}

int CharacterDataStore::getStatsPlayerBaseAttack(int level)
{
    // Growth per level times the level, with no starting amount: a growth of 2.5 gives 7 at level
    // 3.
    return RuleMath::truncate(heroGrowth("atup") * level);
}

int CharacterDataStore::getStatsPlayerBaseArmor(int level)
{
    return RuleMath::truncate(heroGrowth("dfup") * level);
}

int CharacterDataStore::getStatsPlayerBaseHP(int level)
{
    return RuleMath::truncate(heroGrowth("hpup") * level);
}

int CharacterDataStore::getStatsPlayerBaseSpeed(int level)
{
    return RuleMath::truncate(level * 0.5);
}

// Starts at 0.7 on level 1, loses 0.01 per level and stays at 0.3 from level 41 on.
// getStatusBalanceItem mirrors it upward from 0.3 to 0.7, so at level 11 the two are 0.6 and 0.4.
float CharacterDataStore::getStatusBalanceLevel(int level)
{
    float balance = static_cast<float>(static_cast<double>(0.7f) - 0.01 * (level - 1));
    return balance < 0.3f ? 0.3f : balance;
}

float CharacterDataStore::getStatusBalanceItem(int level)
{
    float balance = static_cast<float>(0.01 * (level - 1) + static_cast<double>(0.3f));
    return balance > 0.7f ? 0.7f : balance;
}

int CharacterDataStore::getStatsHeroBaseAttack(int level)
{
    // The share falls while the player value rises, so the result can dip. With a growth of 10 it
    // is 126 at level 35 but 123 at level 41.
    return balanced(getStatsPlayerBaseAttack(level), level);
}

int CharacterDataStore::getStatsHeroBaseArmor(int level)
{
    return balanced(getStatsPlayerBaseArmor(level), level);
}

int CharacterDataStore::getStatsHeroBaseHP(int level, bool monotone)
{
    if (!monotone || level <= 1) {
        return balanced(getStatsPlayerBaseHP(level), level);
    }
    // "Never below the previous level", walked up from level 1 instead of recursing down.
    // Heroes stop at 99; the walk is bounded so that an absurd level cannot stall the game.
    constexpr int kLongestWalk = 10000;
    int last = std::min(level, kLongestWalk);
    int hp = balanced(getStatsPlayerBaseHP(1), 1);
    for (int l = 2; l <= last; ++l) {
        int here = balanced(getStatsPlayerBaseHP(l), l);
        // A dip becomes one more than the previous level, while an equal value stays. With a
        // growth of 10, level 37 gives 126 and level 38 only 125, so level 38 is raised to 127.
        hp = here < hp ? hp + 1 : here;
    }
    return hp;
}

int CharacterDataStore::getExpTable(int level)
{
    auto& table = expTable();
    static MasterDataWatch watch;
    // changed() stands first so that it is asked on every call, even when the table is still
    // empty.
    if (watch.changed() || table[0] == 0) {
        buildExpTable();
    }
    // Level 1 reads entry 0. Levels below 1 use the first entry and levels above kMaxLevel the
    // last one.
    int index = std::clamp(level - 1, 0, kMaxLevel - 1);
    return table[static_cast<size_t>(index)];
}

void CharacterDataStore::fillLevelValues(const DataModelPtr& record, int level)
{
    // A third of the level, rounded, on top of 10: level 5 gives 12. HP is not set here, so the
    // caller has to add it.
    record->setInt(RuleMath::truncate(level * (1.0 / 3.0) + 0.5 + 10.0), "speed");
    int attack = getStatsHeroBaseAttack(level);
    record->setInt(attack, "attack");
    record->setInt(attack, "base_attack");
    int armor = getStatsHeroBaseArmor(level);
    record->setInt(armor, "armor");
    record->setInt(armor, "base_armor");
}

void CharacterDataStore::levelUp(const DataModelPtr& hero, bool recover)
{
    if (!hero) {
        return;
    }
    // The level is raised first because the skill points and all the stats below are those of the
    // level just reached.
    hero->addInt(1, "level");
    int level = hero->getInt("level");
    hero->addInt(SkillDataStoreV2::getSkillPointAdd(level), "skill_point");
    // The level template is what createClass would make for the class at the new level; it
    // is built here without drawing a uid or a name, which the template would only throw away.
    if (getClassInfo(hero->getString("class"))) {
        // Only a known class gets new stats; with an unknown one the level and skill points still
        // advance.
        DataModelPtr levelTemplate = DataModel::create();
        int hp = getStatsHeroBaseHP(level, true);
        levelTemplate->setInt(hp, "base_hp");
        levelTemplate->setInt(hp, "maxhp");
        fillLevelValues(levelTemplate, level);
        // Only the listed keys are copied, so the hero's other values survive. A listed key the
        // template does not hold would be copied as 0, so a new name there needs a value above.
        for (const std::string& key : glowParamNames()) {
            hero->setInt(levelTemplate->getInt(key), key);
        }
    }
    if (recover) {
        // Comes last so that getMaxHP sees the new level's values.
        fullRecovery(hero);
    }
}
