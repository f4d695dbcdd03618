// The compiled-in name table and the catalogue-free test items built on it.
#include "ItemFixture.h"

#include "game/rules/items/ItemNameStore.h"

#include <map>
#include <set>

namespace {

using Names = ItemFixture;

// Scans the rows in table order and returns the index of the first exact match, or -1 for an
// unknown name. A name held by two groups gives its lower index, so neighbour checks need names
// that occur once.
int rowIndex(std::string_view name)
{
    for (int i = 0; i < ItemNameStore::getRowCount(); ++i) {
        if (ItemNameStore::getRow(i)->name == name) {
            return i;
        }
    }
    return -1;
}

} // namespace

TEST_F(Names, TableHoldsEveryTypeCategoryAndRarityAndNothingElse)
{
    // The total follows from the group sizes below: swords 5+5+7+7 = 24, rods 6+5+9+1 = 21, types
    // 1 and 2 give 2*2*4*3 = 48, and types 3 to 6 give 4*2*4*2 = 64, which makes 157.
    ASSERT_EQ(ItemNameStore::getRowCount(), 157);
    EXPECT_EQ(ItemNameStore::getRow(157), nullptr);
    EXPECT_EQ(ItemNameStore::getRow(-1), nullptr);
    std::map<std::tuple<int, int, int>, int> counts;
    for (int i = 0; i < ItemNameStore::getRowCount(); ++i) {
        const ItemNameStore::NameRow* row = ItemNameStore::getRow(i);
        // Each type owns two neighbouring categories: type 0 has 0 and 1, type 6 has 12 and 13.
        ASSERT_TRUE(row->category == 2 * row->type || row->category == 2 * row->type + 1)
            << row->name;
        ASSERT_EQ(row->sub + row->ex1 + row->ex2 + row->ex3, 0) << row->name;
        ++counts[{row->type, row->category, row->rarity}];
    }
    // A key exists only once a row has been counted under it, so 56 keys mean that no combination
    // is empty.
    EXPECT_EQ(counts.size(), 7u * 2u * 4u);
    // The sword and rod groups are larger; every other group has 3 (types 1, 2) or 2 names.
    const std::map<std::tuple<int, int, int>, int> special = {
        {{0, 0, 0}, 5}, {{0, 0, 1}, 5}, {{0, 0, 2}, 7}, {{0, 0, 3}, 7},
        {{0, 1, 0}, 6}, {{0, 1, 1}, 5}, {{0, 1, 2}, 9}, {{0, 1, 3}, 1}};
    for (const auto& [key, count] : counts) {
        auto found = special.find(key);
        int type = std::get<0>(key);
        // The special map is asked first because type 0 would also pass the test for 3 names.
        int expected = found != special.end() ? found->second : (type <= 2 ? 3 : 2);
        EXPECT_EQ(count, expected) << type << "," << std::get<1>(key) << "," << std::get<2>(key);
    }
}

TEST_F(Names, TableOrderRunsGroupByGroupWithTheLegendRodAmongTheEpicRods)
{
    // The indexes are the group borders: 24 swords fill rows 0 to 23, 21 rods fill rows 24 to 44,
    // and the next type starts at row 45.
    EXPECT_EQ(ItemNameStore::getRow(0)->name, "銅の剣");
    EXPECT_EQ(ItemNameStore::getRow(23)->name, "正宗");
    EXPECT_EQ(ItemNameStore::getRow(24)->name, "木の杖");
    int crystal = rowIndex("クリスタルロッド");
    EXPECT_EQ(crystal, rowIndex("ワンダーロッド") + 1);
    EXPECT_EQ(crystal + 1, rowIndex("ドラゴンの杖"));
    EXPECT_EQ(ItemNameStore::getRow(44)->name, "ホーリーロッド");
    EXPECT_EQ(ItemNameStore::getRow(45)->name, "革の鎧");
    EXPECT_EQ(ItemNameStore::getRow(156)->name, "天使の指輪");
    // Names shared by two groups appear in both.
    int armour = 0;
    // Counts with its own loop, since rowIndex would stop at the first of the two rows.
    for (int i = 0; i < ItemNameStore::getRowCount(); ++i) {
        armour += ItemNameStore::getRow(i)->name == "鋼鉄の鎧" ? 1 : 0;
    }
    EXPECT_EQ(armour, 2);
}

TEST_F(Names, NameLookupDrawsAmongTheMatchingRows)
{
    // Both names must turn up, and no other. If the two are equally likely, missing one in 300
    // draws is practically impossible.
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        DataModelPtr data = ItemNameStore::generateNameData(3, 7, 3);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->getInt("sub"), 0);
        EXPECT_TRUE(data->has("ex3"));
        seen.insert(data->getString("name"));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"世界樹の靴", "龍革の靴"}));
    // Category 2 belongs to type 1, and rarity 4 is past the last one, so neither query matches a
    // row and both give null.
    EXPECT_EQ(ItemNameStore::generateNameData(0, 2, 0), nullptr);
    EXPECT_EQ(ItemNameStore::generateNameData(0, 0, 4), nullptr);
}

