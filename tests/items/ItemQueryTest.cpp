// What one item answers: stats, special rules, texts, icons, marks and the free bag lists.
#include "ItemFixture.h"

namespace {

using Queries = ItemFixture;

// Puts an item with just the fields the bag queries read into the pool's bag and returns it for
// further changes. The category is not derived from the type: unless it is passed in, it is 0 even
// for type 2, which matters to the category filter.
DataModelPtr bagItem(const std::string& uid, int type, int rarity, int score, int category = 0)
{
    DataModelPtr item = DataModel::create();
    item->setString(uid, "uid");
    item->setInt(type, "type");
    item->setInt(rarity, "rarity");
    item->setInt(score, "score");
    item->setInt(category, "category");
    GameDataPool::getInstance().addItem(item);
    return item;
}

// Keeps the order of the input, so comparing the result with a literal list checks the sorting as
// well as the selection.
std::vector<std::string> uids(const std::vector<DataModelPtr>& items)
{
    std::vector<std::string> list;
    for (const DataModelPtr& item : items) {
        list.push_back(item->getString("uid"));
    }
    return list;
}

} // namespace

TEST_F(Queries, StatsCountTheMainEffectAndOnlyTheFirstSubEffect)
{
    DataModelPtr weapon = makeItem(R"({"mainEffect": 1, "mainValue": 120, "subEffect": 1,
        "subValue": 7.6, "subEffect2": 1, "subValue2": 30})");
    // 120 + 7.6 = 127.6 is cut to 127. Counting the second sub-effect's 30 as well would give 157.
    EXPECT_EQ(ItemDataStore::getAttack(weapon), 127);
    EXPECT_EQ(ItemDataStore::getArmor(weapon), 0);
    EXPECT_EQ(ItemDataStore::getHP(weapon), 0);

    struct Case
    {
        const char* json;
        int attack, armor, speed, hp;
    };
    // Effects 1 to 4 feed attack, armour, speed and HP, whether they stand as main or first
    // sub-effect. The sum is cut toward zero: 6 + 0.5 gives 6, and -2.5 gives -2 rather than -3.
    // An item without effects answers 0 everywhere.
    const Case cases[] = {
        {R"({"mainEffect": 2, "mainValue": 40, "subEffect": 4, "subValue": 9.9})", 0, 40, 0, 9},
        {R"({"mainEffect": 3, "mainValue": 6, "subEffect": 3, "subValue": 0.5})", 0, 0, 6, 0},
        {R"({"mainEffect": 4, "mainValue": 80, "subEffect": 2, "subValue": 3.2})", 0, 3, 0, 80},
        {R"({"subEffect": 1, "subValue": -2.5})", -2, 0, 0, 0},
        {R"({})", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DataModelPtr item = makeItem(c.json);
        EXPECT_EQ(ItemDataStore::getAttack(item), c.attack) << c.json;
        EXPECT_EQ(ItemDataStore::getArmor(item), c.armor) << c.json;
        EXPECT_EQ(ItemDataStore::getSpeed(item), c.speed) << c.json;
        EXPECT_EQ(ItemDataStore::getHP(item), c.hp) << c.json;
    }
    // A missing item counts as one without stats.
    EXPECT_EQ(ItemDataStore::getAttack(nullptr), 0);
}

