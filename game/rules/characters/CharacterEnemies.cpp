// Enemies: base stats by level and tier, one enemy record, floor rosters, minions, and what
// a defeated enemy is worth.
#include "game/rules/characters/CharacterDataStore.h"

#include "engine/base/Random.h"
#include "game/data/BaseUtility.h"
#include "game/rules/RuleMath.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <string>

namespace {

// Builds enemy records from the enemy table and later prices a defeated one. The base stats grow
// linearly with level from per-tier growth rows. createEnemy then applies the table row's own
// adjustments and the elite and rift bonuses, and writes the results into a new DataModel.
// createEnemys picks table rows at random for a roster, while the id-based creators look up one
// row. The reward methods read tier and level back from the finished record, so those fields must
// stay on it. Most steps truncate to int before the next one, so their order affects the result.
constexpr int kBossBit = 0x01;
// Tested independently of kBossBit: it doubles HP, while attack and drops look at kBossBit alone.
constexpr int kGreatBossBit = 0x80;

// Brings a tier into 1 to 4, the range the base stats look up: 0 becomes 1 and 7 becomes 4.
int clampTier(int tier)
{
    return tier < 1 ? 1 : tier > 3 ? 4 : tier;
}

DataModelPtr tierGrowth(int tier)
{
    return CharacterDataStore::createGrowData("enemy_tier" + std::to_string(tier));
}

// A missing growth row reads as 0.0, so a stat computed from it drops to its minimum instead of
// dereferencing null.
double growthValue(const DataModelPtr& growth, const char* key)
{
    return growth ? growth->getDouble(key) : 0.0;
}

float balance(const char* name)
{
    return GameContext::getInstance().getGameBalanceValue(name);
}

int riftLevel()
{
    return GameContext::getInstance().getPool().getInt("rift_level");
}

// Applies the factors in a fixed order: base HP with the boss rate, great boss, elite, row
// adjustment, rift. Each works on the truncated result of the one before, so the bonuses compound.
int enemyHP(const CharacterDataStore::enemyst& row, int level, int elite, int rift)
{
    bool boss = (row.option & kBossBit) != 0;
    int hp = CharacterDataStore::getStatsEnemyBaseHP(level, row.tier, boss);
    if (row.option & kGreatBossBit) {
        hp = RuleMath::truncate(2.0 * hp);
    }
    if (elite == 1) {
        // The elite factor comes from the row's own tier; a tier without a growth row keeps
        // the HP it has.
        if (DataModelPtr growth = tierGrowth(row.tier)) {
            hp = RuleMath::truncate(static_cast<double>(hp) * growth->getDouble("elite_rate"));
        }
    }
    // hp_adjust counts in tenths: 5 turns 200 HP into 300. At -10 or lower nothing would be left,
    // so the result is held at 1.
    if (row.hp_adjust != 0) {
        hp =
            RuleMath::add(hp, RuleMath::truncate(static_cast<double>(hp) * (row.hp_adjust / 10.0)));
        hp = hp < 1 ? 1 : hp;
    }
    // The rift bonus is a share of the HP reached so far, growing linearly with the rift level; 0
    // means no rift.
    if (rift > 0) {
        float added =
            balance("RIFT_HP_ADD_RATE") * static_cast<float>(rift) * static_cast<float>(hp);
        hp = RuleMath::add(hp, RuleMath::truncate(added));
    }
    return hp;
}

// Unlike hp_adjust, atk_adjust is a plain fraction: 0.5 turns 100 into 150. The rift share is
// taken from the adjusted attack. Elite status plays no part here.
int enemyAttack(const CharacterDataStore::enemyst& row, int level, int rift)
{
    bool boss = (row.option & kBossBit) != 0;
    int attack = CharacterDataStore::getStatsEnemyBaseAttack(level, row.tier, boss);
    if (row.atk_adjust != 0.0f) {
        float base = static_cast<float>(attack);
        attack = RuleMath::truncate(base + base * row.atk_adjust);
    }
    if (rift > 0) {
        float rate = balance("RIFT_ATK_ADD_RATE") * static_cast<float>(rift);
        attack = RuleMath::add(attack, RuleMath::truncate(rate * static_cast<float>(attack)));
    }
    return attack;
}

// Armor follows level, tier and def_adjust (a fraction, as for attack) only; boss, elite and rift
// leave it unchanged.
int enemyArmor(const CharacterDataStore::enemyst& row, int level)
{
    int armor = CharacterDataStore::getStatsEnemyBaseArmor(level, row.tier, false);
    if (row.def_adjust != 0.0f) {
        float base = static_cast<float>(armor);
        armor = RuleMath::truncate(base + base * row.def_adjust);
    }
    return armor;
}

// Example: level 45 and tier 2 give 45 / 20 + 2 = 4 drops; a boss gets 10, and an elite boss 40.
int dropCount(const CharacterDataStore::enemyst& row, int level, int elite)
{
    int drops = level / 20 + row.tier;
    if (row.option & kBossBit) {
        drops = RuleMath::truncate(drops * 2.5);
    }
    if (elite == 1) {
        drops = RuleMath::truncate(drops * 4.0);
    }
    return drops;
}

// Tier 3 and 4 quotas of one roster by its level.
struct Quota
{
    int tier3;
    int tier4;
};

// The limits are exclusive: level 39 allows two of tier 3 and one of tier 4, level 40 already five
// and two.
Quota rosterQuota(int level)
{
    if (level < 40) {
        return {2, 1};
    }
    if (level < 75) {
        return {5, 2};
    }
    return {10, 3};
}

// A multiplier that never falls below 1.0 (a dungeon's gold or point factor).
float atLeastOne(const DataModelPtr& dungeon, const char* key)
{
    if (!dungeon) {
        return 1.0f;
    }
    float factor = static_cast<float>(dungeon->getDouble(key));
    return factor < 1.0f ? 1.0f : factor;
}

} // namespace

