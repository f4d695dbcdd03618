/*
 * Builds the form for a hero's name and look and carries out its result: a new hero is paid for
 * and added, or the current hero is changed. build reads the mode, class and looks from the data
 * pool; from then on look_, nameConfirmed_ and the text in the input box are the form's state.
 * Typing and setName both end in showNameRoom, so the room line follows the text. onCreate cleans
 * and checks the name before handing it to createHero or saveEdit, which leave the screen once
 * they succeed.
 */
#include "game/screens/hero/HeroCreateScene.h"

#include "engine/actions/Actions.h"
#include "engine/text/Utf8.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/state/GameDataPool.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/CharacterChipView.h"
#include "game/ui/CharacterChipViewFactory.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIParts.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>

namespace {

constexpr float kInputWidth = 480.0f;
constexpr float kInputHeight = 60.0f;
constexpr float kInputFont = 28.0f;
constexpr float kLookButtonWidth = 120.0f;
constexpr float kLookButtonHeight = 100.0f;
constexpr float kCreateWidth = 300.0f;
constexpr float kCreateHeight = 100.0f;
constexpr float kPreviewScale = 2.5f;
constexpr int kInputFrameStyle = 16;
constexpr float kRoomFont = 22.0f;
constexpr double kRefusedBlinkSeconds = 0.4;
const Color3B kRoomFullColor(255, 120, 80);
// getLook returns a reference, so its empty result needs a string that outlives the call.
const std::string kEmpty;

} // namespace

ScenePtr HeroCreateScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<HeroCreateScene> HeroCreateScene::create()
{
    auto screen = std::make_shared<HeroCreateScene>();
    screen->build();
    return screen;
}

bool HeroCreateScene::nameLengthCheck(const std::string& name)
{
    LabelPtr label = BMFontFactory::createBMFont(kNameFontSize, name);
    // A name whose label can't be made counts as too wide.
    return label && label->getContentSize().width <= kMaxNameWidth;
}

int HeroCreateScene::nameRoomLeft(const std::string& name)
{
    LabelPtr label = BMFontFactory::createBMFont(kNameFontSize, name);
    // An empty name takes no width whether or not a label was made, while a missing label for
    // other text counts as completely full, in line with nameLengthCheck.
    float width = name.empty() ? 0.0f : label ? label->getContentSize().width : kMaxNameWidth;
    float byWidth = 1.0f - width / kMaxNameWidth;
    float byLength = 1.0f - static_cast<float>(Utf8::length(name)) / kMaxNameCharacters;
    // The tighter rule decides. Three characters measuring 85 leave 0.5 by width and 0.75 by
    // length, so the result is 50. The clamp covers names beyond either limit.
    float left = std::clamp(std::min(byWidth, byLength), 0.0f, 1.0f);
    // The cast cuts off the fraction, so less than one percent of free room already shows as 0.
    return static_cast<int>(left * 100.0f);
}

std::string HeroCreateScene::cleanName(const std::string& name)
{
    std::string clean;
    // Works on bytes, read as unsigned: the bytes of multi-byte UTF-8 characters are 0x80 or
    // higher and pass, whereas as signed values they would be negative and get dropped.
    for (unsigned char c : name) {
        if (c >= 0x20 && c != 0x7f) {
            clean += static_cast<char>(c);
        }
    }
    size_t first = clean.find_first_not_of(' ');
    // Nothing but spaces, or nothing at all, becomes an empty name, which onCreate turns down.
    if (first == std::string::npos) {
        return {};
    }
    size_t last = clean.find_last_not_of(' ');
    // For two spaces, "Al" and one space, first is 2 and last is 3, so two characters are kept.
    return clean.substr(first, last - first + 1);
}

