// The hero, equipment and skill screens, tapped as a player would.
#include "engine/input/KeyDispatcher.h"
#include "engine/text/Utf8.h"
#include "engine/ui/ScrollView.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/rules/skills/SkillDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/equip/ItemEquipSelectScene.h"
#include "game/screens/hero/HeroCreateScene.h"
#include "game/screens/hero/HeroDetailScene.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/screens/skill/SkillCustomV2Scene.h"
#include "game/screens/skill/SkillPanelLayer.h"
#include "tests/screens/ScreenFixture.h"

namespace {

// Drives the hero list, creation, detail, equipment and skill screens, by taps, swipes, typed text
// and the mouse wheel, or by calling a scene's own methods. The choice a screen works on travels
// through pool keys such as the current hero, the equipment type or the skill slot, so they are
// set before the scene is created. Results are read from the hero records, the pool and the
// recorded dialogs, whose expected texts go through getLanguage. The last test draws the screens
// in both languages and saves the pictures.
class HeroScreensTest : public ScreenFixture
{
  protected:
    // Reads slot 0 afresh on each call, so a test that takes the hero out of the party has to keep
    // the pointer from before.
    DataModelPtr firstHero() const { return pool.getPartyHero(0); }
    // The detail screen shows the pool's current hero, which is chosen by uid and has to be set
    // first.
    void openDetail(const DataModelPtr& hero)
    {
        pool.setCurrentHero(hero->getInt("uid"));
        show(HeroDetailScene::createScene());
    }
    // Sends begin, move and end with a frame after each, as a finger would. A negative dx goes
    // left, to the next hero: swipe(-300) starts at x 320, passes 170 and ends at 20.
    void swipe(float dx)
    {
        Vec2 start(320, 600);
        engine.getTouchDispatcher().touchBegan(5, start);
        engine.stepFrame(kFrame);
        engine.getTouchDispatcher().touchMoved(5, start + Vec2(dx / 2, 0));
        engine.stepFrame(kFrame);
        engine.getTouchDispatcher().touchEnded(5, start + Vec2(dx, 0));
        engine.stepFrame(kFrame);
    }
};

TEST_F(HeroScreensTest, NineHeroesRefuseTheAddAndFewerOpenTheClassChoice)
{
    show(HeroSelectScene::createScene(HeroSelectScene::kModeList));
    ASSERT_TRUE(tap(HeroSelectScene::kAddName));
    settle();
    auto classes = screen<HeroSelectScene>();
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->getMode(), HeroSelectScene::kModeClass);
    // The class list has one button per class, counted from 0, so finding the last one shows that
    // all of them had room.
    EXPECT_NE(find("hero_" + std::to_string(CharacterDataStore::getClassList().size() - 1)),
              nullptr);

    // Slot -1 adds a hero outside the party. Counting up to nine works however many the fixture
    // began with.
    while (pool.getAllHero().size() < 9) {
        addHero("mage", -1);
    }
    show(HeroSelectScene::createScene(HeroSelectScene::kModeList));
    ASSERT_TRUE(tap(HeroSelectScene::kAddName));
    settle();
    // Comparing the whole list checks the text and also that no other dialog came with it.
    EXPECT_EQ(dialogs.okMessages, (std::vector<std::string>{director.getLanguage("DL_CHARA_LIMIT")}));
    ASSERT_NE(screen<HeroSelectScene>(), nullptr);
    EXPECT_EQ(screen<HeroSelectScene>()->getMode(), HeroSelectScene::kModeList);

    // A damaged save holding a create request on top of nine heroes still makes no tenth.
    pool.setInt(0, "create_mode");
    pool.setString("mage", "create_hero");
    // More than enough gold, so that the limit of nine is what refuses the hero and not the price.
    pool.setInt(1'000'000, "gold");
    show(HeroCreateScene::createScene());
    ASSERT_TRUE(tap(HeroCreateScene::kCreateButtonName));
    EXPECT_EQ(pool.getAllHero().size(), 9u);
}

