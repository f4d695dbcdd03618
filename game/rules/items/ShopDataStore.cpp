/*
 * Runs the shop's transactions: looks up a price entry in the master data, moves gold, dia and
 * items through the pool held by GameContext, and returns a status, a message key or a text for
 * the screen. Nothing is kept here between calls. Gacha draws and inventory extension both pay
 * through buyItem, after their own capacity check, so a refusal on capacity costs nothing. Selling
 * works the other way round: items leave the bag first, and only what was removed is priced and
 * paid. Item creation, prices and sale lists come from ItemDataStore.
 */
#include "game/rules/items/ShopDataStore.h"
#include "game/rules/RuleMath.h"

#include "engine/base/Random.h"
#include "game/data/BaseUtility.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <array>
#include <unordered_map>
#include <cstdio>

namespace {

std::string entryPath(const std::string& key)
{
    return "BalanceData.Shop." + key;
}

// Gives back what buyItem took for an entry.
void refund(const DataModelPtr& entry)
{
    // These cases must mirror the ones in buyItem: a currency charged there but not handled here
    // would be lost when a draw finds no item. An entry of another cost type took nothing, so
    // nothing is returned.
    GameDataPool& pool = GameContext::getInstance().getPool();
    int cost = entry->getInt("cost");
    switch (entry->getInt("cost_type")) {
    case ShopDataStore::kCostGold:
        pool.addGold(cost);
        break;
    case ShopDataStore::kCostDia:
        pool.addDia(cost);
        break;
    default:
        break;
    }
}

} // namespace

DataModelPtr ShopDataStore::getShopInfo(const std::string& key)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData(entryPath(key)) : nullptr;
}

int ShopDataStore::getShopCost(const std::string& key)
{
    return static_cast<int>(GameContext::getInstance().getStValue(entryPath(key) + ".cost"));
}

bool ShopDataStore::buyItem(const std::string& key)
{
    DataModelPtr entry = getShopInfo(key);
    if (!entry) {
        return false;
    }
    GameDataPool& pool = GameContext::getInstance().getPool();
    int cost = entry->getInt("cost");
    switch (entry->getInt("cost_type")) {
    case kCostGold:
        // The balance is compared before anything is taken, and an exact match is enough: 100 gold
        // pays a cost of 100 and leaves 0.
        if (pool.getGold() < cost) {
            return false;
        }
        pool.addGold(-cost);
        break;
    case kCostDia:
        if (pool.getDia() < cost) {
            return false;
        }
        pool.addDia(-cost);
        break;
    default:
        break;
    }
    return true;
}

std::pair<int, int> ShopDataStore::getGachaLevelRange(const DataModelPtr& entry)
{
    if (!entry) {
        return {0, 0};
    }
    int low = entry->getInt("min_level");
    int high = entry->getInt("max_level");
    // With levels 10 to 21, a gold entry rolls from 10, while a dia entry rolls from 10 + 11 / 2 =
    // 15, as the integer division drops the half. Both end at 21.
    int from = entry->getInt("cost_type") == kCostDia ? low + (high - low) / 2 : low;
    return {from, high};
}

ShopDataStore::GachaResult ShopDataStore::buyGacha(const std::string& key)
{
    GachaResult result;
    DataModelPtr entry = getShopInfo(key);
    if (!entry) {
        return result;
    }
    GameDataPool& pool = GameContext::getInstance().getPool();
    // Checked before the roll, so a stopped bag refuses even a draw that would have been sold
    // automatically.
    if (pool.isDropStop()) {
        result.status = GachaStatus::BagFull;
        result.dialogKey = "DL_ITEMMAX";
        return result;
    }
    if (!buyItem(key)) {
        result.status = GachaStatus::CannotPay;
        result.dialogKey = "DL_COST";
        return result;
    }
    auto [from, to] = getGachaLevelRange(entry);
    int level = Random::getInstance().nextInt(from, to);
    int table = entry->getInt("cost_type") == kCostDia ? 1 : 0;
    DataModelPtr item = ItemDataStore::itemCreate(level, -1, -1, 0, table);
    if (!item) {
        // The catalogue holds nothing for the roll: the player must not pay for nothing.
        refund(entry);
        result.status = GachaStatus::NoItem;
        return result;
    }
    // Overwrites the requirement with the entry's minimum whatever level was rolled: an entry for
    // 10 to 20 that rolls 17 still gives an item requiring 10. It is set before the branch, so
    // sold and stored items both carry it.
    item->setInt(entry->getInt("min_level"), "require_level");
    // An auto-sold item skips the bag but is still returned in the result, so the screen can show
    // what was drawn.
    if (ItemDataStore::isAutoSell(item)) {
        item->setInt(1, "is_auto_sell");
        result.autoSold = true;
        result.sellPrice = ItemDataStore::getSellPrice(item);
        pool.addGold(result.sellPrice);
    } else {
        item->setInt(1, "is_new");
        pool.addItem(item);
    }
    result.status = GachaStatus::Drawn;
    result.item = item;
    result.sound = item->getInt("rarity") == ItemDataStore::kRarityLegend ? "box2" : "box1";
    return result;
}

std::string ShopDataStore::getAutoSellDoneText(int sellPrice)
{
    std::string label = GameContext::getInstance().getLanguage("LB_AUTO_SELL_DONE");
    return " " + label + "  +" + std::to_string(sellPrice) + "G ";
}