// The paired query answers exactly what two single queries would, bit for bit (the skill
// strength rule relies on it), including effects found in both the extras and the sub effect.
TEST_F(Queries, PairedEffectSumsEqualTheSingleSums)
{
    // The values are picked to make rounding visible. From 16777216 upward neighbouring floats are
    // 2 apart, so adding 1 can vanish, and 1e-7 is tiny beside 0.1 and 0.2. The third item has
    // neither effect, the last one no fields at all.
    const char* items[] = {
        R"({"subEffect": 19, "subValue": 0.1, "extra1Effect": 19, "extra1Value": 0.2,
            "extra2Effect": 44, "extra2Value": 0.7, "extra3Effect": 19, "extra3Value": 1e-7})",
        R"({"subEffect": 44, "subValue": 3.3, "extra1Effect": 44, "extra1Value": 16777216,
            "extra3Effect": 44, "extra3Value": 1})",
        R"({"extra1Effect": 7, "extra1Value": 5, "subEffect": 2, "subValue": 4})",
        R"({})",
    };
    for (const char* json : items) {
        DataModelPtr item = makeItem(json);
        std::pair<float, float> pair = ItemDataStore::getItemEffectValuePair(item, 19, 44);
        // Plain equality is intended here: EXPECT_FLOAT_EQ would let the two results differ by a
        // few units in the last place.
        EXPECT_EQ(pair.first, ItemDataStore::getItemEffectValue(item, 19)) << json;
        EXPECT_EQ(pair.second, ItemDataStore::getItemEffectValue(item, 44)) << json;
    }
    std::pair<float, float> none = ItemDataStore::getItemEffectValuePair(nullptr, 19, 44);
    EXPECT_EQ(none.first, 0.0f);
    EXPECT_EQ(none.second, 0.0f);
}

TEST_F(Queries, CriticalsReadTheFirstSubEffectOnly)
{
    // The rate stays 12.5 although an extra carries the same effect with 99, and the damage stays
    // 0 although the second sub-effect holds 40 under effect 6.
    DataModelPtr rate = makeItem(R"({"subEffect": 5, "subValue": 12.5, "extra1Effect": 5,
        "extra1Value": 99, "subEffect2": 6, "subValue2": 40})");
    EXPECT_FLOAT_EQ(ItemDataStore::getCriticalRate(rate), 12.5f);
    EXPECT_FLOAT_EQ(ItemDataStore::getCriticalDamage(rate), 0.0f);
    DataModelPtr damage = makeItem(R"({"subEffect": 6, "subValue": 44})");
    EXPECT_FLOAT_EQ(ItemDataStore::getCriticalDamage(damage), 44.0f);
}

TEST_F(Queries, ExtraSumsAndSpecialRules)
{
    DataModelPtr item = makeItem(R"({"mainEffect": 7, "mainValue": 50, "subEffect": 11,
        "subValue": 2.5, "subEffect2": 11, "subValue2": 100,
        "extra1Effect": 11, "extra1Value": 3.5, "extra2Effect": 17, "extra2Value": 1.5,
        "extra3Effect": 17, "extra3Value": 1.5})");
    // getDropFind takes just the extra's 3.5 and leaves out the first sub-effect's 2.5, while
    // getItemEffectValue for the same effect adds both to 6.
    EXPECT_FLOAT_EQ(ItemDataStore::getDropFind(item), 3.5f);
    EXPECT_FLOAT_EQ(ItemDataStore::getDrainRate(item), 0.0f);
    // The main effect and the second sub-effect never count; the first sub-effect does.
    EXPECT_FLOAT_EQ(ItemDataStore::getItemEffectValue(item, 11), 6.0f);
    EXPECT_FLOAT_EQ(ItemDataStore::getItemEffectValue(item, 7), 0.0f);
    // Truncated after each addition: 1.5 then 2.5, not 3.
    EXPECT_EQ(ItemDataStore::getGolemLevelPlus(item), 2);
    // Effect 17 counts as enabled because it sits in the extras; effect 7 is only the main effect
    // and does not.
    EXPECT_TRUE(ItemDataStore::isItemEffectEnable(item, 17));
    EXPECT_FALSE(ItemDataStore::isItemEffectEnable(item, 7));
    EXPECT_EQ(ItemDataStore::getFirstAttackBonus(item), 0);

    DataModelPtr fighter = makeItem(R"({"extra1Effect": 8, "extra1Value": 1.9,
        "extra2Effect": 8, "extra2Value": 1.2, "extra3Effect": 18, "extra3Value": 0,
        "subEffect": 12, "subValue": 4})");
    // The fractions are lost on the way, not at the end: cutting the plain sum 1.9 + 1.2 = 3.1
    // would give 3.
    EXPECT_EQ(ItemDataStore::getNormalAttackCount(fighter), 2);
    // Having effect 18 is enough for the bonus of 100; its value here is 0.
    EXPECT_EQ(ItemDataStore::getFirstAttackBonus(fighter), 100);
    // As with getDropFind, the first sub-effect's 4 is left out.
    EXPECT_FLOAT_EQ(ItemDataStore::getExpFind(fighter), 0.0f);

    DataModelPtr booster = makeItem(R"({"extra1Effect": 14, "extra1Value": 5,
        "extra2Effect": 15, "extra2Value": 7, "extra3Effect": 14, "extra3Value": 1})");
    // The skill's type selects the effect: type 9 sums effect 14 to 5 + 1 = 6, and type 7 reads
    // effect 15. A type without a matching effect, or no skill, gets 0.
    EXPECT_FLOAT_EQ(ItemDataStore::getSkillUpValue(booster, makeItem(R"({"type": 9})")), 6.0f);
    EXPECT_FLOAT_EQ(ItemDataStore::getSkillUpValue(booster, makeItem(R"({"type": 7})")), 7.0f);
    EXPECT_FLOAT_EQ(ItemDataStore::getSkillUpValue(booster, makeItem(R"({"type": 2})")), 0.0f);
    EXPECT_FLOAT_EQ(ItemDataStore::getSkillUpValue(booster, nullptr), 0.0f);

    // The ids lie on both sides of each border, so 65 and 89 are shown to belong to the range.
    for (int id : {64, 65, 77, 89, 90}) {
        EXPECT_EQ(ItemDataStore::isSkillBoost(id), id >= 65 && id <= 89) << id;
    }
}