TEST_F(HeroScreensTest, ClassTapStartsTheCreateScreenWhoseLookButtonCyclesAndRenames)
{
    show(HeroSelectScene::createScene(HeroSelectScene::kModeClass));
    std::vector<DataModelPtr> classes = CharacterDataStore::getClassList();
    ASSERT_GE(classes.size(), 2u);
    ASSERT_TRUE(tap("hero_1"));
    settle();
    EXPECT_EQ(pool.getInt("create_mode"), 0);
    // The buttons follow the order of getClassList(), so hero_1 stands for classes[1].
    std::string cls = classes[1]->getString("class");
    EXPECT_EQ(pool.getString("create_hero"), cls);
    auto create = screen<HeroCreateScene>();
    ASSERT_NE(create, nullptr);

    std::vector<std::string> looks = CharacterDataStore::getClassImageList(cls);
    ASSERT_EQ(looks.size(), 3u);
    for (size_t i = 1; i <= looks.size(); ++i) {
        ASSERT_TRUE(tap(HeroCreateScene::kLookButtonName));
        // The screen starts on looks[0]. With three looks, the taps give 1, then 2, and the third
        // wraps round by 3 % 3 to 0.
        EXPECT_EQ(create->getLook(), looks[i % looks.size()]);
        EXPECT_FALSE(create->getName().empty());
    }
    // A name the player confirmed stays through look changes.
    create->setName("Kestrel", true);
    ASSERT_TRUE(tap(HeroCreateScene::kLookButtonName));
    EXPECT_EQ(create->getName(), "Kestrel");
}

TEST_F(HeroScreensTest, CreatingPaysJoinsThePartySlotAndOpensTheTop)
{
    pool.setInt(0, "create_mode");
    pool.setString("mage", "create_hero");
    // The new hero goes to this slot, which is why getPartyHero(2) is asked for it below.
    pool.setInt(2, "current_party_index");
    int cost = ShopDataStore::getShopCost("add_hero");
    // One gold short is the largest sum that must still be refused; cost + 5 later leaves exactly
    // 5 once the price is paid.
    pool.setInt(cost - 1, "gold");
    show(HeroCreateScene::createScene());
    auto create = screen<HeroCreateScene>();
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(tap(HeroCreateScene::kCreateButtonName));
    EXPECT_EQ(dialogs.okMessages, (std::vector<std::string>{director.getLanguage("DL_COST")}));
    EXPECT_EQ(pool.getAllHero().size(), 1u);

    pool.setInt(cost + 5, "gold");
    // The r ends the escape, as it is no hex digit, so the name holds the one control character
    // \x01 in the middle and a newline at the end. Both go, the letters stay.
    create->setName("Ty\x01ra\n", true);
    ASSERT_TRUE(tap(HeroCreateScene::kCreateButtonName));
    settle();
    ASSERT_EQ(pool.getAllHero().size(), 2u);
    DataModelPtr made = pool.getPartyHero(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getString("name"), "Tyra") << "control characters are dropped";
    EXPECT_EQ(made->getString("class"), "mage");
    EXPECT_EQ(pool.getGold(), 5);
    // A created hero comes with equipment and does not start bare.
    EXPECT_FALSE(CharacterDataStore::getEquipItemList(made).empty());
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
}

TEST_F(HeroScreensTest, GeneratedNamesPassTheWidthRuleAndWideOnesFail)
{
    // Names are generated for the language in use, so both are tried for every class and look.
    for (int language : {0, 1}) {
        GameContext::getInstance().setDeviceLanguageJapanese(language == 1);
        for (const DataModelPtr& record : CharacterDataStore::getClassList()) {
            std::string cls = record->getString("class");
            for (const std::string& look : CharacterDataStore::getClassImageList(cls)) {
                // Several draws for each look, since one call shows only one of the names that may
                // come up.
                for (int draw = 0; draw < 6; ++draw) {
                    std::string name = CharacterDataStore::getCharacterName(cls, look);
                    EXPECT_TRUE(HeroCreateScene::nameLengthCheck(name)) << name;
                }
            }
        }
    }
    // Both names have twelve characters, but the full-width ones take more room: the rule goes by
    // width, not by the number of characters.
    EXPECT_TRUE(HeroCreateScene::nameLengthCheck("Abcdefghijkl"));
    EXPECT_FALSE(HeroCreateScene::nameLengthCheck("ＷＷＷＷＷＷＷＷＷＷＷＷ"));
    EXPECT_FALSE(HeroCreateScene::nameLengthCheck(std::string(200, 'm')));
}

