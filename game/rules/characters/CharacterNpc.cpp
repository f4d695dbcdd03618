// NPC supporters: one NPC hero from its definition, and the three supporters that fill the
// empty places of a small party.
#include "game/rules/characters/CharacterDataStore.h"

#include "game/data/BaseUtility.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <algorithm>

namespace {

constexpr const char* kPriest = "priest";

bool partyHasPriest()
{
    for (const DataModelPtr& hero : GameContext::getInstance().getPool().getMyParty()) {
        if (hero->getString("class") == kPriest) {
            return true;
        }
    }
    return false;
}

// Supporters come at the level of the party's strongest hero, never above the dungeon's
// lowest level: they fill the places of a small party without carrying a hero who is too weak
// for the dungeon.
int supporterLevel(const DataModelPtr& dungeon)
{
    int level = dungeon ? dungeon->getInt("lv_min") : 1;
    int strongest = 0;
    for (const DataModelPtr& hero : GameContext::getInstance().getPool().getMyParty()) {
        strongest = std::max(strongest, hero->getInt("level"));
    }
    if (strongest > 0) {
        level = std::min(level, strongest);
    }
    return std::max(1, level);
}

// The supporter definitions in the order they take the three places.
std::vector<DataModelPtr> supporterOrder()
{
    std::vector<DataModelPtr> others;
    DataModelPtr priest;
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr definitions = master ? master->getData("CharacterData.NPC") : nullptr;
    if (definitions) {
        definitions->forEach([&](std::string_view, const DataValuePtr& value) {
            if (!value->isModel()) {
                return;
            }
            if (value->modelValue()->getString("class") == kPriest) {
                priest = value->modelValue();
            } else {
                others.push_back(value->modelValue());
            }
        });
    }
    bool havePriest = partyHasPriest();
    BaseUtility::shuffle(others);
    if (!havePriest && priest) {
        others.insert(others.begin(), priest);
    }
    return others;
}

} // namespace

// Builds an ordinary hero of the definition's class, then lays the definition's name and skills
// over it. Gives null without a definition or when createClass makes no hero.
DataModelPtr CharacterDataStore::createNPC(int level, const DataModelPtr& definition)
{
    if (!definition) {
        return nullptr;
    }
    DataModelPtr hero = createClass(definition->getString("class"), level);
    if (!hero) {
        return nullptr;
    }
    hero->setString(definition->getString("name"), "name");
    createCharacterEquip(hero, 0, false);
    DataModelPtr skills = DataModel::create();
    for (const char* slot : {"primary", "super_0", "passive_0"}) {
        std::string id = definition->getString(slot);
        if (!id.empty()) {
            skills->setString(id, slot);
        }
    }
    // The new map replaces the hero's skills as a whole. When the definition names no skill, the
    // hero keeps what createClass gave.
    if (skills->count() > 0) {
        hero->setData(skills, "skill");
    }
    hero->setInt(1, "NPC");
    return hero;
}

void CharacterDataStore::createNPCParty()
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    if (static_cast<int>(pool.getMyParty().size()) >= GameDataPool::kPartySize) {
        return;
    }
    DataModelPtr dungeon = StageDataStore::getDungeonInfo(pool.getString("dg_id"));
    int level = supporterLevel(dungeon);
    std::vector<DataModelPtr> order = supporterOrder();
    size_t next = 0;
    for (int k = 0; k < GameDataPool::kSupporterCount; ++k) {
        DataModelPtr npc;
        while (!npc && next < order.size()) {
            npc = createNPC(level, order[next++]);
        }
        if (npc) {
            pool.setData(npc, GameDataPool::supporterKey(k));
        } else {
            pool.remove(GameDataPool::supporterKey(k));
        }
    }
}