// Half the hero's attack growth less a quarter of the tier's armor growth, times "dc". With "atup"
// 10, "dfup" 4, "dc" 5 and level 10 this is (50 - 10) * 5 = 200.
int CharacterDataStore::getStatsEnemyBaseHP(int level, int tier, bool boss)
{
    DataModelPtr growth = tierGrowth(clampTier(tier));
    DataModelPtr hero = createGrowData("hero");
    float a = static_cast<float>(growthValue(hero, "atup") * level) * 0.5f;
    float b = static_cast<float>(growthValue(growth, "dfup") * level) * 0.25f;
    int hp = RuleMath::truncate((a - b) * static_cast<float>(growthValue(growth, "dc")));
    // Armor growth can outweigh attack growth and make the product negative; the floor comes
    // before the boss rate so that the rate scales at least 1.
    hp = hp < 1 ? 1 : hp;
    if (boss) {
        hp = RuleMath::truncate(static_cast<double>(hp) * growthValue(growth, "boss_rate"));
    }
    return hp;
}

int CharacterDataStore::getStatsEnemyBaseAttack(int level, int tier, bool boss)
{
    DataModelPtr growth = tierGrowth(clampTier(tier));
    int attack = RuleMath::truncate(growthValue(growth, "atup") * level);
    if (boss) {
        attack = RuleMath::truncate(static_cast<float>(attack) *
                                    static_cast<float>(growthValue(growth, "boss_at_rate")));
    }
    return attack;
}

int CharacterDataStore::getStatsEnemyBaseArmor(int level, int tier, bool)
{
    return RuleMath::truncate(growthValue(tierGrowth(clampTier(tier)), "dfup") * level);
}

