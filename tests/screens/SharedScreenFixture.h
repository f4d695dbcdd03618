#pragma once
// The shared screen pieces over the game's own generated resources and master data (through
// the widget fixture), with the director as the app sets it up: rule wiring, real dialogs on
// the running scene, a sound recorder, a test ad platform and a private writable folder.
// Taps go through the engine's touch dispatch. Screenshots go to build/screenshots/screens/.
#include <filesystem>
#include <string>

#include "engine/platform/Device.h"
#include "game/ads/AdManager.h"
#include "game/ads/GAManager.h"
#include "game/app/GameDirector.h"
#include "game/app/RuleWiring.h"
#include "game/app/SceneDialogPresenter.h"
#include "game/ui/DialogLayer.h"
#include "platform/TestAdPlatform.h"
#include "tests/app/RecordingSoundOutput.h"
#include "tests/engine/TestFont.h"
#include "tests/ui/WidgetFixture.h"

class ScreenTest : public WidgetTest
{
  protected:
    void SetUp() override
    {
        GameDataPool::getInstance().copyData(DataModel());
        WidgetTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        dir_ = testTempDir("screens");
        FileUtil::getInstance().setWritablePath(dir_ + "/");
        GameDirector& director = GameDirector::getInstance();
        director.resetForTest();
        director.registerUpdate();
        director.sound().setOutput(&sound);
        director.setDialogPresenter(&dialogs_);
        RuleWiring::install();
        AdManager::getInstance().setPlatform(&ads);
        Device::setRecordOnly(true);
        setJapanese(false);
    }
    void TearDown() override
    {
        Director::getInstance().setRenderer(nullptr);
        Director::getInstance().getScreenLayout().setPixelSize(640, 1136);
        GameDirector::getInstance().resetForTest();
        AdManager::getInstance().reset();
        GAManager::getInstance().reset();
        WidgetTest::TearDown();
        GameDataPool::getInstance().copyData(DataModel());
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    // The running scene's direct child of that type (dialogs sit there), or null.
    template <class T> static std::shared_ptr<T> openChild()
    {
        ScenePtr running = Director::getInstance().getRunningScene();
        if (!running) {
            return nullptr;
        }
        for (const NodePtr& child : running->getChildren()) {
            if (auto found = std::dynamic_pointer_cast<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    static std::shared_ptr<DialogLayer> openDialog() { return openChild<DialogLayer>(); }

    // Taps the centre of the named node below root (fails the test when it is missing).
    static void tapNamed(const NodePtr& root, const std::string& name)
    {
        ASSERT_NE(root, nullptr);
        NodePtr node = root->findChildByName(name);
        ASSERT_NE(node, nullptr) << name;
        tap(centreOf(*node));
    }
    // Runs scene changes and their transitions to the end.
    static void settle(int frames = 90) { step(frames); }
    // Counts the sound effects played from that file name on.
    int effectsPlayed(const std::string& name) const
    {
        int count = 0;
        for (const std::string& file : sound.effects) {
            count += file.find(name) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // Makes the screen a window of that size (physical pixels) before a scene is built, since
    // labels choose their font for the screen they are made on; the default window is
    // 405 x 720. drawWindow() then draws the running scene at that size.
    void useWindow(int width, int height)
    {
        Director& engine = Director::getInstance();
        engine.getScreenLayout().setPixelSize(width, height);
        window_ = Renderer::createOffscreen(width, height, RenderBackend::Software);
        window_->setLayout(&engine.getScreenLayout());
    }
    Image drawWindow()
    {
        Director& engine = Director::getInstance();
        engine.setRenderer(window_.get());
        step();
        Image image = window_->readPixels();
        engine.setRenderer(nullptr);
        return image;
    }
    static std::string shotPath(const std::string& name)
    {
        std::filesystem::path dir =
            std::filesystem::path(SABLECREST_RES_DIR).parent_path() / "screenshots" / "screens";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
    static const char* languageSuffix(bool japanese) { return japanese ? "_ja" : "_en"; }

    RecordingSoundOutput sound;
    TestAdPlatform ads;

  private:
    std::unique_ptr<Renderer> window_;
    SceneDialogPresenter dialogs_;
    std::string dir_;
};
