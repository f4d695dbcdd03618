/*
 * Packs captureless lambdas, each forwarding to a static rule function, into one
 * GameDataPool::RuleHooks and moves it into the pool that GameContext owns. With nothing captured,
 * the hooks stay valid after install() returns, and installing again just passes a fresh set.
 */
#include "game/rules/characters/PoolRuleHooks.h"

#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

void PoolRuleHooks::install()
{
    GameDataPool::RuleHooks hooks;
    hooks.levelUp = [](const DataModelPtr& hero, bool recover) {
        CharacterDataStore::levelUp(hero, recover);
    };
    hooks.getExpTable = [](int level) { return CharacterDataStore::getExpTable(level); };
    hooks.getDungeonInfo = [](const std::string& id) { return StageDataStore::getDungeonInfo(id); };
    hooks.getClearState = [](int level) { return StageDataStore::getClearState(level); };
    GameContext::getInstance().getPool().setRuleHooks(std::move(hooks));
}