// Returns null for an index outside the table. Only elite == 1 counts as elite; any other value
// builds a normal enemy.
DataModelPtr CharacterDataStore::createEnemy(int index, int level, int elite, int rift)
{
    const std::vector<enemyst>& table = getEnemyTable();
    if (index < 0 || index >= static_cast<int>(table.size())) {
        return nullptr;
    }
    const enemyst& row = table[static_cast<size_t>(index)];
    std::string primary = row.skill_n;
    std::string special = row.skill_s;
    std::string passive = row.skill_p;
    // The tribe only fills skills the row leaves empty, so a row's own skill wins over its
    // tribe's.
    if (DataModelPtr tribe = getTribeData(row.tribe)) {
        std::string* fields[] = {&primary, &special, &passive};
        const char* keys[] = {"skill_n", "skill_s", "skill_p"};
        for (int i = 0; i < 3; ++i) {
            std::string fallback = tribe->getString(keys[i]);
            if (fields[i]->empty() && !fallback.empty()) {
                *fields[i] = fallback;
            }
        }
    }

    DataModelPtr enemy = DataModel::create();
    enemy->setString("enemy", "class");
    enemy->setInt(row.option, "option");
    enemy->setInt(elite == 1 ? 1 : 0, "is_elite");
    int hp = enemyHP(row, level, elite, rift);
    // getMaxHP starts from "base_hp", as getAttack and getArmor do from "base_attack" and
    // "base_armor", so these must hold the values before items and buffs.
    enemy->setInt(hp, "base_hp");
    enemy->setInt(hp, "hp");
    enemy->setInt(hp, "maxhp");
    enemy->setString(row.id, "id");
    if (!row.name.empty()) {
        enemy->setString(GameContext::getInstance().getLanguage(row.name), "name");
    }
    enemy->setInt(row.speed_lv, "speed_lv");
    int attack = enemyAttack(row, level, rift);
    enemy->setInt(attack, "attack");
    enemy->setInt(attack, "base_attack");
    int armor = enemyArmor(row, level);
    enemy->setInt(armor, "armor");
    enemy->setInt(armor, "base_armor");
    enemy->setInt(level, "level");
    enemy->setString(row.image, "image_info");
    enemy->setInt(level, "exp");
    enemy->setInt(level, "gold");
    enemy->setInt(dropCount(row, level, elite), "drop_count");
    enemy->setInt(row.tier, "tier");
    // The primary skill goes into a nested "skill" map, while the other two stay flat on the
    // record, where getEnemyUseSkill looks for "skill_s".
    if (!primary.empty()) {
        DataModelPtr skill = DataModel::create();
        skill->setString(primary, "primary");
        enemy->setData(skill, "skill");
    }
    enemy->setString(special, "skill_s");
    enemy->setString(passive, "skill_p");
    enemy->setInt(row.group, "group");
    enemy->setString(row.tribe, "tribe");
    return enemy;
}

// Scans the table in order, so the first row wins if an id occurs twice. The enemy is never elite;
// an empty or unknown id gives null.
DataModelPtr CharacterDataStore::createEnemyWithID(const std::string& id, int level, int rift)
{
    if (id.empty()) {
        return nullptr;
    }
    const std::vector<enemyst>& table = getEnemyTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == id) {
            return createEnemy(static_cast<int>(i), level, 0, rift);
        }
    }
    return nullptr;
}

// Passes rift 0, so a minion gets no rift bonus to HP or attack even inside a rift.
DataModelPtr CharacterDataStore::createMinion(const std::string& id, int level)
{
    DataModelPtr minion = createEnemyWithID(id, level, 0);
    if (minion) {
        minion->setInt(1, "is_minion");
    }
    return minion;
}

// Returns an empty roster when no row matches; otherwise one enemy per slot, with repeats
// possible.
std::vector<DataModelPtr> CharacterDataStore::createEnemys(int level, int highestTier, int count,
                                                           int groupMask, int eliteAllowed)
{
    std::vector<DataModelPtr> roster;
    int rift = riftLevel();
    const std::vector<enemyst>& table = getEnemyTable();
    std::vector<int> candidates;
    for (size_t i = 0; i < table.size(); ++i) {
        // A row qualifies when it shares at least one group bit with the mask.
        if (table[i].tier <= highestTier && (table[i].group & groupMask) != 0) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    if (candidates.empty()) {
        return roster;
    }
    Quota quota = rosterQuota(level);
    Random& random = Random::getInstance();
    int eliteSlot = -1;
    // At most one slot per roster becomes elite, chosen before any enemy is drawn; -1 matches no
    // slot. The rate is in ten-thousandths.
    if (eliteAllowed == 1 &&
        BaseUtility::randomChallenge(RuleMath::truncate(balance("ELITE_ENCOUNT_RATE")), 10000)) {
        eliteSlot = random.nextInt(0, count - 1);
    }
    // Redraws are shared by the whole roster. Once used up, enemies over the quota are accepted,
    // so the loop ends even if every candidate is of tier 3 or 4.
    int retries = 99;
    int last = static_cast<int>(candidates.size()) - 1;
    for (int slot = 0; slot < count; ++slot) {
        int index;
        int tier;
        while (true) {
            index = candidates[static_cast<size_t>(random.nextInt(0, last))];
            tier = table[static_cast<size_t>(index)].tier;
            bool overQuota = (tier == 3 && quota.tier3 <= 0) || (tier == 4 && quota.tier4 <= 0);
            if (!overQuota || retries <= 0) {
                break;
            }
            --retries;
        }
        // Enemies may be up to about 13% below the roster level: level 20 gives a spread of 3, so
        // 17 to 20. Below level 4 the spread is 0.
        int spread = RuleMath::truncate(level * 0.13 + 0.5);
        int slotLevel = level;
        if (spread > 0) {
            slotLevel = level - random.nextInt(0, spread);
            slotLevel = slotLevel < 1 ? 1 : slotLevel;
        }
        roster.push_back(createEnemy(index, slotLevel, slot == eliteSlot ? 1 : 0, rift));
        if (tier == 3) {
            --quota.tier3;
        } else if (tier == 4) {
            --quota.tier4;
        }
    }
    return roster;
}

DataModelPtr CharacterDataStore::getTribeData(const std::string& tribe)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    if (tribe.empty() || !master) {
        return nullptr;
    }
    DataModelPtr tribes = master->getData("CharacterData.EnemyTribe");
    DataValuePtr entry = tribes ? tribes->get(tribe, true) : nullptr;
    return entry && entry->isModel() ? entry->modelValue() : nullptr;
}