TEST_F(HeroScreensTest, TheNameBoxShowsItsRoomAndTakesNoNameTheRuleWouldRefuse)
{
    pool.setInt(0, "create_mode");
    pool.setString("mage", "create_hero");
    // keptAtMost is an upper limit in characters, not an exact length; how many really fit depends
    // on their width.
    struct Case
    {
        const char* name;
        std::string typed;
        size_t keptAtMost; // characters
    };
    // Each text is too long to fit whole. Of the twelve Japanese characters at least one has to be
    // refused, hence 11.
    const Case cases[] = {
        {"twelve Japanese characters", "ゆうしゃゆうしゃゆうしゃ", 11},
        {"a long English name", "Bartholomew-Montgomery", 12},
        {"wide capitals", "WWWWWWWWWWWWWW", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(HeroCreateScene::createScene());
        auto create = screen<HeroCreateScene>();
        ASSERT_NE(create, nullptr);
        auto room = std::dynamic_pointer_cast<Label>(find(HeroCreateScene::kNameRoomName));
        ASSERT_NE(room, nullptr);
        // Clears the name the screen put there itself, so that the room shown goes back to the
        // full 100.
        create->setName("", false);
        EXPECT_NE(room->getString().find("100"), std::string::npos) << room->getString();
        // The tap gives the box the keyboard; the text sent below goes to whatever has it.
        ASSERT_TRUE(tap(HeroCreateScene::kNameInputName));
        // Typed one key at a time, as a player does, and then pasted whole.
        for (uint32_t cp : Utf8::decode(c.typed)) {
            // textInput takes UTF-8, so each code point is encoded on its own. Sending single
            // bytes would tear the Japanese characters apart.
            std::string key;
            Utf8::append(key, cp);
            engine.getKeyDispatcher().textInput(key);
        }
        std::string kept = create->getName();
        EXPECT_TRUE(HeroCreateScene::nameLengthCheck(kept)) << kept;
        EXPECT_LE(Utf8::length(kept), c.keptAtMost) << kept;
        // rfind from position 0 can match only at the start, so this is a prefix test. Once a
        // character is refused, a narrower one typed later must not slip in behind it.
        EXPECT_EQ(c.typed.rfind(kept, 0), 0u) << "what was kept is the start of what was typed";
        // Shows that the box stopped because it was nearly full and not long before.
        EXPECT_LE(HeroCreateScene::nameRoomLeft(kept), 10) << "little or no room left";
        EXPECT_NE(room->getString().find(std::to_string(HeroCreateScene::nameRoomLeft(kept))),
                  std::string::npos);
        // A running action on the label is the visible sign that a character was turned away.
        EXPECT_GT(room->getNumberOfRunningActions(), 0u) << "the refusal is shown";

        create->setName("", false);
        // The box was emptied first, so the paste faces the same room as the typing did and has to
        // be cut at the same place.
        engine.getKeyDispatcher().textInput(c.typed);
        EXPECT_EQ(create->getName(), kept) << "pasted, the same part is taken";
        // The kept name is created as it stands: no refusal and no cut.
        pool.setInt(1'000'000, "gold");
        // Each case leaves one more hero in the pool, so the check compares with the count just
        // before the tap.
        size_t heroes = pool.getAllHero().size();
        dialogs.okMessages.clear();
        ASSERT_TRUE(tap(HeroCreateScene::kCreateButtonName));
        EXPECT_TRUE(dialogs.okMessages.empty());
        EXPECT_EQ(pool.getAllHero().size(), heroes + 1);
        settle();
    }
    EXPECT_EQ(HeroCreateScene::nameRoomLeft(""), 100);
    EXPECT_GT(HeroCreateScene::nameRoomLeft("Ann"), HeroCreateScene::nameRoomLeft("Annabel"));
    // A name far over the limit gives 0, never a negative room.
    EXPECT_EQ(HeroCreateScene::nameRoomLeft(std::string(200, 'm')), 0);
}

TEST_F(HeroScreensTest, PartyOutEmptiesTheSlotAndDeleteIsOnlyOutsideTheParty)
{
    DataModelPtr hero = firstHero();
    ASSERT_NE(hero, nullptr);
    // The party button works on this slot, so it has to be the one the hero stands in.
    pool.setInt(0, "current_party_index");
    openDetail(hero);
    EXPECT_EQ(find(HeroDetailScene::kDeleteName), nullptr) << "a party member cannot be deleted";
    ASSERT_TRUE(tap(HeroDetailScene::kPartyName));
    settle();
    // -1 means that the hero stands in no slot. The record itself stays in the pool, and the same
    // pointer is used again below.
    EXPECT_EQ(pool.getPartyIndex(hero), -1);
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);

    openDetail(hero);
    ASSERT_TRUE(tap(HeroDetailScene::kDeleteName));
    // Deleting asks first; nothing is gone until the yes, which is answer 1.
    ASSERT_EQ(dialogs.yesNoMessages.size(), 1u);
    dialogs.answer(1);
    settle();
    // The fixture begins with a single hero, so deleting it leaves none. The last hero is not
    // protected.
    EXPECT_TRUE(pool.getAllHero().empty());
}