TEST_F(Queries, RequiredLevelAndExtraCount)
{
    struct Case
    {
        const char* json;
        int required;
        int extras;
    };
    // Effect 43 lowers the level by its summed value, and the remainder is cut: 10 - 4.5 = 5.5
    // gives 5. With 4.5 + 7.2 = 11.7 the result would be negative and is raised to the minimum of
    // 1, as is a stored 0. The extra count ends at the first effect that is 0, negative or absent,
    // so 12, 0, 7 counts 1 and -1, 2 counts 0.
    const Case cases[] = {
        {R"({"require_level": 10, "extra1Effect": 43, "extra1Value": 4.5,
             "extra2Effect": 43, "extra2Value": 7.2})",
         1, 2},
        {R"({"require_level": 10, "extra1Effect": 43, "extra1Value": 4.5})", 5, 1},
        {R"({"require_level": 30, "extra1Effect": 12, "extra2Effect": 0, "extra3Effect": 7})", 30,
         1},
        {R"({"require_level": 0})", 1, 0},
        {R"({"require_level": 8, "extra1Effect": 1, "extra2Effect": 2, "extra3Effect": 3})", 8, 3},
        {R"({"require_level": 8, "extra1Effect": -1, "extra2Effect": 2})", 8, 0},
    };
    for (const Case& c : cases) {
        DataModelPtr item = makeItem(c.json);
        EXPECT_EQ(ItemDataStore::getRequiredLevel(item), c.required) << c.json;
        EXPECT_EQ(ItemDataStore::getExtraCount(item), c.extras) << c.json;
    }
}

TEST_F(Queries, ExtraTiersStopAtTheFirstEmptyOrUnknownEffect)
{
    EXPECT_EQ(ItemDataStore::getExtraTierList(
                  makeItem(R"({"extra1Effect": 12, "extra2Effect": 7, "extra3Effect": 0})")),
              (std::vector<int>{4, 3}));
    // Effect 55 has no definition and ends the list, so the known effect 7 behind it is not
    // reached.
    EXPECT_EQ(ItemDataStore::getExtraTierList(
                  makeItem(R"({"extra1Effect": 12, "extra2Effect": 55, "extra3Effect": 7})")),
              (std::vector<int>{4}));
    EXPECT_TRUE(ItemDataStore::getExtraTierList(makeItem("{}")).empty());
}

