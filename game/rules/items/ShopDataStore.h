#pragma once
// The shop's prices, payments and the rules its screens apply: gacha draws, selling, inventory
// extension and the auto-sell switches. Static members only; prices come from the master data
// ("BalanceData.Shop.<key>": "cost", "cost_type" 0 gold / 1 dia / other free, and for gacha
// entries "min_level", "max_level"), the currencies and the bag from GameDataPool.
//
// Screens show the dialogs and play the sounds; these functions decide and change the state,
// and tell the screen which message key or sound belongs to the outcome.
#include "game/data/DataModel.h"

#include <string>
#include <utility>
#include <vector>

class ShopDataStore
{
  public:
    static constexpr int kCostGold = 0;
    static constexpr int kCostDia = 1;
    static constexpr int kInventoryStep = 10;

    // The entry record, or null.
    static DataModelPtr getShopInfo(const std::string& key);
    // The entry's "cost" read as a number and truncated; 0 when absent.
    static int getShopCost(const std::string& key);
    // Takes the entry's price in its currency. False (nothing taken) when the entry is absent
    // or the player cannot afford it; an entry of another cost type is free.
    static bool buyItem(const std::string& key);

    // ---- Gacha ----

    enum class GachaStatus
    {
        NoEntry,   // no such entry: nothing happens
        BagFull,   // "DL_ITEMMAX", nothing paid
        CannotPay, // "DL_COST", nothing paid
        NoItem,    // no catalogue entry matched the roll: the payment was given back
        Drawn,     // item made (in the bag, or sold at once when autoSold)
    };

    struct GachaResult
    {
        GachaStatus status = GachaStatus::NoEntry;
        DataModelPtr item;     // the drawn item (Drawn only)
        bool autoSold = false; // the item was sold at once and did not enter the bag
        int sellPrice = 0;     // gold paid for an auto-sold item
        std::string dialogKey; // message key of the refusal dialog, or empty
        std::string sound;     // "box2" for a legend, "box1" for any other drawn item
    };

    // One gacha draw of an entry ("ngacha_1" … "sgacha_5"): refuses a full bag before paying,
    // pays, rolls an item of the entry's levels (a dia entry from the upper half of the range,
    // with the dia rarity table), marks it to require the entry's minimum level, then stores
    // it or sells it automatically.
    static GachaResult buyGacha(const std::string& key);
    // The level range a gacha entry rolls in: {from, to}; a dia entry starts halfway.
    static std::pair<int, int> getGachaLevelRange(const DataModelPtr& entry);
    // " <LB_AUTO_SELL_DONE>  +<price>G " shown over an auto-sold draw.
    static std::string getAutoSellDoneText(int sellPrice);

    // ---- Selling ----

    // Sum of the sell prices.
    static int getTotalSellPrice(const std::vector<DataModelPtr>& items);
    // The counts by rarity (★ to ★★★★) and the total with thousands commas.
    static std::string createSellText(const std::vector<DataModelPtr>& items);
    // What bulk sale sells: every unworn, non-favourite common, rare or epic item, best first.
    static std::vector<DataModelPtr> getBulkSaleList();
    // What the item selection screen offers: every unworn, non-favourite item, best first.
    static std::vector<DataModelPtr> getSelectableSaleList();
    // Deletes the items (found in the bag by identity) from the bag and adds the total of those
    // deleted to the gold; returns that total. Items not in the bag are neither removed nor
    // paid for.
    static int sellItems(const std::vector<DataModelPtr>& items);

    // ---- Inventory extension ----

    enum class ExtendStatus
    {
        Limit,     // "DL_BOX_LIMIT": no more extensions
        CannotPay, // "DL_COST2"
        Extended,  // 10 more slots
    };

    // The question asked before extending: "DL_BOX_ADD" with "$COST$" replaced by the price
    // and the text of "DIA".
    static std::string getInventoryExtendText();
    // Buys "add_box" and adds 10 slots when more may still be bought.
    static ExtendStatus buyInventoryExtend();
    // Message key of a refusal, empty for success.
    static std::string getExtendDialogKey(ExtendStatus status);

    // ---- Auto-sell switches ----

    static void setAutoSellEnable(bool on);
    // Flips the flag of one rarity (0 common, 1 rare, 2 epic); others are ignored.
    static void switchAutoSellRarity(int rarity);
};
