/*
 * Hands the battle's requests for sounds, texts, tutorial state, ranking points and rewards
 * straight to the director, so a simulated battle follows the same rules and shares the director's
 * state. Only a battle's result is kept in this class: endBattle stores it and the simulator
 * collects it with takeResult after the frame.
 */
#include "tools/sim/SimBattleHost.h"

#include "game/app/GameDirector.h"

void SimBattleHost::playSE(int number)
{
    GameDirector::getInstance().playSE(number);
}

void SimBattleHost::playSE2(const std::string& name)
{
    GameDirector::getInstance().playSE2(name);
}

void SimBattleHost::playHealSE()
{
    GameDirector::getInstance().playHealSE();
}

std::string SimBattleHost::getLanguage(const std::string& key) const
{
    return GameDirector::getInstance().getLanguage(key);
}

bool SimBattleHost::isTutorialDone(int number) const
{
    return GameDirector::getInstance().isTutorialDone(number);
}

void SimBattleHost::addRankPoint(const DataModelPtr& enemy, const DataModelPtr& dungeon)
{
    GameDirector::getInstance().addRankPoint(enemy, dungeon);
}

int SimBattleHost::getRankPoint() const
{
    return GameDirector::getInstance().getRankPoint();
}

bool SimBattleHost::isLoggedIn() const
{
    return GameDirector::getInstance().isLoggedIn();
}

void SimBattleHost::addRewardNormal(const DataModelPtr& dungeon, std::function<void()> done)
{
    // The callback is moved on to the director, which from then on decides when it runs.
    GameDirector::getInstance().addRewardNormal(dungeon, std::move(done));
}

void SimBattleHost::addRewardLadder(const DataModelPtr& dungeon, bool cleared,
                                    std::function<void()> done)
{
    GameDirector::getInstance().addRewardLadder(dungeon, cleared, std::move(done));
}
