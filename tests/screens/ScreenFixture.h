#pragma once
// The menu screens over the game's own master data after a real boot (a new game: one paladin
// in party slot 0), driven as a finger would: taps go through the engine's touch dispatch at
// the middle of a named button, the back key through the key dispatch. Dialogs are recorded
// (RecordingDialogs) so a test can read and answer them. Skipped without generated content.
#include "engine/core/Director.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItem.h"
#include "game/app/SceneDialogPresenter.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "tests/app/ContentFixture.h"

#include <filesystem>
#include <memory>

class ScreenFixture : public ContentFixture
{
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        ContentFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        boot();
        StageDataStore::resetDungeonList();
        engine.reset();
        engine.setDesignSize(Size(640, 1136));
        engine.getScreenLayout().setPixelSize(640, 1136);
        director.registerUpdate();
        sound.effects.clear();
    }
    void TearDown() override
    {
        engine.setRenderer(nullptr);
        engine.reset();
        ContentFixture::TearDown();
    }

    // Runs the scene and lets its first frame pass.
    void show(const ScenePtr& scene)
    {
        engine.runWithScene(scene);
        engine.stepFrame(kFrame);
    }
    void step(float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame) {
            engine.stepFrame(kFrame);
        }
    }
    // Lets a scene change (and its transition) finish.
    void settle() { step(1.2f); }

    ScenePtr running() const { return engine.getRunningScene(); }
    // The screen layer of the running scene (the scene's first child of that type).
    template <typename T> std::shared_ptr<T> screen() const
    {
        ScenePtr scene = running();
        if (!scene) {
            return nullptr;
        }
        for (const NodePtr& child : scene->getChildren()) {
            if (auto found = std::dynamic_pointer_cast<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // A node of the running scene by name (the header's buttons: "header_back",
    // "header_second").
    NodePtr find(const std::string& name) const
    {
        ScenePtr scene = running();
        return scene ? scene->findChildByName(name) : nullptr;
    }
    // A finger down and up at the middle of the named node. False when there is none.
    bool tap(const std::string& name)
    {
        NodePtr node = find(name);
        if (!node) {
            return false;
        }
        Rect box = node->getWorldBoundingBox();
        tapAt(Vec2(box.getMidX(), box.getMidY()));
        return true;
    }
    static Vec2 centreOf(const NodePtr& node)
    {
        Rect box = node->getWorldBoundingBox();
        return Vec2(box.getMidX(), box.getMidY());
    }
    void tapAt(const Vec2& point)
    {
        engine.getTouchDispatcher().touchBegan(0, point);
        engine.getTouchDispatcher().touchEnded(0, point);
        engine.stepFrame(kFrame);
    }
    void pressBack()
    {
        engine.getKeyDispatcher().keyPressed(KeyCode::Back);
        engine.stepFrame(kFrame);
    }
    // The text of a button's title label ("" without one).
    std::string titleOf(const std::string& name) const
    {
        NodePtr node = find(name);
        NodePtr label = node ? node->findChildByName("title") : nullptr;
        auto text = std::dynamic_pointer_cast<Label>(label);
        return text ? text->getString() : "";
    }

    // A hero of the class, owned and (slot >= 0) placed in the party.
    DataModelPtr addHero(const std::string& heroClass, int slot)
    {
        DataModelPtr hero = CharacterDataStore::createClass(heroClass, 1);
        pool.addHero(hero);
        if (slot >= 0) {
            pool.setPartyHero(hero->getString("uid"), slot);
        }
        return hero;
    }
    // An item of the bag with the fields the screens read.
    DataModelPtr addItem(int rarity, int score, bool favourite = false)
    {
        DataModelPtr item = DataModel::create();
        int uid = pool.getUniqueItemID();
        item->setInt(uid, "uid");
        item->setString("Test item " + std::to_string(uid), "name");
        item->setInt(rarity, "rarity");
        item->setInt(0, "type");
        item->setInt(score, "score");
        item->setInt(1, "require_level");
        if (favourite) {
            item->setInt(1, "is_favorite");
        }
        pool.addItem(item);
        return item;
    }

    // Draws the running scene into an offscreen picture of the window size.
    Image screenshot(int width = 640, int height = 1136)
    {
        engine.getScreenLayout().setPixelSize(width, height);
        if (!renderer_ || renderer_->getPixelWidth() != width) {
            engine.setRenderer(nullptr);
            renderer_ = Renderer::createOffscreen(width, height, RenderBackend::Software);
            renderer_->setLayout(&engine.getScreenLayout());
            engine.setRenderer(renderer_.get());
        }
        engine.stepFrame(kFrame);
        return renderer_->readPixels();
    }
    // Writes the picture under build/screenshots/screens/ for a person to look at.
    static std::string saveShot(const Image& image, const std::string& name)
    {
        std::filesystem::path dir =
            std::filesystem::path(SABLECREST_RES_DIR).parent_path() / "screenshots" / "screens";
        std::filesystem::create_directories(dir);
        std::string path = (dir / (name + ".png")).string();
        image.savePng(path);
        return path;
    }

    Director& engine = Director::getInstance();
    // The game's own dialogs on screen (for tests that need a real dialog layer).
    SceneDialogPresenter sceneDialogs;
    std::unique_ptr<Renderer> renderer_;
};
