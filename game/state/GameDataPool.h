#pragma once
// The player's whole state: the save document itself. It is a DataModel, so every key of the
// save document is read and written with the DataModel operations; the operations below are
// the game's rules over those keys.
//
// A process-wide singleton; loading a save makes it adopt the parsed document's map
// (DataModel::copyData), so holders of the singleton see the loaded state at once.
//
// Nothing here fails: absent keys read as their defaults, operations on absent heroes or items
// do nothing, and getters that find nothing return null or an empty list.
//
// A few operations need rules that live in the layers above (level-ups, the experience table,
// the dungeon list and its clear states). They reach them through RuleHooks, which the
// application installs at start and tests install with a fixture; without hooks a level-up
// only raises "level", the experience table reads 0 and no dungeon is known.
#include "game/data/DataModel.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameDataPool : public DataModel
{
  public:
    static constexpr int kPartySize = 4;
    static constexpr int kSupporterCount = 3;
    static constexpr int kBaseInventory = 150;
    static constexpr int kMaxLevel = 99;

    struct RuleHooks
    {
        std::function<void(const DataModelPtr& hero, bool recover)> levelUp;
        std::function<int(int level)> getExpTable;
        std::function<DataModelPtr(const std::string& dungeonId)> getDungeonInfo;
        // One flag per dungeon of the list: cleared at that level (-1: the current level).
        std::function<std::vector<bool>(int level)> getClearState;
    };

    static GameDataPool& getInstance();

    // Keys the battle writes on character and skill records for its own use: gauges, identities,
    // sides, readied skills and cooldown charges ("bt_*", "is_enemy", "use_skill"). They live in
    // memory only; the save file never holds them, and saves of older builds that do still load
    // (each battle sets them afresh).
    static bool isTransientKey(std::string_view key);
    // The save document's JSON text as the save file holds it: everything but transient keys.
    std::string serializeForSave() const;

    void setRuleHooks(RuleHooks hooks) { hooks_ = std::move(hooks); }
    const RuleHooks& getRuleHooks() const { return hooks_; }

    // Heroes.
    // Adds 1 to "hero_unique" and returns the new value (the first id is 1).
    int getUniqueHeroID();
    // Stores the hero under its "uid"; with more than two heroes already owned the party
    // tutorial (1) counts as done. A null hero is ignored.
    void addHero(const DataModelPtr& hero);
    // Removes the hero's entry; party slots and "current_hero_uid" stay as they are.
    void deleteHero(const DataModelPtr& hero);
    // Makes uid the current hero when such a hero is owned; otherwise nothing.
    void setCurrentHero(int uid);
    // The current hero, else the first owned hero, else null.
    DataModelPtr getCurrentHero() const;
    // The party heroes in slot order, then every other owned hero in key order.
    std::vector<DataModelPtr> getAllHero() const;
    // The model at the save-document path in the skill's "hero"; the current hero otherwise.
    DataModelPtr getSkillOwnerHero(const DataModelPtr& skill) const;
    // Takes exp off "next_exp"; at 0 or below the hero gains one level and "next_exp" starts
    // over from the table. True on a level-up; nothing happens above level 98.
    bool addHeroExp(const DataModelPtr& hero, int exp);

    // Party.
    static std::string partySlotKey(int slot);
    static std::string supporterKey(int k);
    // The hero in the slot, or null for an empty slot, a slot out of range or an unknown id.
    DataModelPtr getPartyHero(int slot) const;
    // Places the hero in the slot, takes it out when it is there already, or swaps two slots
    // when it stands in another one. Slots outside 0..3 are ignored.
    void setPartyHero(const std::string& uid, int slot);
    std::vector<DataModelPtr> getMyParty() const;
    // Slots 0..3, an empty slot filled by the next supporter (skipped when there is none).
    std::vector<DataModelPtr> getCurrentParty() const;
    // Position of the hero (by "uid") in getMyParty(); -1 when it is not in the party.
    int getPartyIndex(const DataModelPtr& hero) const;
    // The party's average level truncated; 1 for an empty party.
    int getMyPartyAvgLevel() const;
    DataModelPtr getSupporter(int k) const;

    // Items and inventory.
    int getUniqueItemID();
    static std::string currentItemListName() { return "item_data"; }
    void addItem(const DataModelPtr& item);
    // "item_data", or a new empty model (not stored) when there are no items yet.
    DataModelPtr getItemAll() const;
    DataModelPtr getItem(int uid) const;
    void deleteItem(int uid);
    int getItemCount() const;
    int getOwnedCount() const { return getItemCount(); }
    int getInventoryCount() const { return getInt("inventory_count", 0); }
    int getItemLimit() const { return getInventoryCount() + kBaseInventory; }
    bool canInventoryExtend() const { return getInventoryCount() < kBaseInventory; }
    // Adds n bought slots while fewer than 150 were bought (the sum may pass 150).
    void addInventory(int n);
    // True when the inventory is full: battles then drop no more items.
    bool isDropStop() const { return getOwnedCount() >= getItemLimit(); }

    // Currencies (no floor at 0 is applied here).
    int getGold() const { return getInt("gold", 0); }
    int getDia() const { return getInt("dia", 0); }
    // Currencies stop at the ends of the 32-bit range instead of wrapping around.
    void addGold(int n) { addClamped(n, "gold"); }
    void addDia(int n) { addClamped(n, "dia"); }

    // Progress, maps and flags.
    int getLevel() const { return getInt("dg_level", 0); }
    void setLevel(int n) { setInt(n, "dg_level"); }
    // The highest floor per dungeon for the current level, created empty when absent.
    DataModelPtr getDungeonProgress();
    int getProgressFloor(const std::string& dungeonId);
    // Keeps the highest floor: a lower floor than the stored one changes nothing.
    void setDungeonProgress(const std::string& dungeonId, int floor);
    // The dungeon record of "dg_id", or null.
    DataModelPtr getCurrentDungeon() const;
    // The master data map of "current_map" (map 1 below 1; the season's ranking map above 99
    // while logged in, else map 1); null without master data.
    DataModelPtr getCurrentMap() const;
    void setCurrentMap(int id) { setInt(id, "current_map"); }
    void setRewardFlag(const std::string& name);
    bool isRewardFlag(const std::string& name);
    // Ranking play is open: logged in and the second dungeon cleared.
    bool isRadarUnlock() const;
    float getCurrentSpeedValue() const { return 1.0f; }
    // The ranking maps take turns, one a season.
    static constexpr int kRankingMaps = 4;
    // The ranking map of a season: 100 + (season remainder 4), the remainder taking the sign of
    // the season (season -1 gives 99).
    static int getRankMapIDOfSeason(int season) { return 100 + season % kRankingMaps; }
    // The ranking map of the current season.
    int getNowRankMapID() const { return getRankMapIDOfSeason(getCurrentSeason()); }

    // Ranking state: what the ranking server's answers left in the save document.
    // Keeps the rankings of a ranking answer in "ranking_data": the previous period's document
    // when the answer names it ("prev_ranking_<season>_<period>"), the current period's
    // ("ranking_<season>_<period>") with its "create_date"; a part whose document is missing
    // leaves the stored one as it was. A null answer changes nothing.
    void setRankingData(const DataModelPtr& answer);
    // "current_season", "season_end_date" and "ranking_score" from an answer's "season",
    // "end_date" and "score" (each 0 when absent). A null answer changes nothing.
    void setGAECommonInfo(const DataModelPtr& answer);
    // The season of the stored rankings ("ranking_data" "season", 0 when absent), or the
    // season of the last answer ("current_season") when that is later: a login or a score
    // answer already tells the running season before the ranking screen was ever opened, and
    // the season's ranking map and reward flags must not go by a season that has ended.
    int getCurrentSeason() const;
    // Period and previous season and period of the stored rankings, 0 when absent.
    int getCurrentPeriod() const { return getInt("ranking_data.period", 0); }
    int getPrevSeason() const { return getInt("ranking_data.prev_season", 0); }
    int getPrevPeriod() const { return getInt("ranking_data.prev_period", 0); }
    // When the stored current ranking was made (seconds since the epoch); -1 when absent.
    int getCurrentSeasonCreateDate() const { return getInt("ranking_data.create_date", -1); }
    // The player's points in the current season.
    int getRankingScore() const { return getInt("ranking_score", 0); }
    // The entries of the stored current (previous) ranking in their order, entries that are
    // not models skipped; empty when nothing was stored.
    std::vector<DataModelPtr> getCurrentSeasonRanking() const;
    std::vector<DataModelPtr> getPrevSeasonRanking() const;
    // Season rewards already received: clearing a ranking dungeon ("rank_c<season>"), passing
    // the points norm ("rank_p<season>"), being ranked in the previous period
    // ("rank_i<season>").
    bool isRankClearReward(int season) { return isRewardFlag(rankFlag("rank_c", season)); }
    bool isRankGetReward(int season) { return isRewardFlag(rankFlag("rank_p", season)); }
    bool isRankInReward(int season) { return isRewardFlag(rankFlag("rank_i", season)); }
    // Pay the gold and dia of "BalanceData.Reward.RADAR" (RADAR2, RADAR3) and set the flag;
    // nothing happens when the master data lacks that reward.
    void setRankClearReward(int season) { payRankReward("RADAR", rankFlag("rank_c", season)); }
    void setRankGetReward(int season) { payRankReward("RADAR2", rankFlag("rank_p", season)); }
    void setRankInReward(int season) { payRankReward("RADAR3", rankFlag("rank_i", season)); }

    // Auto-sell.
    bool isAutoSellEnable() const { return getInt("auto_sell_flag", 0) == 1; }
    void setAutoSellEnable(bool on) { setInt(on ? 1 : 0, "auto_sell_flag"); }
    void setAutoSellRarity(bool common, bool rare, bool epic);
    // The common, rare and epic flags in that order.
    std::vector<int> getAutoSellRarity() const;
    // The items sold automatically since the list was last cleared (not saved).
    void addAutoSellItem(const DataModelPtr& item);
    void clearAutoSellItem() { autoSold_.clear(); }
    const std::vector<DataModelPtr>& getAutoSellItems() const { return autoSold_; }

  private:
    void addClamped(int n, std::string_view key)
    {
        int64_t sum = static_cast<int64_t>(getInt(key, 0)) + n;
        setInt(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)), key);
    }
    GameDataPool() = default;

    DataModelPtr getOrCreateModel(std::string_view key);
    std::string partySlotValue(int slot) const;
    static std::string rankFlag(const char* prefix, int season);
    void payRankReward(const char* reward, const std::string& flag);
    std::vector<DataModelPtr> rankingEntries(const char* document, const char* season,
                                             const char* period) const;

    RuleHooks hooks_;
    std::vector<DataModelPtr> autoSold_;
};
