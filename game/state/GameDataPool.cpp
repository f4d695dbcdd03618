/*
 * Applies the game's rules to the keys of the save document. Owned heroes sit in "heros" under
 * their decimal uid, while party slots and the current hero hold only uids that are resolved
 * through "heros" at each read, so a deleted hero drops out of the party without its slot being
 * cleared. Items follow the same scheme in their own list. Level-ups, the experience table and
 * dungeon records come from hooks_, which must be installed before those rules take full effect.
 * Sub-models are created when first needed, so some reads also change the document.
 */
#include "game/state/GameDataPool.h"

#include "game/data/DataSerializer.h"
#include "game/state/GameContext.h"

#include <array>

namespace {

// The order common, rare, epic is shared by the setter and the getter below, which pair flags with
// keys by position.
constexpr std::array<const char*, 3> kAutoSellRarityKeys = {
    "auto_sell_flag_common", "auto_sell_flag_rare", "auto_sell_flag_epic"};

std::string decimal(int n)
{
    return std::to_string(n);
}

} // namespace

bool GameDataPool::isTransientKey(std::string_view key)
{
    // substr from 0 is valid for keys shorter than three characters too: "bt" is kept in the save,
    // "bt_x" is not.
    return key.substr(0, 3) == "bt_" || key == "is_enemy" || key == "use_skill";
}

std::string GameDataPool::serializeForSave() const
{
    return DataSerializer::serialize(*this, false, &GameDataPool::isTransientKey);
}

GameDataPool& GameDataPool::getInstance()
{
    static GameDataPool instance;
    return instance;
}

DataModelPtr GameDataPool::getOrCreateModel(std::string_view key)
{
    // Callers write into the returned model, so a new one is stored first; otherwise their changes
    // would never reach the document.
    DataModelPtr model = getData(key);
    if (!model) {
        model = DataModel::create();
        setData(model, key);
    }
    return model;
}

// Heroes

int GameDataPool::getUniqueHeroID()
{
    // The counter is part of the document and deleting a hero does not lower it, so a freed id is
    // not handed out again.
    addInt(1, "hero_unique");
    return getInt("hero_unique");
}

void GameDataPool::addHero(const DataModelPtr& hero)
{
    if (!hero) {
        return;
    }
    DataModelPtr heroes = getOrCreateModel("heros");
    // Counts before the insertion: with three heroes owned, adding a fourth finishes the tutorial.
    if (heroes->count() > 2) {
        GameContext::getInstance().tutorialDone(1);
    }
    heroes->setData(hero, decimal(hero->getInt("uid")));
}

void GameDataPool::deleteHero(const DataModelPtr& hero)
{
    DataModelPtr heroes = getData("heros");
    if (hero && heroes) {
        heroes->remove(hero->getString("uid"));
    }
}

void GameDataPool::setCurrentHero(int uid)
{
    DataModelPtr heroes = getData("heros");
    if (heroes && heroes->getData(decimal(uid))) {
        setInt(uid, "current_hero_uid");
    }
}

DataModelPtr GameDataPool::getCurrentHero() const
{
    DataModelPtr heroes = getData("heros");
    if (!heroes) {
        return nullptr;
    }
    int uid = getInt("current_hero_uid", -1);
    if (uid >= 0) {
        // The stored uid can outlive its hero, because deleteHero leaves it alone. The search then
        // falls through to the first owned hero.
        if (DataModelPtr hero = heroes->getData(decimal(uid))) {
            return hero;
        }
    }
    DataModelPtr first;
    heroes->forEach([&first](std::string_view, const DataValuePtr& value) {
        // The walk is not stopped at a hit, so the test on first keeps later heroes from replacing
        // it.
        if (!first && value && value->isModel()) {
            first = value->modelValue();
        }
    });
    return first;
}

std::vector<DataModelPtr> GameDataPool::getAllHero() const
{
    std::vector<DataModelPtr> all = getMyParty();
    // Fixes the range to compare with, since the list grows during the walk. With heroes 1, 2 and
    // 3 owned and a party of 3 and 1, the result is 3, 1, 2.
    size_t partyCount = all.size();
    DataModelPtr heroes = getData("heros");
    if (!heroes) {
        return all;
    }
    heroes->forEach([&](std::string_view, const DataValuePtr& value) {
        if (!value || !value->isModel()) {
            return;
        }
        const DataModelPtr& hero = value->modelValue();
        for (size_t i = 0; i < partyCount; ++i) {
            // Compares pointers, which works because the party was resolved from the same "heros"
            // entries.
            if (all[i] == hero) {
                return;
            }
        }
        all.push_back(hero);
    });
    return all;
}