TEST_F(Names, CategoryAndNamingOfTestItems)
{
    DataModelPtr mage = makeItem(R"({"class": "mage"})");
    DataModelPtr knight = makeItem(R"({"class": "knight"})");
    struct Case
    {
        int type;
        const DataModelPtr* hero;
        int category;
    };
    // A mage gets 2 * type + 1 and a knight 2 * type, so type 6 gives 13 and type 3 gives 6. Types
    // outside 0 to 6 give 0 whatever the class.
    const Case cases[] = {{0, &mage, 1},   {0, &knight, 0}, {6, &mage, 13},
                          {3, &knight, 6}, {7, &mage, 0},   {-1, &knight, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemDataStore::judgeCategory(c.type, *c.hero), c.category) << c.type;
    }
    // Without a hero the even category is used: 2 * 2 = 4.
    EXPECT_EQ(ItemDataStore::judgeCategory(2, nullptr), 4);

    DataModelPtr rod = makeItem(R"({"type": 0, "category": 1, "rarity": 3})");
    // The legend rod group holds a single row, so the drawn name is certain.
    EXPECT_EQ(ItemDataStore::createWithBaseData(rod)->getString("name"), "クリスタルロッド");
    struct Fallback
    {
        const char* json;
        const char* name;
    };
    // When no row matches, the name is put together from a rarity part and a type part. An unknown
    // rarity or type drops its part: rarity 5 leaves only the noun, type 9 only the prefix, and
    // both together leave an empty name.
    const Fallback fallbacks[] = {
        {R"({"type": 0, "category": 0, "rarity": 5})", "剣"},
        {R"({"type": 6, "category": 0, "rarity": 2})", "勇者のリング"},
        {R"({"type": 9, "category": 0, "rarity": 0})", "銅の"},
        {R"({"type": 9, "category": 0, "rarity": 9})", ""},
    };
    for (const Fallback& f : fallbacks) {
        EXPECT_EQ(ItemDataStore::createWithBaseData(makeItem(f.json))->getString("name"), f.name)
            << f.json;
    }
}

TEST_F(Names, TestItemsFollowTheirTypeAndRarityRules)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr hero = makeItem(R"({"uid": 1, "class": "mage", "level": 30})");
    pool.addHero(hero);
    // testCreate is given only a rarity, so the hero has to be current beforehand; the odd
    // categories expected below are the mage's.
    pool.setCurrentHero(1);
    // Both tables are indexed by item type and list the effect numbers that may appear there.
    const std::set<int> extrasByType[] = {{8, 7},         {11},     {11, 12},          {11, 12},
                                          {8, 7, 11, 12}, {11, 12}, {8, 7, 11, 12, 13}};
    const std::set<int> subsByType[] = {{0, 5, 6}, {0}, {0}, {0}, {0}, {0}, {0, 1, 2, 3, 4}};
    bool sawEmptySub = false;
    for (int i = 0; i < 400; ++i) {
        int rarity = i % 4;
        DataModelPtr item = ItemDataStore::testCreate(rarity);
        int type = item->getInt("type");
        int category = item->getInt("category");
        ASSERT_EQ(item->getInt("rarity"), rarity);
        ASSERT_EQ(category, 2 * type + 1);
        ASSERT_FALSE(item->getString("name").empty());
        ASSERT_EQ(subsByType[type].count(item->getInt("subEffect")), 1u);
        if (item->getInt("subEffect") == 0) {
            ASSERT_DOUBLE_EQ(item->getDouble("subValue"), 0.0);
            sawEmptySub = true;
        }
        std::set<int> allowed = extrasByType[type];
        // Effect 17 is allowed only in categories 1 and 13, so it is added to this item's own copy
        // of the set.
        if (category == 1 || category == 13) {
            allowed.insert(17);
        }
        int count = ItemDataStore::getExtraCount(item);
        // Rarities 0 and 1 carry at most one extra, rarity 2 two and rarity 3 three.
        ASSERT_LE(count, rarity <= 1 ? 1 : rarity);
        std::set<int> placed;
        for (int slot = 1; slot <= count; ++slot) {
            int effect = item->getInt("extra" + std::to_string(slot) + "Effect");
            ASSERT_EQ(allowed.count(effect), 1u) << effect << " on type " << type;
            // The insert fails on a repeated number, so no effect may fill two slots of one item.
            ASSERT_TRUE(placed.insert(effect).second);
        }
        // Each extra adds 2 points: a main value of 50 with 3 extras scores 56.
        ASSERT_EQ(item->getInt("score"), item->getInt("mainValue") + 2 * count);
    }
    EXPECT_TRUE(sawEmptySub);
    EXPECT_EQ(pool.getItemCount(), 0);
}

TEST_F(Names, TestDropIsNotPutInTheBag)
{
    int made = 0;
    for (int i = 0; i < 50; ++i) {
        // The large second argument makes each of the 50 tries succeed. With DROP_ITEM_RATE at 0
        // the same argument yields nothing.
        made += ItemDataStore::checkItemDropTest(nullptr, 100000.0f) ? 1 : 0;
    }
    EXPECT_EQ(made, 50);
    EXPECT_EQ(GameDataPool::getInstance().getItemCount(), 0);
    setBalance("DROP_ITEM_RATE", 0);
    load();
    EXPECT_EQ(ItemDataStore::checkItemDropTest(nullptr, 100000.0f), nullptr);
}
