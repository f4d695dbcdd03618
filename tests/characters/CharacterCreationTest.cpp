// The class and image tables, hero creation, generated names, starting equipment, the
// trimmed hero and the display size.
#include "tests/characters/CharacterFixture.h"

#include "game/rules/characters/CharUtil.h"

namespace {

using Store = CharacterDataStore;

// Covers the path from master data to a playable hero: the store reads class, look and enemy
// tables, createClass builds a hero record from them, and createCharacterEquip dresses it. The
// trimmed hero and the display size are then derived from such records. Lookups of unknown ids are
// checked beside the valid ones, because each kind of lookup has its own fallback. Names are drawn
// at random, so those tests accept a set of results instead of a single one.
class CharacterCreationTest : public CharacterFixture
{
};

TEST_F(CharacterCreationTest, TablesFollowTheMasterDataOrder)
{
    // The ids keep the order of the master data and are not sorted; sorted, mage would come first.
    EXPECT_EQ(Store::getClassIdList(), (std::vector<std::string>{"paladin", "priest", "mage"}));
    EXPECT_EQ(Store::getEquipCategory("paladin"), (std::vector<int>{3, 7}));
    EXPECT_TRUE(Store::getEquipCategory("priest").empty());
    EXPECT_TRUE(Store::getEquipCategory("nobody").empty());
    EXPECT_EQ(Store::getClassName("paladin"), "Paladin");
    // An unknown class has no name to show, so its id is returned. The category list is empty in
    // that case.
    EXPECT_EQ(Store::getClassName("nobody"), "nobody");
    EXPECT_EQ(Store::getEnemyTable().size(), 12u);
    EXPECT_EQ(Store::getEnemyTable()[1].atk_adjust, 0.5f);

    const Store::ImageInfoData* look = Store::getImageInfo("mage");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->img, "char_p_magi01.png");
    EXPECT_EQ(look->offx, 216);
    EXPECT_EQ(look->type, 1);
    EXPECT_EQ(Store::getImageInfo(""), nullptr);
    EXPECT_EQ(Store::getImageInfo("unknown"), nullptr);
}

TEST_F(CharacterCreationTest, ChipViewOfALook)
{
    using Kind = Store::ChipViewSpec::Kind;
    // One spec is filled again by each call, so the return value is asserted before its fields are
    // read; otherwise values of an earlier look could pass.
    Store::ChipViewSpec spec;
    ASSERT_TRUE(Store::getChipViewSpec("mage", spec));
    EXPECT_EQ(spec.kind, Kind::Multi);
    EXPECT_EQ(spec.file, "res/char/char_p_magi01.png");
    EXPECT_FLOAT_EQ(spec.offx, 216.0f);
    EXPECT_EQ(spec.pattern, 1);
    EXPECT_EQ(spec.frameWidth, 24);
    EXPECT_EQ(spec.frameHeight, 32);
    ASSERT_TRUE(Store::getChipViewSpec("slime", spec));
    EXPECT_EQ(spec.kind, Kind::Monster);
    EXPECT_EQ(spec.monsterIndex, 2);

    // The look's type selects the view: 2 gives the 48-high frame with pattern 2, 0 a single
    // picture from the sample folder, and 4 no view at all. The looks are kept in tables, so
    // initData is called again after the edit.
    master_->getData("CharacterData.ImageData.hero")->setInt(2, "type");
    master_->getData("CharacterData.ImageData.mage")->setInt(0, "type");
    master_->getData("CharacterData.ImageData.slime")->setInt(4, "type");
    Store::initData(master_);
    ASSERT_TRUE(Store::getChipViewSpec("hero", spec));
    EXPECT_EQ(spec.frameHeight, 48);
    EXPECT_EQ(spec.pattern, 2);
    ASSERT_TRUE(Store::getChipViewSpec("mage", spec));
    EXPECT_EQ(spec.kind, Kind::Single);
    EXPECT_EQ(spec.file, "res/sample/char_p_magi01.png");
    // slime still exists as a look here; it is refused for its type, not for a missing entry.
    EXPECT_FALSE(Store::getChipViewSpec("slime", spec));
    EXPECT_FALSE(Store::getChipViewSpec("", spec));
    EXPECT_FALSE(Store::getChipViewSpec("unknown", spec));
}