DataModelPtr GameDataPool::getSkillOwnerHero(const DataModelPtr& skill) const
{
    if (skill) {
        std::string path = skill->getString("hero");
        if (!path.empty()) {
            // The path starts at the root of the document, for example "heros.12". If it no longer
            // leads to a model, the current hero stands in.
            if (DataModelPtr owner = getData(path)) {
                return owner;
            }
        }
    }
    return getCurrentHero();
}

bool GameDataPool::addHeroExp(const DataModelPtr& hero, int exp)
{
    // A hero at level 98 can still reach 99; from 99 on, experience is ignored.
    if (!hero || hero->getInt("level", 0) > kMaxLevel - 1) {
        return false;
    }
    // With 30 left and 50 gained this is -20, which means one level. The surplus of 20 is not
    // carried over, as the remainder is replaced by the table value.
    int remainder = hero->getInt("next_exp", 0) - exp;
    bool levelled = false;
    if (remainder <= 0) {
        if (hooks_.levelUp) {
            hooks_.levelUp(hero, true);
        } else {
            hero->addInt(1, "level");
        }
        // Read again after the level-up, because the table is asked for the new level.
        int level = hero->getInt("level", 0);
        remainder = hooks_.getExpTable ? hooks_.getExpTable(level) : 0;
        levelled = true;
    }
    hero->setInt(remainder, "next_exp");
    return levelled;
}

// Party

std::string GameDataPool::partySlotKey(int slot)
{
    return "party_select_hero_" + decimal(slot);
}

std::string GameDataPool::supporterKey(int k)
{
    return "npc_" + decimal(k);
}

std::string GameDataPool::partySlotValue(int slot) const
{
    return getString(partySlotKey(slot), "");
}

DataModelPtr GameDataPool::getPartyHero(int slot) const
{
    if (slot < 0 || slot >= kPartySize) {
        return nullptr;
    }
    std::string uid = partySlotValue(slot);
    if (uid.empty()) {
        return nullptr;
    }
    DataModelPtr heroes = getData("heros");
    // A slot may still name a deleted hero; the lookup then finds nothing and the slot counts as
    // empty.
    return heroes ? heroes->getData(uid) : nullptr;
}

void GameDataPool::setPartyHero(const std::string& uid, int slot)
{
    if (slot < 0 || slot >= kPartySize) {
        return;
    }
    int found = -1;
    // Looks through the whole party first, so that placing a hero who already stands in another
    // slot moves him instead of listing him twice.
    for (int i = 0; i < kPartySize && found < 0; ++i) {
        if (partySlotValue(i) == uid) {
            found = i;
        }
    }
    if (found < 0) {
        setString(uid, partySlotKey(slot));
    } else if (found == slot) {
        setString("", partySlotKey(slot));
    } else {
        // Saved before the slot is overwritten. With A and B in slots 0 and 1, placing B in slot 0
        // gives B, A. If the target slot was empty, the empty string goes back and the hero simply
        // moves.
        std::string former = partySlotValue(slot);
        setString(uid, partySlotKey(slot));
        setString(former, partySlotKey(found));
    }
}

std::vector<DataModelPtr> GameDataPool::getMyParty() const
{
    std::vector<DataModelPtr> party;
    for (int slot = 0; slot < kPartySize; ++slot) {
        if (DataModelPtr hero = getPartyHero(slot)) {
            party.push_back(hero);
        }
    }
    return party;
}

std::vector<DataModelPtr> GameDataPool::getCurrentParty() const
{
    std::vector<DataModelPtr> party;
    // Number of empty slots passed so far, which is also the number of the supporter to use. Slots
    // H, empty, empty, K give H, npc_0, npc_1, K.
    int emptyBefore = 0;
    for (int slot = 0; slot < kPartySize; ++slot) {
        if (DataModelPtr hero = getPartyHero(slot)) {
            party.push_back(hero);
            continue;
        }
        if (DataModelPtr supporter = getSupporter(emptyBefore)) {
            party.push_back(supporter);
        }
        // Counts up even when the supporter is missing, so the next empty slot still gets its own.
        // Without npc_0 the example gives H, npc_1, K, and list positions then differ from slot
        // numbers.
        ++emptyBefore;
    }
    return party;
}

