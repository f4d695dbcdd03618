#include "game/state/GameDataPool.h"

GameDataPool& GameDataPool::getInstance()
{
    static GameDataPool instance;
    return instance;
}