TEST_F(CharacterCreationTest, TablesFollowNewMasterData)
{
    DataModelPtr other = DataModel::createWithJson(
        R"({"CharacterData": {"ClassData": {"rogue": {"id": "rogue"}}}})");
    // Replacing the master data is enough to renew the tables, with no initData call by the test.
    // The new data has no enemies, so the old enemy table must not survive, and null data empties
    // the class list too.
    GameContext::getInstance().setMasterData(other);
    EXPECT_EQ(Store::getClassIdList(), (std::vector<std::string>{"rogue"}));
    EXPECT_TRUE(Store::getEnemyTable().empty());
    GameContext::getInstance().setMasterData(nullptr);
    EXPECT_TRUE(Store::getClassIdList().empty());
}

TEST_F(CharacterCreationTest, ClassImageListSkipsEmptyLooks)
{
    EXPECT_EQ(Store::getClassImageList("paladin"), (std::vector<std::string>{"hero"}));
    EXPECT_EQ(Store::getClassImageList("mage"),
              (std::vector<std::string>{"mage", "mage2", "mage3"}));
    EXPECT_TRUE(Store::getClassImageList("nobody").empty());
}

// The look decides which list of names is used, through the sex stored beside it in the class
// data. A look that the class does not have counts as male.
TEST_F(CharacterCreationTest, GeneratedNamesFollowTheSexOfTheLook)
{
    struct Case
    {
        const char* image;
        std::vector<std::string> allowed;
    };
    const Case cases[] = {
        {"priest_f", {"Cora", "Dana"}},  // image1sex 2
        {"priest_m", {"Ewan", "Finn"}},  // image2sex defaults to 1
        {"elsewhere", {"Ewan", "Finn"}}, // not one of the class's looks: male
    };
    for (const Case& c : cases) {
        // The names are random, so 20 draws per look make it likely that a pick from the wrong
        // list is caught.
        for (int i = 0; i < 20; ++i) {
            std::string name = Store::getCharacterName("priest", c.image);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), name), c.allowed.end())
                << c.image << " gave " << name;
        }
    }
    // Either argument being empty, or an unknown class, gives an empty name and no default.
    EXPECT_EQ(Store::getCharacterName("", "hero"), "");
    EXPECT_EQ(Store::getCharacterName("paladin", ""), "");
    EXPECT_EQ(Store::getCharacterName("nobody", "hero"), "");
}

// The level drives the numbers: the base values come from the stats functions for level 5, and
// attack and HP start equal to them, with hp and maxhp both full.
TEST_F(CharacterCreationTest, CreateClassFillsTheLevelValues)
{
    DataModelPtr hero = Store::createClass("paladin", 5);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getInt("level"), 5);
    EXPECT_EQ(hero->getInt("base_attack"), Store::getStatsHeroBaseAttack(5));
    EXPECT_EQ(hero->getInt("attack"), hero->getInt("base_attack"));
    EXPECT_EQ(hero->getInt("base_armor"), Store::getStatsHeroBaseArmor(5));
    int hp = Store::getStatsHeroBaseHP(5, true);
    EXPECT_EQ(hero->getInt("base_hp"), hp);
    EXPECT_EQ(hero->getInt("hp"), hp);
    EXPECT_EQ(hero->getInt("maxhp"), hp);
    // The division must not be an integer one: 1.67 + 0.5 + 10 is cut to 12, while 1 + 0.5 + 10
    // would be cut to 11.
    EXPECT_EQ(hero->getInt("speed"), 12); // (int)(5 / 3 + 0.5 + 10)
    EXPECT_EQ(hero->getInt("next_exp"), Store::getExpTable(5));
    EXPECT_EQ(hero->getString("image_info"), "hero");
    EXPECT_EQ(hero->getString("help"), "HELP_PAL");
    EXPECT_EQ(hero->getString("class"), "paladin");
    EXPECT_EQ(hero->getInt("is_hero"), 1);
    EXPECT_EQ(hero->getInt("is_recovery"), 1);
    EXPECT_TRUE(hero->getString("name") == "Arthur" || hero->getString("name") == "Bors");
    // An unknown class gives null, which the caller must check before using the hero.
    EXPECT_EQ(Store::createClass("nobody", 1), nullptr);
}

