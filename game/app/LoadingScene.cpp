/*
 * Shows a white boot screen with a status text while the startup steps run, then moves to the top
 * screen. Each frame update passes the elapsed time to steps_, which acts through the callbacks
 * given in the constructor: set the text, preload images, log in, change scene. The login may end
 * after this scene is gone, so its callback keeps no pointer to it and finds the top screen
 * through the running scene instead.
 */
#include "game/app/LoadingScene.h"

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "game/app/BootFont.h"
#include "game/app/GameDirector.h"
#include "game/screens/dungeon/DungeonSelectScene.h"

namespace {

// The top screen under node (a scene, or a transition holding the scenes), or null.
std::shared_ptr<DungeonSelectScene> findTopScreen(const NodePtr& node, int depth)
{
    // Depth limits the search: starting at 3, the node itself and three levels below it are
    // examined.
    if (!node || depth < 0) {
        return nullptr;
    }
    if (auto top = std::dynamic_pointer_cast<DungeonSelectScene>(node)) {
        return top;
    }
    // Follows only the incoming scene, so a top screen that is just sliding out is not rebuilt.
    if (auto transition = std::dynamic_pointer_cast<TransitionScene>(node)) {
        return findTopScreen(transition->getInScene(), depth - 1);
    }
    for (const NodePtr& child : node->getChildren()) {
        if (auto top = findTopScreen(child, depth - 1)) {
            return top;
        }
    }
    return nullptr;
}

// A login that ends while the top screen shows (or slides in) may open the ranking: the
// screen is rebuilt.
void refreshTopScreen()
{
    if (auto top = findTopScreen(Director::getInstance().getRunningScene(), 3)) {
        top->rebuild();
    }
}

} // namespace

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
              if (label_) {
                  label_->setString(text);
              }
          },
          [] { GameDirector::getInstance().preloadImage(); },
          [] {
              GameDirector::getInstance().callLogin([](int status) {
                  if (status == 0) {
                      refreshTopScreen();
                  }
              });
          },
          [] { GameDirector::getInstance().changeTopScene(false); },
      })
{
    setColor(Color3B(255, 255, 255));
    setOpacity(255);
    setContentSize(Director::getInstance().getDesignSize());
    label_ = BootFont::create("", kLabelSize);
    // Without a label the steps still run; the text callback tests label_ for the same reason.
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