DataModelPtr CharacterDataStore::getEnemyUseSkill(const DataModelPtr& enemy)
{
    std::string id = enemy ? enemy->getString("skill_s") : std::string();
    return id.empty() ? nullptr : SkillDataStoreV2::getSkill("enemy", id);
}

// A null enemy still counts as one drop.
int CharacterDataStore::getItemDropCount(const DataModelPtr& enemy)
{
    return enemy ? enemy->getInt("drop_count", 1) : 1;
}

// Both arguments are ignored: every enemy is worth the same master data value, or 0 without master
// data.
int CharacterDataStore::getEnemyExp(const DataModelPtr&, int)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? RuleMath::truncate(master->getDouble("BalanceData.Exp.EXP_BASE_ONE.value")) : 0;
}

// Example: tier 3 at level 20 gives 20 * 5 = 100; GOLD_RATE 0.5 makes 50, "gold_adj" 2.0 makes
// 100, and a rift share of 1.0 adds another 100.
int CharacterDataStore::getEnemyGold(const DataModelPtr& enemy, const DataModelPtr& dungeon)
{
    if (!enemy) {
        return 0;
    }
    static constexpr int kTierFactor[] = {1, 1, 2, 5, 7};
    int tier = enemy->getInt("tier");
    int factor = tier >= 2 && tier <= 4 ? kTierFactor[tier] : 1;
    int gold = RuleMath::truncate(static_cast<double>(enemy->getInt("level")) * factor);
    gold = RuleMath::truncate(static_cast<float>(gold) * balance("GOLD_RATE"));
    // Even a tiny GOLD_RATE leaves 1 gold for the dungeon and rift factors to work on.
    gold = gold < 1 ? 1 : gold;
    gold = RuleMath::truncate(static_cast<float>(gold) * atLeastOne(dungeon, "gold_adj"));
    int rift = riftLevel();
    if (rift > 0) {
        float rate = balance("RIFT_GOLD_ADD_RATE") * static_cast<float>(rift);
        gold = RuleMath::add(gold, RuleMath::truncate(static_cast<float>(gold) * rate));
    }
    return gold;
}

// Uses the rift level currently in the pool; the overload below lets the caller supply tier, level
// and rift without a record.
int CharacterDataStore::getEnemyScore(const DataModelPtr& enemy, const DataModelPtr& dungeon)
{
    if (!enemy) {
        return 0;
    }
    return getEnemyScore(enemy->getInt("tier"), enemy->getInt("level"), dungeon, riftLevel());
}

int CharacterDataStore::getEnemyScore(int tier, int level, const DataModelPtr& dungeon, int rift)
{
    // The product is formed in 64 bits so that a large level cannot overflow int. Tier 4 at level
    // 30 gives 120 points, and "score_adj" 1.5 makes 180.
    float points = static_cast<float>(static_cast<int64_t>(tier) * level);
    int score = RuleMath::truncate(points * atLeastOne(dungeon, "score_adj"));
    if (rift > 0) {
        float rate = balance("RIFT_SCORE_ADD_RATE") * static_cast<float>(rift);
        score = RuleMath::add(score, RuleMath::truncate(static_cast<float>(score) * rate));
    }
    return score;
}