TEST_F(HeroScreensTest, SwipesPageBetweenHeroesAndStopAtTheEnds)
{
    DataModelPtr first = firstHero();
    DataModelPtr second = addHero("mage", -1);
    // Set to 1 so that the 0 checked after paging has to be written by the page change.
    pool.setInt(1, "detail_back");
    openDetail(first);
    swipe(+300); // rightwards: the previous hero, and there is none
    settle();
    EXPECT_EQ(pool.getCurrentHero(), first);
    swipe(-300);
    settle();
    EXPECT_EQ(pool.getCurrentHero(), second);
    EXPECT_EQ(pool.getInt("detail_back"), 0);
    swipe(-300); // the last hero: nothing
    settle();
    EXPECT_EQ(pool.getCurrentHero(), second);

    struct Case
    {
        Vec2 end;
        double seconds;
        int step;
    };
    // 1 is the next hero, -1 the previous, 0 no page. A sideways move of 161 counts and 160 does
    // not; 0.4 seconds is quick enough and 0.6 is not; and 300 across with 120 up or down is too
    // slanted.
    for (const Case& c : {Case{{-161, 0}, 0.4, 1}, Case{{161, 0}, 0.4, -1}, Case{{-300, 0}, 0.6, 0},
                          Case{{-160, 0}, 0.1, 0}, Case{{-300, 120}, 0.1, 0}}) {
        EXPECT_EQ(HeroDetailScene::swipeStep(Vec2(0, 0), c.end, c.seconds), c.step);
    }
}

// A copy of the worn weapon (so the hero's class may wear it) with its own uid, level and score.
DataModelPtr makeWeapon(GameDataPool& pool, const DataModelPtr& like, int level, int score)
{
    // A clone, so that the new level and score do not change the weapon the hero is wearing.
    DataModelPtr item = like->clone();
    item->setInt(pool.getUniqueItemID(), "uid");
    item->setInt(level, "require_level");
    item->setInt(score, "score");
    pool.addItem(item);
    return item;
}

TEST_F(HeroScreensTest, EquipChoiceShowsTheWornItemFirstAndRefusesHigherLevels)
{
    DataModelPtr hero = firstHero();
    // Level 10 lies between the two copies: the one that needs 12 is refused, and the one that
    // needs exactly 10 may be worn.
    hero->setInt(10, "level");
    DataModelPtr worn = CharacterDataStore::getEquipItemAtType(hero, 0);
    ASSERT_NE(worn, nullptr);
    // The lowest score of the three, so the worn weapon can stand first only because it is worn.
    // Behind it the order goes by score: 9000 comes before 500.
    worn->setInt(1, "score");
    DataModelPtr strong = makeWeapon(pool, worn, 12, 9000);
    DataModelPtr usable = makeWeapon(pool, worn, 10, 500);
    std::vector<DataModelPtr> list = ItemEquipSelectScene::getEquipCandidates(hero, 0);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], worn);
    EXPECT_EQ(list[1], strong);

    pool.setCurrentHero(hero->getInt("uid"));
    pool.setInt(0, "current_equip_type");
    show(ItemEquipSelectScene::createScene());
    auto choice = screen<ItemEquipSelectScene>();
    ASSERT_NE(choice, nullptr);
    choice->showItemDetail(strong);
    step(0.3f);
    choice->onEquip(strong);
    EXPECT_EQ(dialogs.okMessages, (std::vector<std::string>{director.getLanguage("DL_REQ_LV")}));
    // A refused item must leave the old one in place; the hero is not left without a weapon.
    EXPECT_EQ(CharacterDataStore::getEquipItemAtType(hero, 0), worn);

    choice->onEquip(usable);
    settle();
    EXPECT_EQ(CharacterDataStore::getEquipItemAtType(hero, 0), usable);
    EXPECT_NE(screen<HeroDetailScene>(), nullptr);
}

