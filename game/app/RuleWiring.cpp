/*
 * Hands the rule functions to the state and director code as callbacks, so that code needs no
 * direct call to the rule classes. install() only registers them; the rules run later, when their
 * callers use them.
 */
#include "game/app/RuleWiring.h"

#include "game/app/GameDirector.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/characters/PoolRuleHooks.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/state/GameContext.h"

void RuleWiring::install()
{
    PoolRuleHooks::install();
    GameDirector& director = GameDirector::getInstance();
    GameDirector::LaunchRules rules;
    rules.createClass = [](const std::string& heroClass, int level) {
        return CharacterDataStore::createClass(heroClass, level);
    };
    rules.createCharacterEquip = [](const DataModelPtr& hero, int rarity, bool addToInventory) {
        CharacterDataStore::createCharacterEquip(hero, rarity, addToInventory);
    };
    rules.getShopCost = [](const std::string& entry) { return ShopDataStore::getShopCost(entry); };
    director.setLaunchRules(std::move(rules));
    // The skill help window is sized from the main content width.
    GameContext::getInstance().setMainContentWidthSource(
        [] { return GameDirector::getInstance().mainContentRect().size.width; });
    // Both stores are set up from the same master data object whenever the director calls the
    // listener.
    director.setMasterDataListener([](const DataModelPtr& master) {
        CharacterDataStore::initData(master);
        ItemDataStore::initData(master);
    });
}
