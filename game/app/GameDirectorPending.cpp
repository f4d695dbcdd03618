// Director entry points whose screens are being built elsewhere. Each keeps the game safe
// until its real body replaces it: the running screen stays, nothing is lost.
#include "game/app/GameDirector.h"
#include "game/state/GameDataPool.h"

void GameDirector::changeSettingScene(bool back) {}
