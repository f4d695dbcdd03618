/*
 * Builds the interim home screen from top to bottom and starts the first dungeon from it.
 * createScene() places the background, the title window, the party window, the skill help and the
 * button, each position derived from the content rectangle and the heights of the windows above.
 * The helpers add their nodes to the parent they are given and leave out what cannot be created.
 * Heroes, gold and the chosen dungeon live in the shared GameDataPool, which startFirstDungeon()
 * fills in before it asks the director for the battle.
 */
#include "game/app/PlaceholderTopScene.h"

#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "game/app/BootFont.h"
#include "game/app/GameDirector.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/CharacterChipView.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/screens/dungeon/DungeonScreenParts.h"
#include "game/ui/TesselAssetsFactory.h"
#include "engine/ui/Menu.h"

#include <algorithm>

namespace {

constexpr float kWindowWidth = 580.0f;
constexpr float kTitleHeight = 190.0f;
constexpr float kRowHeight = 100.0f;
constexpr float kGap = 16.0f;
constexpr float kPartyPadding = 24.0f;
constexpr float kGoldLineHeight = 56.0f;

// A pixel-font label anchored at (anchorX, 0.5); null when the font is missing.
LabelPtr addText(const NodePtr& parent, const std::string& text, float size, Vec2 position,
                 float anchorX = 0.5f, Color3B color = Color3B::white())
{
    // The label is already a child of the parent when it is returned, so callers may ignore the
    // result; one that uses it must check for null.
    LabelPtr label = BootFont::create(text, size);
    if (label) {
        label->getFont()->setAliased(true);
        label->setAnchorPoint(Vec2(anchorX, 0.5f));
        label->setPosition(position);
        label->setColor(color);
        parent->addChild(label);
    }
    return label;
}

// The corridor picture scaled up until it covers the visible area.
void addBackground(const ScenePtr& scene, const Rect& visible)
{
    // Added before the picture, so the plain colour lies behind it and is what remains when the
    // picture is missing.
    scene->addChild(LayerColor::create(GameDirector::baseBGColor4B()));
    SpritePtr background = Sprite::create(PlaceholderTopScene::kBackgroundFile);
    if (!background) {
        return;
    }
    Size picture = background->getContentSize();
    background->setAliased(true);
    // The larger ratio covers both directions and the smaller one would leave bars. For a visible
    // area of 640 x 960 and a picture of 320 x 320 the ratios are 2 and 3; scale 3 gives 960 x
    // 960, with 160 cut off on the left and right.
    background->setScale(
        std::max(visible.size.width / picture.width, visible.size.height / picture.height));
    background->setPosition(visible.origin + Vec2(visible.size.width, visible.size.height) * 0.5f);
    scene->addChild(background);
}

// A framed window of that size centred at the point; a plain node when the picture is missing,
// so its texts still show.
NodePtr addWindow(const ScenePtr& scene, NodePtr window, Size size, Vec2 centre)
{
    if (!window) {
        window = Node::create();
        window->setAnchorPoint(Vec2(0.5f, 0.5f));
        window->setContentSize(size);
    }
    window->setPosition(centre);
    scene->addChild(window);
    return window;
}

// One party row: the walking hero, its name, class and level; or the empty-slot text.
void addHeroRow(const NodePtr& window, int slot, const DataModelPtr& hero, float centreY)
{
    GameContext& context = GameContext::getInstance();
    if (!hero) {
        addText(window, context.getLanguage("HERO_EMPTY"), 30.0f, Vec2(150.0f, centreY), 0.0f,
                Color3B(150, 150, 170));
        return;
    }
    // A hero without a walker picture keeps the texts, which have fixed positions and do not move
    // to the left.
    if (CharacterChipViewPtr walker =
            CharacterDataStore::createCharacterChipView(hero->getString("image_info"))) {
        walker->setScale(PlaceholderTopScene::kHeroScale);
        walker->setPosition(Vec2(80.0f, centreY));
        window->addChild(walker, 0, "hero_" + std::to_string(slot));
    }
    // Name and detail line stand 22 above and 24 below the middle of the row, so they share the
    // row's height of 100.
    addText(window, hero->getString("name"), 36.0f, Vec2(150.0f, centreY + 22.0f), 0.0f);
    std::string detail = CharacterDataStore::getClassName(hero->getString("class")) + "  Lv " +
                         std::to_string(hero->getInt("level"));
    addText(window, detail, 26.0f, Vec2(150.0f, centreY - 24.0f), 0.0f, Color3B(255, 224, 140));
}

// The first super skill of the hero's class (its first skill of any kind when it has none).
DataModelPtr showcaseSkill(const DataModelPtr& hero)
{
    std::string cls = hero->getString("class");
    std::vector<DataModelPtr> skills =
        SkillDataStoreV2::getBaseSkillList(cls, SkillDataStoreV2::kTypeSuper);
    if (skills.empty()) {
        skills = SkillDataStoreV2::getBaseSkillList(cls, -1);
    }
    // Null when the class has no skill at all; the caller then shows no help window.
    return skills.empty() ? nullptr : skills.front();
}

// The skill help window of the first hero's showcase skill at the left below the party
// window, with the skill's name beside it.
void addSkillHelp(const ScenePtr& scene, const DataModelPtr& hero, float left, float top)
{
    // An empty first slot and a hero without a skill end the same way, with nothing added to the
    // scene.
    DataModelPtr skill = hero ? showcaseSkill(hero) : nullptr;
    if (!skill) {
        return;
    }
    NodePtr help = SkillDataStoreV2::createHelpView(hero, skill, true);
    Size size = help->getContentSize();
    // left and top name the upper left corner, so half the size is added and subtracted to get the
    // middle of the window.
    help->setPosition(Vec2(left + size.width / 2, top - size.height / 2));
    scene->addChild(help, 0, PlaceholderTopScene::kSkillHelpName);
    // An empty node level with the middle of the help window carries the three caption lines, so
    // their heights 40, 0 and -38 are relative to that middle.
    NodePtr caption = Node::create();
    caption->setPosition(Vec2(left + size.width + kGap, top - size.height / 2));
    scene->addChild(caption);
    GameContext& context = GameContext::getInstance();
    addText(caption, hero->getString("name"), 28.0f, Vec2(0, 40.0f), 0.0f);
    addText(caption, context.getLanguage(skill->getString("name")), 32.0f, Vec2(0, 0), 0.0f,
            Color3B(255, 224, 140));
    addText(caption, context.getLanguage("SKTYPE_SUP"), 24.0f, Vec2(0, -38.0f), 0.0f,
            Color3B(200, 200, 220));
}

} // namespace

