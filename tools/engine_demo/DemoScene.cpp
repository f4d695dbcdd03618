/*
 * Builds a scene from textures made in memory, sets its actions running and then reacts to taps.
 * create() constructs the object and calls build(), which places everything relative to the
 * visible area. The scene is also the data source and delegate of its own list: the table asks it
 * for cells and reports touches to it. The button and the list both write to the one status label,
 * which may be absent when the font does not load.
 */
#include "tools/engine_demo/DemoScene.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

const char* const kFrame = "demo/frame.png";

// A 3-frame character sheet (16 x 16 each) and a star, made in memory.
TexturePtr makeSheet()
{
    Image sheet(64, 16, Color4B(0, 0, 0, 0));
    const Color4B body(240, 200, 120, 255), eye(30, 30, 30, 255);
    // Each frame moves the feet one pixel closer together: their left edges are at 5 and 10, then
    // 6 and 9, then 7 and 8.
    for (int f = 0; f < 3; ++f) {
        int x = f * 16;
        sheet.fillRect(x + 4, 2, 8, 8, body); // head
        sheet.fillRect(x + 6, 5, 1, 2, eye);
        sheet.fillRect(x + 9, 5, 1, 2, eye);
        sheet.fillRect(x + 5, 10, 6, 4, Color4B(200, 60, 60, 255)); // coat
        sheet.fillRect(x + 5 + f, 14, 2, 2, eye);                   // walking feet
        sheet.fillRect(x + 10 - f, 14, 2, 2, eye);
    }
    for (int i = 0; i < 16; ++i) { // the star in the last cell
        sheet.setPixel(48 + i, 8, Color4B(255, 240, 80, 255));
        sheet.setPixel(56, i, Color4B(255, 240, 80, 255));
        sheet.setPixel(48 + i, i, Color4B(255, 200, 60, 255));
        sheet.setPixel(63 - i, i, Color4B(255, 200, 60, 255));
    }
    TexturePtr texture = Texture::createFromImage(sheet);
    texture->setAliased(true);
    return texture;
}

void makeFrameTexture()
{
    // The cache outlives a scene, so a second scene finds the texture from the first. The name
    // must be registered before build() creates its nine-slice sprites, which ask for it by that
    // name.
    if (TextureCache::getInstance().hasTexture(kFrame)) {
        return;
    }
    // A darker rim around a white middle: the tint is the middle's colour.
    Image frame(24, 24, Color4B(150, 150, 150, 255));
    frame.fillRect(3, 3, 18, 18, Color4B(255, 255, 255, 255));
    TexturePtr texture = Texture::createFromImage(frame);
    texture->setAliased(true);
    TextureCache::getInstance().addTexture(kFrame, texture);
}

} // namespace

// Use this instead of the constructor, which stores the font path and leaves the scene empty.
std::shared_ptr<DemoScene> DemoScene::create(const std::string& fontFile)
{
    auto scene = std::make_shared<DemoScene>(fontFile);
    scene->build();
    return scene;
}

DemoScene::DemoScene(std::string fontFile) : fontFile_(std::move(fontFile)) {}

// Returns null when the font cannot be loaded, so callers test the result and go on without the
// text.
LabelPtr DemoScene::makeLabel(const std::string& text, float scale)
{
    LabelPtr label = Label::createWithBMFont(fontFile_, text);
    if (label) {
        label->getFont()->setAliased(true);
        label->setFontScale(scale);
    }
    return label;
}