TEST_F(Queries, ChaseAttacksAreCopiesRepeatedByTheirCount)
{
    DataModelPtr item = makeItem(R"({"extra1Effect": 30, "extra1Value": 0,
        "extra2Effect": 9, "extra2Value": 40, "extra3Effect": 34, "extra3Value": 5})");
    std::vector<DataModelPtr> chases = ItemDataStore::getChaseAttack(item);
    ASSERT_EQ(chases.size(), 2u); // add_fire twice; add_spread has count 0; add_holy is unknown
    EXPECT_EQ(chases[0]->getString("id"), "add_fire");
    // An extra value of 0 leaves the skill's own 50 in place, while the 80 of the second item
    // below shows up as the chase value.
    EXPECT_DOUBLE_EQ(chases[0]->getDouble("value"), 50.0);
    // Repeats are the same object, so changing one entry of the list changes its twin too.
    EXPECT_EQ(chases[0], chases[1]);

    DataModelPtr strong = makeItem(R"({"extra1Effect": 30, "extra1Value": 80})");
    std::vector<DataModelPtr> copies = ItemDataStore::getChaseAttack(strong);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_DOUBLE_EQ(copies[0]->getDouble("value"), 80.0);
    // The master data's skill is left as it was.
    EXPECT_DOUBLE_EQ(master_->getDouble("SkillData.basic.b1.value"), 50.0);
}

TEST_F(Queries, SummonExtrasCallTheirMinionsAtTheValuesLevel)
{
    DataModelPtr item = makeItem(R"({"extra1Effect": 49, "extra1Value": 12.7,
        "extra2Effect": 50, "extra2Value": 5, "extra3Effect": 51, "extra3Value": 5})");
    std::vector<DataModelPtr> minions = ItemDataStore::getExtraSamonMinion(item);
    ASSERT_EQ(minions.size(), 1u); // 50 has no definition, 51 names no known enemy
    // The extra's value is cut to a whole level, 12.7 to 12, and the enemy is marked as a minion.
    EXPECT_EQ(minions[0]->getInt("level"), 12);
    EXPECT_EQ(minions[0]->getInt("is_minion"), 1);
    EXPECT_TRUE(ItemDataStore::getExtraSamonMinion(makeItem(R"({"extra1Effect": 12})")).empty());
}

TEST_F(Queries, WeaponSpeedAndEffectDefinitions)
{
    EXPECT_FLOAT_EQ(ItemDataStore::getWeaponSpeed(1), 1.25f);
    EXPECT_FLOAT_EQ(ItemDataStore::getWeaponSpeed(0), 1.0f);
    // An unknown number answers the neutral speed 1.0 instead of 0.
    EXPECT_FLOAT_EQ(ItemDataStore::getWeaponSpeed(42), 1.0f);
    // Has to stop the test on failure, because the next line dereferences the definition.
    ASSERT_TRUE(ItemDataStore::getItemEffect(12));
    EXPECT_EQ(ItemDataStore::getItemEffect(12)->getInt("tier"), 4);
    EXPECT_EQ(ItemDataStore::getItemEffect(55), nullptr);
}