int GameDataPool::getPartyIndex(const DataModelPtr& hero) const
{
    if (!hero) {
        return -1;
    }
    int uid = hero->getInt("uid");
    std::vector<DataModelPtr> party = getMyParty();
    for (size_t i = 0; i < party.size(); ++i) {
        // Matches by uid, so a separate record of the same hero is found too. The index skips
        // empty slots: with slot 1 empty, the hero in slot 2 has index 1.
        if (party[i]->getInt("uid") == uid) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int GameDataPool::getMyPartyAvgLevel() const
{
    std::vector<DataModelPtr> party = getMyParty();
    if (party.empty()) {
        return 1;
    }
    long long sum = 0;
    for (const DataModelPtr& hero : party) {
        sum += hero->getInt("level");
    }
    // The size is cast to a signed type to keep the division signed. Levels 10, 11 and 11 give 32
    // / 3 = 10.
    return static_cast<int>(sum / static_cast<long long>(party.size()));
}

DataModelPtr GameDataPool::getSupporter(int k) const
{
    return getData(supporterKey(k));
}

// Items and inventory

int GameDataPool::getUniqueItemID()
{
    addInt(1, "item_unique");
    return getInt("item_unique");
}

void GameDataPool::addItem(const DataModelPtr& item)
{
    if (item) {
        getOrCreateModel(currentItemListName())->setData(item, item->getString("uid"));
    }
}

DataModelPtr GameDataPool::getItemAll() const
{
    DataModelPtr items = getData(currentItemListName());
    return items ? items : DataModel::create();
}

DataModelPtr GameDataPool::getItem(int uid) const
{
    DataModelPtr items = getData(currentItemListName());
    return items ? items->getData(decimal(uid)) : nullptr;
}

void GameDataPool::deleteItem(int uid)
{
    if (DataModelPtr items = getData(currentItemListName())) {
        items->remove(decimal(uid));
    }
}

int GameDataPool::getItemCount() const
{
    DataModelPtr items = getData(currentItemListName());
    return items ? items->count() : 0;
}

void GameDataPool::addInventory(int n)
{
    // The test looks at the count before the purchase: with 149 bought, adding 10 gives 159, and
    // further calls change nothing.
    if (getInventoryCount() < kBaseInventory) {
        addInt(n, "inventory_count");
    }
}

// Progress, maps and flags

DataModelPtr GameDataPool::getDungeonProgress()
{
    // Each level has its own tree, such as "dg_progress_2", so setLevel also switches which
    // progress is read and written.
    return getOrCreateModel("dg_progress_" + decimal(getLevel()));
}

int GameDataPool::getProgressFloor(const std::string& dungeonId)
{
    return getDungeonProgress()->getInt(dungeonId, 0);
}

void GameDataPool::setDungeonProgress(const std::string& dungeonId, int floor)
{
    DataModelPtr progress = getDungeonProgress();
    // Equality is let through so that reaching floor 0 of a dungeon without an entry still records
    // one.
    if (floor >= progress->getInt(dungeonId, 0)) {
        progress->setInt(floor, dungeonId);
    }
}

DataModelPtr GameDataPool::getCurrentDungeon() const
{
    if (!hooks_.getDungeonInfo) {
        return nullptr;
    }
    return hooks_.getDungeonInfo(getString("dg_id", ""));
}

DataModelPtr GameDataPool::getCurrentMap() const
{
    int id = getInt("current_map", -1);
    if (id < 1) {
        id = 1;
    } else if (id > 99) {
        // The stored number itself is not used here, so a ranking map saved in an earlier season
        // leads to the map of the current one. Season 6 gives 100 + 2 = 102.
        id = GameContext::getInstance().isLoggedIn() ? getNowRankMapID() : 1;
    }
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData("Stage.Map." + decimal(id)) : nullptr;
}

void GameDataPool::setRewardFlag(const std::string& name)
{
    getOrCreateModel("reward")->setInt(1, name);
}

bool GameDataPool::isRewardFlag(const std::string& name)
{
    // Creates "reward" when it is absent, which is why this query is not const.
    DataValuePtr flag = getOrCreateModel("reward")->get(name, true);
    return flag && flag->toInt(0) == 1;
}

bool GameDataPool::isRadarUnlock() const
{
    if (!GameContext::getInstance().isLoggedIn() || !hooks_.getClearState) {
        return false;
    }
    std::vector<bool> cleared = hooks_.getClearState(-1);
    // The size is checked before the index, so a list with fewer than two dungeons reads as
    // locked.
    return cleared.size() >= 2 && cleared[1];
}

// Auto-sell

void GameDataPool::setAutoSellRarity(bool common, bool rare, bool epic)
{
    const bool flags[] = {common, rare, epic};
    for (size_t i = 0; i < kAutoSellRarityKeys.size(); ++i) {
        setInt(flags[i] ? 1 : 0, kAutoSellRarityKeys[i]);
    }
}

std::vector<int> GameDataPool::getAutoSellRarity() const
{
    std::vector<int> flags;
    for (const char* key : kAutoSellRarityKeys) {
        // A flag that was never set reads 0, so the list has an entry for each rarity even in a
        // new save.
        flags.push_back(getInt(key, 0));
    }
    return flags;
}

void GameDataPool::addAutoSellItem(const DataModelPtr& item)
{
    if (item) {
        // Kept outside the document's keys, so serializing does not include it; the list grows
        // until clearAutoSellItem is called.
        autoSold_.push_back(item);
    }
}