void HeroCreateScene::build()
{
    GameDataPool& pool = GameDataPool::getInstance();
    editMode_ = pool.getInt("create_mode") == 1;
    DataModelPtr hero = editMode_ ? pool.getCurrentHero() : nullptr;
    heroClass_ = hero ? hero->getString("class") : pool.getString("create_hero");
    looks_ = CharacterDataStore::getClassImageList(heroClass_);
    if (hero) {
        auto found = std::find(looks_.begin(), looks_.end(), hero->getString("image_info"));
        // A stored look that isn't among the class's looks starts the cycle at the first one, and
        // saving then writes that look.
        look_ = found == looks_.end() ? 0 : static_cast<size_t>(found - looks_.begin());
    }
    initMenuScreen(kHeaderType, 0);

    Rect content = getContentRect();
    float x = content.getMidX();
    float top = content.getMaxY();
    NodePtr caption = UIParts::createLabel(UiServices::texts().getLanguage("LB_NAMEINPUT"), 28.0f);
    caption->setPosition(Vec2(x, top - 60));
    addChild(caption);

    NodePtr frame =
        TesselAssetsFactory::createWindow48(kInputFrameStyle, kInputWidth, kInputHeight);
    input_ = EditBox::create(Size(kInputWidth, kInputHeight), BMFontFactory::getFontFile(1),
                             BMFontFactory::getFontScale(1, kInputFont), frame);
    // Without an input box getName returns an empty string, and onCreate stops at the empty name.
    if (input_) {
        input_->setMaxLength(kMaxNameCharacters);
        input_->setAnchorPoint(Vec2(0.5f, 0.5f));
        input_->setPosition(Vec2(x, top - 130));
        // From here on a change of look no longer replaces the name.
        input_->setOnReturn([this](const std::string&) { nameConfirmed_ = true; });
        input_->setAcceptFilter([](const std::string& name) { return nameLengthCheck(name); });
        input_->setOnChanged([this](const std::string&) { showNameRoom(false); });
        input_->setOnRefused([this] { showNameRoom(true); });
        addChild(input_, 5, kNameInputName);
    }
    // Comes after the input box, whose text the line measures, and before setName, which refreshes
    // the line for the prefilled name.
    addNameRoom(Vec2(x, top - 178));
    // An existing hero's name counts as confirmed, so trying other looks in edit mode keeps it. A
    // generated name doesn't.
    setName(hero ? hero->getString("name")
                 : CharacterDataStore::getCharacterName(heroClass_, getLook()),
            hero != nullptr);

    NodePtr lookCaption =
        UIParts::createLabel(UiServices::texts().getLanguage("LB_IMAGECHANGE"), 28.0f);
    lookCaption->setPosition(Vec2(x, top - 230));
    addChild(lookCaption);
    MenuItemSpritePtr lookButton = UIUtil::createWindowButton48(
        UiServices::texts().getLanguage("BT_IMG_CHANGE"), Size(kLookButtonWidth, kLookButtonHeight),
        24.0f, 16, [this](MenuItem*) {
            playButtonSound();
            onLookChange();
        });
    lookButton->setPosition(Vec2(x - 110, top - 340));
    lookButton->setName(kLookButtonName);
    addChild(UIUtil::createMenu(lookButton), 5);
    previewHolder_ = Node::create();
    previewHolder_->setPosition(Vec2(x + 90, top - 340));
    addChild(previewHolder_, 5);
    // Needs previewHolder_, which is filled anew for each look.
    showPreview();

    std::string label =
        editMode_ ? std::string("OK") : UiServices::texts().getLanguage("BT_CREATE");
    MenuItemSpritePtr createButton = UIUtil::createWindowButton(
        label, Size(kCreateWidth, kCreateHeight), 36.0f, 23, [this](MenuItem*) {
            playButtonSound();
            onCreate();
        });
    createButton->setPosition(Vec2(x, top - 500));
    createButton->setName(kCreateButtonName);
    // Editing is free, so the price is drawn on the button just for a new hero.
    if (!editMode_) {
        NodePtr cost = UIUtil::createCoinLabel(24.0f, ShopDataStore::getShopCost("add_hero"), 0);
        cost->setPosition(Vec2(kCreateWidth / 2, 22.0f));
        createButton->addChild(cost, 5);
    }
    addChild(UIUtil::createMenu(createButton), 5);
}

const std::string& HeroCreateScene::getLook() const
{
    // Covers a class without looks, where index 0 is already out of range.
    return look_ < looks_.size() ? looks_[look_] : kEmpty;
}

std::string HeroCreateScene::getName() const
{
    return input_ ? input_->getText() : std::string();
}

void HeroCreateScene::setName(const std::string& name, bool confirmed)
{
    if (input_) {
        input_->setText(name);
    }
    nameConfirmed_ = confirmed;
    // Refreshed here directly, so the line is right whether or not setting the text reports a
    // change.
    showNameRoom(false);
}

void HeroCreateScene::addNameRoom(const Vec2& at)
{
    room_ = BMFontFactory::createBMFont(kRoomFont, "");
    if (!room_) {
        return;
    }
    room_->setPosition(at);
    addChild(room_, 5, kNameRoomName);
    showNameRoom(false);
}