TEST_F(Queries, ValueTextsFillTheirPlaceholders)
{
    // The three placeholders show the value as a whole number, with one decimal and as a whole
    // number again. Effect 0 gives no text, and an effect without a wording gives a visible
    // fallback that names the missing key.
    EXPECT_EQ(ItemDataStore::getValueString(12.46f, 20), "[12|12.5|12]");
    EXPECT_EQ(ItemDataStore::getValueString(12.46f, 0), "");
    EXPECT_EQ(ItemDataStore::getValueString(3.0f, 55), "en:IE_55 None");
    // Effect 70 also fills in the name of the skill it strengthens and the wording of the effect.
    EXPECT_EQ(ItemDataStore::getValueString(20.0f, 70), "Fireball power +20%");
    // A wording number of 0 leaves the skill and wording marks as they are.
    EXPECT_EQ(ItemDataStore::getValueString(20.0f, 71), "$SK$ $EF$ +20%");

    DataModelPtr item = makeItem(R"({"mainEffect": 1, "mainValue": 57, "subEffect": 20,
        "subValue": 2.25, "extra2Effect": 20, "extra2Value": 9.96})");
    EXPECT_EQ(ItemDataStore::getMainEffectString(item), "ATK +57");
    // 2.25 is exact in binary and lies halfway, so the usual round-half-to-even formatting prints
    // 2.2.
    EXPECT_EQ(ItemDataStore::getSubEffectString(item), "[2|2.2|2]");
    EXPECT_EQ(ItemDataStore::getExtra1EffectString(item), "");
    // The whole number is rounded, not cut: 9.96 becomes 10. The text appears although the first
    // extra is empty, unlike getExtraCount, which would stop there.
    EXPECT_EQ(ItemDataStore::getExtra2EffectString(item), "[10|10.0|10]");
    EXPECT_EQ(ItemDataStore::getExtra3EffectString(item), "");

    // The language is looked up at each call, so the same item answers in the new language without
    // being rebuilt.
    GameDataPool::getInstance().setInt(GameContext::kLanguageJapanese, "language");
    EXPECT_EQ(ItemDataStore::getMainEffectString(item), "攻撃力+57");
    EXPECT_EQ(ItemDataStore::getCategoryName(makeItem(R"({"category": 1})")), "");
    GameDataPool::getInstance().setInt(GameContext::kLanguageEnglish, "language");
    EXPECT_EQ(ItemDataStore::getCategoryName(makeItem(R"({"category": 1})")), "Rod");
}

