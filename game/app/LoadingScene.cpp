/*
 * Builds the boot layer and drives its step sequence from the frame updates. The constructor gives
 * the steps their callbacks for the label, the images, the login and the scene change, so all
 * drawing and navigation stays here while update() only passes the time on. Updates begin once
 * onEnter() has scheduled them.
 */
#include "game/app/LoadingScene.h"

#include "engine/core/Director.h"
#include "game/app/BootFont.h"
#include "game/app/GameDirector.h"

ScenePtr LoadingScene::createScene()
{
    ScenePtr scene = Scene::create();
    scene->addChild(create());
    return scene;
}

std::shared_ptr<LoadingScene> LoadingScene::create()
{
    return std::make_shared<LoadingScene>();
}

LoadingScene::LoadingScene()
    : steps_(LoadingSteps::Callbacks{
          [this](const std::string& text) {
              // The label is null when the boot font could not be created; the steps then run
              // without text.
              if (label_) {
                  label_->setString(text);
              }
          },
          [] { GameDirector::getInstance().preloadImage(); },
          [](std::function<void()> done) {
              // The login's result code is dropped, so done runs the same way for each outcome.
              GameDirector::getInstance().callLogin([done = std::move(done)](int) { done(); });
          },
          [] { GameDirector::getInstance().changeTopScene(false); },
      })
{
    setColor(Color3B(255, 255, 255));
    setOpacity(255);
    setContentSize(Director::getInstance().getDesignSize());
    label_ = BootFont::create("", kLabelSize);
    if (label_) {
        label_->setColor(Color3B(0, 0, 0));
        label_->setPosition(GameDirector::getInstance().centerPoint());
        addChild(label_, 0, "lb");
    }
}

void LoadingScene::onEnter()
{
    LayerColor::onEnter();
    scheduleUpdate();
}

void LoadingScene::update(float dt)
{
    steps_.update(dt);
}