ScenePtr PlaceholderTopScene::createScene()
{
    GameDirector& director = GameDirector::getInstance();
    ScenePtr scene = Scene::create();
    addBackground(scene, director.visibleRect());

    Rect content = director.mainContentRect();
    float centreX = content.getMidX();
    float top = content.getMaxY() - 30.0f;

    Size titleSize(kWindowWidth, kTitleHeight);
    NodePtr title = addWindow(
        scene,
        TesselAssetsFactory::createWindow120(kTitleWindowStyle, titleSize.width, titleSize.height),
        titleSize, Vec2(centreX, top - kTitleHeight / 2));
    addText(title, "Sablecrest", 64.0f, Vec2(kWindowWidth / 2, 112.0f), 0.5f,
            Color3B(255, 240, 176));
    addText(title, "Interim top screen", 24.0f, Vec2(kWindowWidth / 2, 50.0f), 0.5f,
            Color3B(220, 220, 235));

    // Four rows of 100, the gold line of 56 and a padding of 24 above and below make 504. A change
    // to kPartySlots moves everything below the party window along with it.
    float partyHeight = kPartySlots * kRowHeight + kGoldLineHeight + 2 * kPartyPadding;
    Size partySize(kWindowWidth, partyHeight);
    NodePtr party = addWindow(
        scene,
        TesselAssetsFactory::createWindow48(kPartyWindowStyle, partySize.width, partySize.height),
        partySize, Vec2(centreX, top - kTitleHeight - 30.0f - partyHeight / 2));
    GameDataPool& pool = GameDataPool::getInstance();
    // Rows are counted down from the top inside the window, whose y grows upwards. With a height
    // of 504 rowTop is 480, so the row centres are 430, 330, 230 and 130. The last row ends at 80,
    // just above the gold line, whose centre is 52.
    float rowTop = partyHeight - kPartyPadding;
    for (int slot = 0; slot < kPartySlots; ++slot) {
        addHeroRow(party, slot, pool.getPartyHero(slot), rowTop - (slot + 0.5f) * kRowHeight);
    }
    std::string gold =
        std::to_string(pool.getGold()) + GameContext::getInstance().getLanguage("GOLD");
    // Anchored at its right end, so a longer amount grows to the left and stays inside the window.
    addText(party, gold, 32.0f, Vec2(kWindowWidth - 40.0f, kPartyPadding + kGoldLineHeight / 2),
            1.0f, Color3B(255, 214, 80));
    // The same offsets as in the party window's position, here down to its lower edge: top - 190 -
    // 30 - 504. The two expressions must be changed together.
    float partyBottom = top - kTitleHeight - 30.0f - partyHeight;
    addSkillHelp(scene, pool.getPartyHero(0), centreX - kWindowWidth / 2, partyBottom - kGap);

    auto start = DungeonScreenParts::createButton(
        GameContext::getInstance().getLanguage("BT_ENTRANCE"), [] { startFirstDungeon(); });
    // Measured from the lower right corner of the content area, independent of the windows above,
    // which are laid out from the top.
    start->setPosition(Vec2(content.getMaxX() - 130.0f, content.getMinY() + 90.0f));
    auto menu = Menu::create({start});
    start->setName(kFirstDungeonButtonName);
    scene->addChild(menu);
    return scene;
}

bool PlaceholderTopScene::startFirstDungeon()
{
    GameDataPool& pool = GameDataPool::getInstance();
    std::vector<DataModelPtr> dungeons = StageDataStore::getDungeonAll();
    // Checked before the pool is written, so a refused start leaves the current dungeon values as
    // they were.
    if (dungeons.empty() || pool.getMyParty().empty()) {
        return false;
    }
    // The setters take the value first and the key second. Floor, dungeon and rift level must all
    // be set before startBattle(), or values left from an earlier run would still be in the pool.
    pool.setInt(0, "dg_floor");
    pool.setString(dungeons.front()->getString("id"), "dg_id");
    pool.setInt(0, "rift_level");
    // A full party is left alone; a smaller one is filled up before the battle starts.
    if (pool.getMyParty().size() < GameDataPool::kPartySize) {
        CharacterDataStore::createNPCParty();
    }
    GameDirector& director = GameDirector::getInstance();
    director.startBattle(true, -1);
    director.sendAnalyticsDungeonIn(pool.getCurrentDungeon());
    return true;
}
