#include "game/app/PlaceholderTopScene.h"

#include "engine/render/LayerColor.h"
#include "game/app/BootFont.h"
#include "game/app/GameDirector.h"
#include "game/state/GameDataPool.h"

ScenePtr PlaceholderTopScene::createScene()
{
    GameDirector& director = GameDirector::getInstance();
    ScenePtr scene = Scene::create();
    scene->addChild(LayerColor::create(GameDirector::baseBGColor4B()));
    GameDataPool& pool = GameDataPool::getInstance();
    const std::string lines[] = {
        "Top screen (placeholder)",
        "Gold " + std::to_string(pool.getGold()),
        "Party " + std::to_string(pool.getMyParty().size()) + " / 4",
    };
    Vec2 centre = director.centerPoint();
    float y = centre.y + 60.0f;
    for (const std::string& line : lines) {
        if (auto label = BootFont::create(line, 36.0f)) {
            label->setPosition(centre.x, y);
            scene->addChild(label);
        }
        y -= 60.0f;
    }
    return scene;
}