void DemoScene::build()
{
    Director& d = Director::getInstance();
    Vec2 o = d.getVisibleOrigin();
    Size v = d.getVisibleSize();
    makeFrameTexture();
    addChild(LayerColor::create(Color4B(kBackground, 255)));

    if (auto title = makeLabel("Sablecrest engine デモ", 4)) {
        title->setPosition(o.x + v.width / 2, o.y + v.height - 60);
        addChild(title);
    }

    TexturePtr sheet = makeSheet();
    auto hero = Sprite::createWithTexture(sheet, Rect(0, 0, 16, 16));
    hero->setScale(6);
    hero->setPosition(o.x + 140, o.y + v.height - 200);
    Animation walk;
    // Three frames of 0.15 seconds make a walk cycle of 0.45 seconds.
    walk.delayPerFrame = 0.15;
    for (int f = 0; f < 3; ++f) {
        walk.frames.push_back({sheet, Rect(static_cast<float>(f * 16), 0, 16, 16)});
    }
    hero->runAction(Actions::repeatForever(Actions::animate(walk)));
    addChild(hero);

    auto star = Sprite::createWithTexture(sheet, Rect(48, 0, 16, 16));
    star->setScale(5);
    star->setPosition(o.x + v.width - 140, o.y + v.height - 200);
    star->runAction(Actions::repeatForever(Actions::rotateBy(2.0, 360)));
    star->setBlendMode(BlendMode::Additive);
    addChild(star);

    auto ball = LayerColor::create(Color4B(230, 90, 90, 255), 30, 30);
    ball->setPosition(o.x + 60, o.y + v.height - 320);
    // The two moves cancel out, so repeating them does not make the ball drift. In a view 640 wide
    // it travels 490, from 60 to 550; with its own width of 30 that leaves the same margin of 60
    // on the right.
    ball->runAction(Actions::repeatForever(
        Actions::sequence(Actions::easeInOut(Actions::moveBy(1.0, Vec2(v.width - 150, 0)), 2),
                          Actions::easeInOut(Actions::moveBy(1.0, Vec2(-(v.width - 150), 0)), 2))));
    addChild(ball);

    // A button: a tinted frame with a caption; the pressed look is darker.
    auto normal = NineSliceSprite::create(kFrame, 6);
    auto pressed = NineSliceSprite::create(kFrame, 6);
    normal->setContentSize(Size(300, 90));
    pressed->setContentSize(Size(300, 90));
    normal->setColor(kButton);
    pressed->setColor(Color3B(40, 80, 150));
    // status_ is still null here and is set further down; the callback reads the member at the
    // time of the tap, so the order does no harm.
    auto button = MenuItemSprite::create(normal, pressed, [this](MenuItem*) {
        ++taps_;
        if (status_) {
            status_->setString("Taps: " + std::to_string(taps_));
        }
    });
    if (auto caption = makeLabel("Tap me", 4)) {
        // The centre of the 300 x 90 frame, in the button's own coordinates.
        caption->setPosition(150, 45);
        button->addChild(caption, 1);
    }
    // checkScreenshot() in main.cpp looks for kButton at this height, and for kRow inside the list
    // placed below, so a change of layout has to be made there too.
    button->setPosition(o.x + v.width / 2, o.y + v.height - 430);
    addChild(Menu::create({button}));

    status_ = makeLabel("Taps: 0", 3);
    if (status_) {
        status_->setPosition(o.x + v.width / 2, o.y + v.height - 510);
        addChild(status_);
    }

    // Twenty rows of 84 are 1680 high in a window of 420, so the list has to scroll.
    list_ = TableView::create(this, Size(v.width - 80, 420));
    list_->setDelegate(this);
    list_->setPosition(o.x + 40, o.y + 60);
    addChild(list_);
    list_->reloadData();

    // Escape (the back key) ends the demo.
    d.getKeyDispatcher().addListener(this, [](KeyCode) { std::exit(0); });
}

size_t DemoScene::numberOfCells(TableView*)
{
    // The captions in cellAtIndex() and onCellTouched() count down from this same number; change
    // all three together.
    return 20;
}

Size DemoScene::cellSizeForIndex(TableView* table, size_t)
{
    // The frame in a cell is 80 high and starts at 2, which leaves a gap of 4 between neighbouring
    // rows.
    return Size(table->getContentSize().width, 84);
}

TableViewCellPtr DemoScene::cellAtIndex(TableView* table, size_t idx)
{
    // A recycled cell already has its frame and label, so the children are added to a new one
    // only. It also still shows the text of its former row, which is why the caption is set on
    // both paths.
    TableViewCellPtr cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        auto frame = NineSliceSprite::create(kFrame, 6);
        frame->setAnchorPoint(Vec2(0, 0));
        frame->setPosition(0, 2);
        frame->setContentSize(Size(table->getContentSize().width, 80));
        frame->setColor(kRow);
        cell->addChild(frame, 0, "frame");
        if (auto label = makeLabel("", 3)) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(24, 42);
            cell->addChild(label, 1, "label");
        }
    }
    // Row 0 is at the bottom: number the rows from the top for the reader.
    if (auto label = std::dynamic_pointer_cast<Label>(cell->getChildByName("label"))) {
        // Index 19 becomes Row 1 and index 0 becomes Row 20.
        label->setString("Row " + std::to_string(20 - idx) + "  ぎょう");
    }
    return cell;
}

void DemoScene::onCellTouched(TableView*, TableViewCell* cell, const Vec2&)
{
    if (status_) {
        // Uses the numbering of cellAtIndex(), so the message names the row as its caption does.
        status_->setString("Row " + std::to_string(20 - cell->getIdx()) + " tapped");
    }
}