// Adds the skill screen to the hero fixture, with the tests under a suite of their own.
class SkillScreenTest : public HeroScreensTest
{
  protected:
    // slot is the name of the field on the hero that receives the skill, such as "skill.super_0",
    // and also the value that tells the screen which slot is being filled.
    void openSlot(const DataModelPtr& hero, const std::string& slot)
    {
        pool.setCurrentHero(hero->getInt("uid"));
        pool.setString(slot, "select_skill_slot");
        show(SkillCustomV2Scene::createScene());
    }
    // Asks for the scene on every call instead of keeping a pointer, so a test that opens the
    // screen again gets the new one.
    std::shared_ptr<SkillCustomV2Scene> skills() { return screen<SkillCustomV2Scene>(); }
};

TEST_F(SkillScreenTest, LearningPlacesAtOnceAndRaisingShowsTheNextLevel)
{
    DataModelPtr hero = firstHero();
    std::string cls = hero->getString("class");
    std::vector<DataModelPtr> supers =
        SkillDataStoreV2::getBaseSkillList(cls, SkillDataStoreV2::kTypeSuper);
    ASSERT_FALSE(supers.empty());
    DataModelPtr base = supers.front();
    std::string id = base->getString("id");
    // Just the price of the first level: it must be enough, and it must leave 0.
    hero->setInt(SkillDataStore::getNeedPoint(base), "skill_point");
    openSlot(hero, "skill.super_0");

    // Choosing only places a skill that is already learned. Learning goes through
    // onSelectSkillLevelUp, which asks first.
    skills()->onSelectSkill(id); // not learned: nothing
    EXPECT_EQ(hero->getString("skill.super_0"), "");
    skills()->onSelectSkillLevelUp(id);
    ASSERT_EQ(dialogs.yesNoMessages.size(), 1u);
    dialogs.answer(1);
    step(0.1f);
    EXPECT_EQ(hero->getInt("skill_point"), 0) << "exactly enough points";
    EXPECT_EQ(SkillDataStore::getCustomLevel(hero, id), 1);
    EXPECT_EQ(hero->getString("skill.super_0"), id) << "learning places the skill";

    // Raised to level 3, the panel shows level 3; one more raise shows level 4.
    DataModelPtr level3 = SkillDataStoreV2::getSkillLevel(cls, base, 3);
    DataModelPtr level4 = SkillDataStoreV2::getSkillLevel(cls, base, 4);
    // A missing level comes back as null. Without levels 3 and 4 the rest has nothing to show, so
    // it is skipped and not failed.
    if (!level3 || !level4) {
        GTEST_SKIP() << "the first super skill has fewer than four levels";
    }
    DataModelPtr level2 = SkillDataStoreV2::getSkillLevel(cls, base, 2);
    hero->setInt(100000, "skill_point");
    // Each call is given the record of the level the hero has now and adds one: base takes level 1
    // to 2, level2 takes it to 3.
    ASSERT_TRUE(SkillDataStoreV2::addSkillLevel(hero, base));
    ASSERT_TRUE(SkillDataStoreV2::addSkillLevel(hero, level2));
    std::vector<DataModelPtr> shown = SkillCustomV2Scene::getShownSkills(hero, "skill.super_0");
    EXPECT_EQ(shown.front()->getInt("level"), 3);
    openSlot(hero, "skill.super_0");
    // The raise is asked for with the id of the level on show, not with that of the base skill. No
    // dialog is answered this time; level 4 is there after the step.
    skills()->onSelectSkillLevelUp(shown.front()->getString("id"));
    step(0.1f);
    // Fetched again, since the list from before still holds the level 3 record.
    shown = SkillCustomV2Scene::getShownSkills(hero, "skill.super_0");
    EXPECT_EQ(shown.front()->getInt("level"), 4);
}

TEST_F(SkillScreenTest, TheMouseWheelScrollsTheSkillList)
{
    DataModelPtr hero = pool.getPartyHero(0);
    openSlot(hero, "skill.primary");
    auto list = std::dynamic_pointer_cast<ScrollView>(find(SkillCustomV2Scene::kListName));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->getInnerSize().height, list->getContentSize().height) << "a list to scroll";
    // The offset at rest, with the first skill on top. It grows as the list moves down.
    float top = list->getContentOffset().y;
    // Over a panel's buttons as well as between them.
    for (Vec2 at : {centreOf(list), centreOf(list->getContainer()->getChildByName("panel_0"))}) {
        engine.getTouchDispatcher().mouseWheel(at, -2.0f);
        engine.stepFrame(kFrame);
        EXPECT_GT(list->getContentOffset().y, top) << "wheel down shows the skills below";
        // Five notches up after two down: the list has to stop at the first skill and not run past
        // it, so the offset is compared for equality.
        engine.getTouchDispatcher().mouseWheel(at, 5.0f);
        engine.stepFrame(kFrame);
        EXPECT_FLOAT_EQ(list->getContentOffset().y, top) << "and back up to the first";
    }
}

