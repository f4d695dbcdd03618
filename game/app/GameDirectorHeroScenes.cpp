// The director's scene changes to the hero, equipment and skill screens.
#include "game/app/GameDirector.h"
#include "game/screens/equip/ItemEquipSelectScene.h"
#include "game/screens/hero/HeroCreateScene.h"
#include "game/screens/hero/HeroDetailScene.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/screens/skill/SkillCustomV2Scene.h"

// The mode goes to the scene unchanged. As in the methods below, back only affects how
// changeMenuScene presents the change: the slide direction and the back sound.
void GameDirector::changeHeroScene(bool back, int mode)
{
    changeMenuScene(HeroSelectScene::createScene(mode), back);
}

void GameDirector::changeHeroCreateScene(bool back)
{
    changeMenuScene(HeroCreateScene::createScene(), back);
}

// The scene gets no hero from here, so callers cannot choose one through this method's arguments.
void GameDirector::changeHeroDetailScene(bool back)
{
    changeMenuScene(HeroDetailScene::createScene(), back);
}

void GameDirector::changeEquipSelectScene(bool back)
{
    changeMenuScene(ItemEquipSelectScene::createScene(), back);
}

void GameDirector::changeSkillCustomV2Scene(bool back)
{
    changeMenuScene(SkillCustomV2Scene::createScene(), back);
}