TEST_F(Queries, IconPathPrefersTheImageThenTheEmptySlotPicture)
{
    struct Case
    {
        const char* json;
        const char* path;
    };
    // An image wins even on an empty slot. Without one, is_empty selects the picture of the slot's
    // type, and an unknown type falls back to the sword. The type alone is not enough: type 3
    // without is_empty also shows the sword.
    const Case cases[] = {
        {R"({})", "res/icon/Swo-001.png"},
        {R"({"image": "Axe-004.png", "type": 0})", "res/icon/Axe-004.png"},
        {R"({"is_empty": 1, "type": 2})", "res/icon/Hed-001.png"},
        {R"({"is_empty": 1, "type": 6})", "res/icon/Ace-001.png"},
        {R"({"is_empty": 1, "type": 9})", "res/icon/Swo-001.png"},
        {R"({"is_empty": 1, "type": 3, "image": "x.png"})", "res/icon/x.png"},
        {R"({"type": 3})", "res/icon/Swo-001.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemDataStore::getIconFilePath(makeItem(c.json)), c.path) << c.json;
    }
}

TEST_F(Queries, FavouriteToggles)
{
    DataModelPtr item = makeItem(R"({"uid": "1"})");
    ItemDataStore::checkFavorite(item);
    EXPECT_TRUE(ItemDataStore::isFavorite(item));
    EXPECT_EQ(item->getInt("is_favorite"), 1);
    ItemDataStore::checkFavorite(item);
    EXPECT_FALSE(ItemDataStore::isFavorite(item));
    // Switching off removes the key instead of storing 0, so an item that was never marked and one
    // that was unmarked look alike.
    EXPECT_FALSE(item->has("is_favorite"));
    // A missing item is ignored.
    ItemDataStore::checkFavorite(nullptr);
}

TEST_F(Queries, AutoSellNeedsTheSwitchAndTheRarityFlagAndNeverSellsLegends)
{
    GameDataPool& pool = GameDataPool::getInstance();
    struct Case
    {
        bool on;
        bool common, rare, epic;
        int rarity;
        bool sold;
    };
    // The first row shows that the main switch overrules the rarity flags. Rarities 3, 4 and -1
    // have no flag of their own, so they are kept with everything switched on.
    const Case cases[] = {
        {false, true, true, true, 0, false},  {true, true, false, false, 0, true},
        {true, true, false, false, 1, false}, {true, false, false, true, 2, true},
        {true, true, true, true, 3, false},   {true, true, true, true, 4, false},
        {true, true, true, true, -1, false},
    };
    for (const Case& c : cases) {
        pool.setAutoSellEnable(c.on);
        pool.setAutoSellRarity(c.common, c.rare, c.epic);
        DataModelPtr item = DataModel::create();
        item->setInt(c.rarity, "rarity");
        EXPECT_EQ(ItemDataStore::isAutoSell(item), c.sold) << "rarity " << c.rarity;
    }
}

TEST_F(Queries, EmptySlotPlaceholderCountsTheBagItemsOfItsType)
{
    bagItem("1", 2, 0, 10);
    bagItem("2", 2, 1, 10);
    bagItem("3", 4, 0, 10);
    DataModelPtr slot = ItemDataStore::createEmptySlotItem(2);
    EXPECT_EQ(slot->getInt("type"), 2);
    EXPECT_EQ(slot->getString("name"), "装備可能");
    EXPECT_EQ(slot->getInt("is_empty"), 1);
    // Only the two items of type 2 are counted, not the one of type 4.
    EXPECT_EQ(slot->getInt("owned_count"), 2);
    EXPECT_EQ(ItemDataStore::getOwnedCount(5), 0);
    EXPECT_EQ(ItemDataStore::getIconFilePath(ItemDataStore::createEmptySlotItem(5)),
              "res/icon/Shi-001.png");
}

TEST_F(Queries, FreeBagItemsLeaveOutWornItemsAndHonourEveryFilter)
{
    GameDataPool& pool = GameDataPool::getInstance();
    // This item has the highest score, so it would head the first list if worn items were not left
    // out.
    DataModelPtr worn = bagItem("1", 0, 3, 90);
    bagItem("2", 0, 0, 20);
    DataModelPtr favourite = bagItem("3", 1, 1, 50);
    ItemDataStore::checkFavorite(favourite);
    bagItem("4", 1, 2, 70, 3);
    bagItem("5", 6, 0, 5, 12);
    DataModelPtr hero = DataModel::create();
    hero->setInt(7, "uid");
    // Sitting in a slot of a hero in the pool is what makes the item count as worn.
    hero->setData(worn, "slot_0");
    pool.addHero(hero);

    // Type 7 lies past the last item type and stands for all of them. The list runs from the
    // highest score to the lowest: 70, 50, 20, 5.
    EXPECT_EQ(uids(ItemDataStore::getEmptyEquipItem(7, false)),
              (std::vector<std::string>{"4", "3", "2", "5"}));
    // The flag leaves out favourites, here item 3.
    EXPECT_EQ(uids(ItemDataStore::getEmptyEquipItem(7, true)),
              (std::vector<std::string>{"4", "2", "5"}));
    EXPECT_EQ(uids(ItemDataStore::getEmptyEquipItem(1, false)),
              (std::vector<std::string>{"4", "3"}));
    // Only items 4 and 5 were given categories 3 and 12; the others have 0.
    EXPECT_EQ(uids(ItemDataStore::getEmptyEquipItem(7, {3, 12}, false)),
              (std::vector<std::string>{"4", "5"}));
    // An empty category list means no category filter, and the last list names the accepted
    // rarities.
    EXPECT_EQ(uids(ItemDataStore::getEmptyEquipItem(7, {}, false, {0, 1})),
              (std::vector<std::string>{"3", "2", "5"}));
    // The only item of type 0 with rarity 3 is the worn one, so nothing remains.
    EXPECT_TRUE(ItemDataStore::getEmptyEquipItem(0, {}, false, {3}).empty());
}