TEST_F(CharacterCreationTest, HeroesGetConsecutiveUidsAndAreNotStored)
{
    DataModelPtr first = Store::createClass("paladin", 1);
    DataModelPtr second = Store::createClass("mage", 1);
    EXPECT_EQ(first->getInt("uid"), 1);
    EXPECT_EQ(second->getInt("uid"), 2);
    // Creating a hero uses up a uid but puts nothing into the pool; the caller has to add the hero
    // there.
    EXPECT_EQ(GameDataPool::getInstance().getData("heros"), nullptr);
    EXPECT_EQ(Store::getClassList().size(), 3u);
}

TEST_F(CharacterCreationTest, StartingEquipmentIsWeaponAndArmorOfTheClass)
{
    DataModelPtr hero = Store::createClass("paladin", 3);
    // HP is lowered first so that the refill done by equipping can be seen.
    hero->setInt(1, "hp");
    Store::createCharacterEquip(hero, 0, true);
    std::vector<DataModelPtr> worn = Store::getEquipItemList(hero);
    ASSERT_EQ(worn.size(), 2u);
    EXPECT_EQ(worn[0]->getString("image"), "sword.png"); // category 3, never the wand (9)
    EXPECT_EQ(worn[1]->getString("image"), "mail.png");
    EXPECT_EQ(hero->getInt("hp"), Store::getMaxHP(hero)); // equipping heals
    EXPECT_EQ(GameDataPool::getInstance().getItemCount(), 2);

    DataModelPtr npcStyle = Store::createClass("paladin", 3);
    // The last argument decides whether the items also enter the bag. With false the hero still
    // wears two items, but the count stays at the 2 from the first hero.
    Store::createCharacterEquip(npcStyle, 0, false);
    EXPECT_EQ(Store::getEquipItemList(npcStyle).size(), 2u);
    EXPECT_EQ(GameDataPool::getInstance().getItemCount(), 2);
}

TEST_F(CharacterCreationTest, TrimmedHeroCarriesOnlyTheWeapon)
{
    DataModelPtr hero = Store::createClass("paladin", 7);
    DataModelPtr trimmed = Store::createTrimHero(hero);
    // Values are written as text in the trimmed record, even the level, which is a number in the
    // hero.
    EXPECT_EQ(trimmed->getString("level"), "7");
    EXPECT_TRUE(trimmed->get("level")->isString());
    EXPECT_EQ(trimmed->getString("class"), "paladin");
    EXPECT_FALSE(trimmed->has("slot_0"));

    DataModelPtr weapon = makeItem(0, 1, 10);
    weapon->setString("sword.png", "image");
    weapon->setInt(3, "category");
    Store::equipItem(hero, weapon);
    // The second item goes into slot_1, to show that it is left out while the weapon in slot_0 is
    // taken over.
    Store::equipItem(hero, makeItem(1, 2, 5));
    trimmed = Store::createTrimHero(hero);
    EXPECT_EQ(trimmed->getString("slot_0.image"), "sword.png");
    EXPECT_EQ(trimmed->getString("slot_0.category"), "3");
    EXPECT_FALSE(trimmed->has("slot_1"));
    // Fixes the number of entries with a weapon present at five, so a field added to the trimmed
    // record makes this fail.
    EXPECT_EQ(trimmed->count(), 5);
}

// Ordinary enemies have size 1 up to tier 2 and size 2 from tier 3. A boss, by option 1 or 128, is
// at least 2 and otherwise as large as its tier, so tier 4 gives 4.
TEST_F(CharacterCreationTest, DisplaySizeByTierAndBoss)
{
    struct Case
    {
        int option;
        int tier;
        int size;
    };
    const Case cases[] = {
        {0, 1, 1}, {0, 2, 1}, {0, 3, 2},   {0, 4, 2},   {1, 1, 2},
        {1, 3, 3}, {1, 4, 4}, {128, 4, 4}, {128, 2, 2},
    };
    for (const Case& c : cases) {
        DataModelPtr enemy = DataModel::create();
        enemy->setInt(c.option, "option");
        enemy->setInt(c.tier, "tier");
        EXPECT_EQ(Store::getDispSize(enemy), c.size) << c.option << "/" << c.tier;
    }
}

TEST_F(CharacterCreationTest, SlotKeysAndGrowKeys)
{
    EXPECT_EQ(Store::itemSlotKeys().size(), 7u);
    // The position in the list equals the number in the key, so an index can stand for the slot.
    EXPECT_EQ(Store::itemSlotKeys()[5], "slot_5");
    EXPECT_EQ(Store::glowParamNames().back(), "speed");
}

} // namespace