int ShopDataStore::getTotalSellPrice(const std::vector<DataModelPtr>& items)
{
    int total = 0; // clamped: a sale past the 32-bit range pays the most gold there is
    for (const DataModelPtr& item : items) {
        total = RuleMath::add(total, ItemDataStore::getSellPrice(item));
    }
    return total;
}

std::string ShopDataStore::createSellText(const std::vector<DataModelPtr>& items)
{
    std::array<int, 4> counts = {0, 0, 0, 0};
    for (const DataModelPtr& item : items) {
        // A null item reads as -1 and is left out of the counts, as is a rarity outside 0 to 3,
        // which would otherwise index past the array.
        int rarity = item ? item->getInt("rarity") : -1;
        if (rarity >= 0 && rarity < static_cast<int>(counts.size())) {
            ++counts[static_cast<size_t>(rarity)];
        }
    }
    // One line per rarity: its stars, a gap and the count in full-width digits, which stand
    // as tall as the stars (the pixel font's half-width digits are half their height).
    std::string text;
    // A rarity with no items still gets its line, showing zero. The inner loop runs up to and
    // including the rarity, so rarity 0 has one star and rarity 3 has four.
    for (size_t rarity = 0; rarity < counts.size(); ++rarity) {
        for (size_t star = 0; star <= rarity; ++star) {
            text += "★";
        }
        text += " " + BaseUtility::getFullWidthString(counts[rarity]) + "\n";
    }
    GameContext& context = GameContext::getInstance();
    return text + "\n" + context.getLanguage("LB_SALEPRICE") + " " +
           BaseUtility::getCommaString(getTotalSellPrice(items)) + context.getLanguage("GOLD");
}

std::vector<DataModelPtr> ShopDataStore::getBulkSaleList()
{
    // The rarities stop at 2, so four-star items are offered only by getSelectableSaleList.
    return ItemDataStore::getEmptyEquipItem(ItemDataStore::kAnyType, {}, true, {0, 1, 2});
}

std::vector<DataModelPtr> ShopDataStore::getSelectableSaleList()
{
    return ItemDataStore::getEmptyEquipItem(ItemDataStore::kAnyType, {}, true, {0, 1, 2, 3});
}

int ShopDataStore::sellItems(const std::vector<DataModelPtr>& items)
{
    // Items are found in the bag by identity, not by their "uid" field: an edited save may
    // hold an item without one, or one whose field names another item. Only what really
    // leaves the bag is paid for, so no item is sold twice and none is lost for another.
    GameDataPool& pool = GameContext::getInstance().getPool();
    DataModelPtr bag = pool.getData(GameDataPool::currentItemListName());
    if (!bag) {
        return 0;
    }
    // Maps each record's address to its key in the bag. It is filled before the first removal, so
    // the bag is not changed while it is being walked.
    std::unordered_map<const DataModel*, std::string> keys;
    bag->forEach([&keys](const std::string& key, const DataValuePtr& value) {
        if (const DataModelPtr& item = value->modelValue()) {
            keys.emplace(item.get(), key);
        }
    });
    std::vector<DataModelPtr> sold;
    for (const DataModelPtr& item : items) {
        auto found = item ? keys.find(item.get()) : keys.end();
        if (found != keys.end()) {
            bag->remove(found->second);
            // Forgetting the address makes a repeated item miss on its second turn: a list naming
            // the same record twice removes it and pays for it once.
            keys.erase(found);
            sold.push_back(item);
        }
    }
    // Priced from the removed items, which the sold list keeps alive after they leave the bag.
    int total = getTotalSellPrice(sold);
    pool.addGold(total);
    return total;
}

std::string ShopDataStore::getInventoryExtendText()
{
    GameContext& context = GameContext::getInstance();
    DataModelPtr entry = getShopInfo("add_box");
    std::string cost =
        std::to_string(entry ? entry->getInt("cost") : 0) + context.getLanguage("DIA");
    return BaseUtility::replace(context.getLanguage("DL_BOX_ADD"), "$COST$", cost);
}

ShopDataStore::ExtendStatus ShopDataStore::buyInventoryExtend()
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    if (!pool.canInventoryExtend()) {
        return ExtendStatus::Limit;
    }
    // A missing "add_box" entry also makes buyItem return false, so it is reported as CannotPay
    // too.
    if (!buyItem("add_box")) {
        return ExtendStatus::CannotPay;
    }
    pool.addInventory(kInventoryStep);
    return ExtendStatus::Extended;
}

std::string ShopDataStore::getExtendDialogKey(ExtendStatus status)
{
    switch (status) {
    case ExtendStatus::Limit:
        return "DL_BOX_LIMIT";
    case ExtendStatus::CannotPay:
        return "DL_COST2";
    default:
        return {};
    }
}

void ShopDataStore::setAutoSellEnable(bool on)
{
    GameContext::getInstance().getPool().setAutoSellEnable(on);
}

void ShopDataStore::switchAutoSellRarity(int rarity)
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    std::vector<int> flags = pool.getAutoSellRarity();
    if (rarity < 0 || rarity >= static_cast<int>(flags.size())) {
        return;
    }
    // A flag other than 1 counts as off and becomes 1.
    flags[static_cast<size_t>(rarity)] = flags[static_cast<size_t>(rarity)] == 1 ? 0 : 1;
    // The pool takes the three flags together, so the two untouched ones are passed back as read:
    // {1, 0, 0} switched at rarity 1 is stored as on, on, off.
    pool.setAutoSellRarity(flags[0] == 1, flags[1] == 1, flags[2] == 1);
}