void HeroCreateScene::showNameRoom(bool refused)
{
    if (!room_) {
        return;
    }
    int left = nameRoomLeft(getName());
    room_->setString(BaseUtility::replace(UiServices::texts().getLanguage("LB_NAME_ROOM"), "$ROOM$",
                                          std::to_string(left)));
    // The colour follows the rounded figure, so it changes as soon as the line reads 0.
    room_->setColor(left > 0 ? Color3B::white() : kRoomFullColor);
    if (refused) {
        // Refused input can arrive while the line is still blinking. The running blink is stopped
        // so that blinks don't overlap, and the line is made visible in case it was stopped in a
        // hidden phase. The closing show leaves it visible at the end.
        room_->stopAllActions();
        room_->setVisible(true);
        room_->runAction(
            Actions::sequence(Actions::blink(kRefusedBlinkSeconds, 2), Actions::show()));
    }
}

void HeroCreateScene::showPreview()
{
    // The old chip goes first; a look without a chip leaves the holder empty.
    previewHolder_->removeAllChildren();
    if (auto chip = CharacterChipViewFactory::createCharacterChipView(getLook())) {
        chip->setScale(kPreviewScale);
        chip->setMotion(0, true);
        previewHolder_->addChild(chip, 0, kPreviewName);
    }
}

void HeroCreateScene::onLookChange()
{
    if (looks_.empty()) {
        return;
    }
    // Wraps around: with three looks the index runs 0, 1, 2 and back to 0.
    look_ = (look_ + 1) % looks_.size();
    showPreview();
    if (!nameConfirmed_) {
        // Passing false keeps the name unconfirmed, so it goes on following the look.
        setName(CharacterDataStore::getCharacterName(heroClass_, getLook()), false);
    }
}

void HeroCreateScene::onCreate()
{
    std::string name = cleanName(getName());
    // Gold is checked before the name, so a player who is short of it hears about the price first.
    // Having exactly the price is enough.
    if (!editMode_ &&
        GameDataPool::getInstance().getGold() < ShopDataStore::getShopCost("add_hero")) {
        ScreenDialogs::showNotice("DL_COST");
        return;
    }
    // Stops without a notice and leaves the form open.
    if (name.empty()) {
        return;
    }
    // Measures the cleaned name, which is the one that gets stored, rather than the raw text of
    // the input box.
    if (!nameLengthCheck(name)) {
        ScreenDialogs::showNotice("DL_NAME_OVER");
        return;
    }
    if (editMode_) {
        saveEdit(name);
    } else {
        createHero(name);
    }
}

void HeroCreateScene::createHero(const std::string& name)
{
    GameDataPool& pool = GameDataPool::getInstance();
    // A save edited to hold nine heroes and a pending create request still gets no tenth.
    if (static_cast<int>(pool.getAllHero().size()) >= HeroSelectScene::kMaxHeroes) {
        ScreenDialogs::showNotice("DL_CHARA_LIMIT");
        return;
    }
    // The hero is made before paying, so a class that can't be created costs nothing: the || skips
    // buyItem when hero is null. The notice uses the same test to tell a data error from a failed
    // purchase.
    DataModelPtr hero = CharacterDataStore::createClass(heroClass_, 1);
    if (!hero || !ShopDataStore::buyItem("add_hero")) {
        ScreenDialogs::showNotice(hero ? "DL_COST" : "DL_DATA_ERROR");
        return;
    }
    // With no look to choose from, the hero keeps whatever createClass gave it.
    if (!getLook().empty()) {
        hero->setString(getLook(), "image_info");
    }
    hero->setString(name, "name");
    pool.addHero(hero);
    CharacterDataStore::createCharacterEquip(hero, 0, true);
    // The new hero goes straight to the party place last in use. The clamp keeps the index within
    // 0 to 3, so a stored 7 becomes 3 and -1 becomes 0.
    pool.setPartyHero(hero->getString("uid"), std::clamp(pool.getInt("current_party_index"), 0, 3));
    ScreenServices::navigator().changeTopScene(false);
}

void HeroCreateScene::saveEdit(const std::string& name)
{
    // The hero is fetched again rather than kept from build, and with none current the save does
    // nothing.
    DataModelPtr hero = GameDataPool::getInstance().getCurrentHero();
    if (!hero) {
        return;
    }
    hero->setString(name, "name");
    if (!getLook().empty()) {
        hero->setString(getLook(), "image_info");
    }
    ScreenServices::navigator().changeHeroScene(false, HeroSelectScene::kModeList);
}

void HeroCreateScene::onBack()
{
    // Leaves without writing the name or look anywhere. Editing returns to the hero's detail,
    // creating to the choice of class.
    if (editMode_) {
        ScreenServices::navigator().changeHeroDetailScene(true);
    } else {
        ScreenServices::navigator().changeHeroScene(true, HeroSelectScene::kModeClass);
    }
}
