/*
 * Builds the whole benchmark scene in one call: a seeded random generator places and animates the
 * sprites, then come the windows and the labels. The pictures live in memory, while the font is
 * written to disk first because the labels load it by path. Each movement, turn and tint cycle
 * takes kPeriod seconds and ends where it began, so a recording of one period can be replayed as a
 * loop. Reordering the random draws changes the layout and thus the measured load.
 */
#include "bench/engine/BenchScene.h"

#include <filesystem>
#include <fstream>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"

namespace {

// A font of solid boxes for the printable ASCII characters, 8 x 12 cells on one page.
std::string writeFont(const std::string& dir)
{
    // Six rows of 16 cells hold the 95 characters and use 72 of the 128 pixel rows. The directory
    // must already exist, as create() ensures.
    Image page(128, 128, Color4B(0, 0, 0, 0));
    std::ofstream fnt(dir + "/bench.fnt");
    fnt << "info face=\"Bench\" size=12\ncommon lineHeight=14 base=12 scaleW=128 scaleH=128 "
           "pages=1\npage id=0 file=\"bench_0.png\"\n";
    for (int c = 32; c < 127; ++c) {
        int i = c - 32;
        // For 'A' (65) i is 33, so its cell starts at x = 8, y = 24.
        int x = (i % 16) * 8;
        int y = (i / 16) * 12;
        // The box is inset by one pixel on each side, which leaves two clear pixels between
        // neighbours.
        page.fillRect(x + 1, y + 1, 6, 10, Color4B(255, 255, 255, 255));
        fnt << "char id=" << c << " x=" << x << " y=" << y
            << " width=8 height=12 xoffset=0 yoffset=1 xadvance=8 page=0\n";
    }
    page.savePng(dir + "/bench_0.png");
    return dir + "/bench.fnt";
}

// Back and forth by delta over kPeriod seconds, for ever.
ActionPtr swing(const Vec2& delta)
{
    // With a period of 2 seconds, each leg takes one second. The second leg undoes the first, so
    // repeats do not drift.
    double half = BenchScene::kPeriod / 2;
    return Actions::repeatForever(
        Actions::sequence(Actions::moveBy(half, delta), Actions::moveBy(half, -delta)));
}

} // namespace

ScenePtr BenchScene::create(const std::string& dir)
{
    std::filesystem::create_directories(dir);
    Random& random = Random::getInstance();
    // Reseeding here gives each call the same scene, so runs on different backends draw the same
    // load.
    random.seed(1);
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(48, 48, 48, 255)));

    // Like the game's character sheets: the sprites are frames of one picture.
    Image sheet(192, 64, Color4B(200, 60, 60, 255));
    sheet.fillRect(16, 16, 32, 32, Color4B(250, 250, 90, 255));
    sheet.fillRect(64, 0, 64, 64, Color4B(60, 200, 60, 255));
    sheet.fillRect(80, 16, 32, 32, Color4B(20, 20, 20, 200));
    sheet.fillRect(128, 0, 64, 64, Color4B(60, 60, 200, 255));
    TexturePtr picture = Texture::createFromImage(sheet);
    picture->setAliased(true);
    for (int i = 0; i < 500; ++i) {
        // The frame starts at x = 0, 64 or 128 in the sheet. Tinted sprites, also chosen by i % 3,
        // therefore all use the first frame.
        float frameX = static_cast<float>((i % 3) * 64);
        auto sprite = Sprite::createWithTexture(picture, Rect(frameX, 0, 64, 64));
        sprite->setPosition(static_cast<float>(random.nextInt(0, 640)),
                            static_cast<float>(random.nextInt(0, 1136)));
        sprite->setScale(0.5f + static_cast<float>(random.nextReal()));
        sprite->runAction(swing(Vec2(static_cast<float>(random.nextInt(-60, 60)),
                                     static_cast<float>(random.nextInt(-60, 60)))));
        if (i % 5 == 0) {
            sprite->setRotation(static_cast<float>(random.nextInt(0, 359)));
            sprite->runAction(Actions::repeatForever(Actions::rotateBy(BenchScene::kPeriod, 360)));
        }
        if (i % 3 == 0) {
            // Starting at the colour the cycle ends on makes the first period equal to the later
            // ones.
            sprite->setColor(Color3B(200, 200, 255));
            double half = BenchScene::kPeriod / 2;
            sprite->runAction(Actions::repeatForever(
                Actions::sequence(Actions::tintTo(half, Color3B(255, 160, 160)),
                                  Actions::tintTo(half, Color3B(200, 200, 255)))));
        }
        if (i % 4 == 0) {
            sprite->setOpacity(160);
        }
        if (i % 25 == 0) {
            sprite->setBlendMode(BlendMode::Additive);
        }
        scene->addChild(sprite);
    }

    Image window(48, 48, Color4B(30, 30, 90, 255));
    window.fillRect(0, 0, 48, 9, Color4B(220, 220, 220, 255));
    window.fillRect(0, 39, 48, 9, Color4B(220, 220, 220, 255));
    // The windows find the picture by this name, so it must be in the cache before they are
    // created.
    TextureCache::getInstance().addTexture("bench/window.png", Texture::createFromImage(window));
    for (int i = 0; i < 10; ++i) {
        auto frame = NineSliceSprite::create("bench/window.png", 9);
        frame->setContentSize(Size(300, 120));
        frame->setPosition(170.0f + static_cast<float>(i % 2) * 300,
                           100.0f + static_cast<float>(i) * 100);
        frame->runAction(swing(Vec2(0, 40)));
        scene->addChild(frame);
    }

    std::string font = writeFont(dir);
    for (int i = 0; i < 50; ++i) {
        auto label = Label::createWithBMFont(font, "Level Up!! 12345 HP 678");
        if (!label) {
            // All labels share one font, so the scene goes on without further labels once one
            // fails.
            break;
        }
        label->setFontScale(2);
        label->setPosition(320, 20.0f + static_cast<float>(i) * 22);
        label->setColor(Color3B(255, 255, 90));
        // The sideways swing runs from -30 at i = 0 through 0 at i = 3 to 30 at i = 6.
        label->runAction(swing(Vec2(static_cast<float>(i % 7) * 10 - 30, 0)));
        scene->addChild(label);
    }
    return scene;
}