TEST_F(SkillScreenTest, TooFewPointsAndThePassiveSlots)
{
    DataModelPtr hero = firstHero();
    std::string cls = hero->getString("class");
    std::vector<DataModelPtr> passives =
        SkillDataStoreV2::getBaseSkillList(cls, SkillDataStoreV2::kTypePassive);
    ASSERT_FALSE(passives.empty());
    DataModelPtr base = passives.front();
    std::string id = base->getString("id");
    // One point less than needed, the closest case that must still be refused.
    hero->setInt(SkillDataStore::getNeedPoint(base) - 1, "skill_point");
    openSlot(hero, "skill.passive_1");
    skills()->onSelectSkillLevelUp(id);
    EXPECT_EQ(dialogs.okMessages, (std::vector<std::string>{director.getLanguage("DL_SP_NONE")}));

    // Placed into passive_0 first, then chosen for passive_1: it moves there.
    hero->setInt(1000, "skill_point");
    ASSERT_TRUE(SkillDataStoreV2::addSkillLevel(hero, base));
    SkillDataStoreV2::setPassiveSkill(hero, base, 0);
    openSlot(hero, "skill.passive_1");
    skills()->onSelectSkill(id);
    EXPECT_EQ(hero->getString("skill.passive_1"), id);
    // A passive skill sits in one slot at a time, so placing it in the second has to empty the
    // first.
    EXPECT_EQ(hero->getString("skill.passive_0"), "");
}

TEST_F(SkillScreenTest, AClassWithoutSkillsOfAKindShowsAnEmptyList)
{
    DataModelPtr hero = firstHero();
    hero->setString("no_such_class", "class");
    openSlot(hero, "skill.super_0");
    EXPECT_TRUE(SkillCustomV2Scene::getShownSkills(hero, "skill.super_0").empty());
    // With no skills there are no panels, but the screen still opens, and the back key still leads
    // to the hero.
    EXPECT_EQ(find("panel_0"), nullptr);
    pressBack();
    settle();
    EXPECT_NE(screen<HeroDetailScene>(), nullptr);
}

// Every hero screen in both languages, written for a person to look at.
TEST_F(HeroScreensTest, ScreenshotsInBothLanguages)
{
    DataModelPtr hero = firstHero();
    addHero("mage", 1);
    addHero("priest", -1);
    // The choices of all the screens are set here at once, so each one finds its own whichever is
    // opened first.
    pool.setCurrentHero(hero->getInt("uid"));
    pool.setString("skill.super_0", "select_skill_slot");
    pool.setInt(0, "current_equip_type");
    pool.setInt(0, "create_mode");
    pool.setString("ranger", "create_hero");
    // make is a function and not a finished scene, so that each scene is built after the language
    // has been switched.
    struct Shot
    {
        const char* name;
        std::function<ScenePtr()> make;
    };
    const Shot shots[] = {
        {"hero_list", [] { return HeroSelectScene::createScene(0); }},
        {"hero_classes", [] { return HeroSelectScene::createScene(2); }},
        {"hero_create", [] { return HeroCreateScene::createScene(); }},
        {"hero_detail", [] { return HeroDetailScene::createScene(); }},
        {"equip_select", [] { return ItemEquipSelectScene::createScene(); }},
        {"skill_screen", [] { return SkillCustomV2Scene::createScene(); }},
    };
    for (bool japanese : {false, true}) {
        GameContext::getInstance().setDeviceLanguageJapanese(japanese);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            show(shot.make());
            // Half a second lets the screen come to rest before the picture is taken.
            step(0.5f);
            Image image = screenshot();
            saveShot(image, std::string(shot.name) + (japanese ? "_jp" : "_en"));
            // The header band is white and the content below it is not one flat colour.
            Color4B band = image.getPixel(320, 10);
            EXPECT_GT(band.r, 200);
            // Two points far apart in the content must differ; a screen that drew only its
            // background would give the same colour twice.
            EXPECT_NE(image.getPixel(100, 600), image.getPixel(540, 300));
        }
    }
}

} // namespace
