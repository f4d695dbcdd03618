#pragma once
// Widgets over the game's own generated resources and master data (build/res and
// build/content/master.json), so icons, windows, fonts and texts are the real ones. Tests using
// it skip when the build has not generated them. Pictures come from the software renderer at
// the design size (one design unit is one pixel).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/FileUtil.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BMFont.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "tests/engine/EngineTestSupport.h"

class WidgetTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Fonts of the same names live in other tests' folders.
        BMFont::clearCache();
        savedPaths_ = FileUtil::getInstance().getSearchPaths();
        const std::string res = SABLECREST_RES_DIR;
        const std::filesystem::path build = std::filesystem::path(res).parent_path();
        std::ifstream file(build / "content" / "master.json");
        if (!file || !std::filesystem::exists(res + "/basesystem/bmfont/pixelm10.fnt")) {
            GTEST_SKIP() << "no generated resources and master data in " << build;
        }
        std::stringstream text;
        text << file.rdbuf();
        master_ = DataModel::createWithJson(text.str());
        ASSERT_NE(master_, nullptr);
        FileUtil::getInstance().setSearchPaths({build.string()});
        GameContext::getInstance().setMasterData(master_);
        GameContext::getInstance().setMainContentWidthSource(nullptr);
        GameDataPool::getInstance().remove("language");
        setJapanese(false);
        CharacterDataStore::initData(master_);
        ItemDataStore::initData(master_);
        Random::getInstance().seed(7);
        masterSet_ = true;
    }
    void TearDown() override
    {
        Director::getInstance().setRenderer(nullptr);
        if (masterSet_) {
            TextureCache::getInstance().clear();
            GameContext::getInstance().setMasterData(nullptr);
            CharacterDataStore::initData(nullptr);
            ItemDataStore::initData(nullptr);
            GameDataPool::getInstance().remove("language");
        }
        FileUtil::getInstance().setSearchPaths(savedPaths_);
        BMFont::clearCache();
        EngineTest::TearDown();
    }

    static void setJapanese(bool japanese)
    {
        GameDataPool::getInstance().setInt(
            japanese ? GameContext::kLanguageJapanese : GameContext::kLanguageEnglish, "language");
    }

    // A finger on the screen: down and up at a point of the design area.
    static void tap(const Vec2& point)
    {
        TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
        touches.touchBegan(0, point);
        touches.touchEnded(0, point);
        step();
    }
    static Vec2 centreOf(const Node& node)
    {
        Rect box = node.getWorldBoundingBox();
        return Vec2(box.getMidX(), box.getMidY());
    }

    // An item record as the game makes them: catalogue entry 0 of that rarity, level 10.
    static DataModelPtr makeItem(int rarity, int type = 0)
    {
        DataModelPtr item = ItemDataStore::itemCreateDetail(10, rarity, type, {});
        return item;
    }

    // Draws the scene once and returns its pixels (design y up: use at()).
    Image drawScene()
    {
        if (!renderer_) {
            renderer_ = Renderer::createOffscreen(640, 1136, RenderBackend::Software);
            renderer_->setLayout(&Director::getInstance().getScreenLayout());
            Director::getInstance().setRenderer(renderer_.get());
        }
        step();
        return renderer_->readPixels();
    }
    static Color4B at(const Image& image, int x, int y) { return image.getPixel(x, 1135 - y); }
    // Where screenshots go: the build tree's screenshots/ui folder.
    static std::string screenshotPath(const std::string& name)
    {
        std::filesystem::path dir =
            std::filesystem::path(SABLECREST_RES_DIR).parent_path() / "screenshots" / "ui";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    DataModelPtr master_;
    std::unique_ptr<Renderer> renderer_;

  private:
    std::vector<std::string> savedPaths_;
    bool masterSet_ = false;
};
