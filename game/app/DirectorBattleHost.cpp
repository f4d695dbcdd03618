/*
 * Lets battle code reach the app through the BattleHost interface without naming the director. One
 * shared host keeps no state of its own: the methods look the director up on each call and forward
 * to it. Only confirmExit adds a decision, turning a dialog choice into a yes or no.
 */
#include "game/app/DirectorBattleHost.h"

#include "game/ui/DialogPresenter.h"
#include "game/app/GameDirector.h"

void DirectorBattleHost::install()
{
    // A static object, because BattleHost is given its address and uses it after this returns.
    static DirectorBattleHost host;
    BattleHost::install(&host);
}

void DirectorBattleHost::playSE(int number)
{
    GameDirector::getInstance().playSE(number);
}

void DirectorBattleHost::playSE2(const std::string& name)
{
    GameDirector::getInstance().playSE2(name);
}

void DirectorBattleHost::playHealSE()
{
    GameDirector::getInstance().playHealSE();
}

std::string DirectorBattleHost::getLanguage(const std::string& key) const
{
    return GameDirector::getInstance().getLanguage(key);
}

bool DirectorBattleHost::isTutorialDone(int number) const
{
    return GameDirector::getInstance().isTutorialDone(number);
}

void DirectorBattleHost::addRankPoint(const DataModelPtr& enemy, const DataModelPtr& dungeon)
{
    GameDirector::getInstance().addRankPoint(enemy, dungeon);
}

int DirectorBattleHost::getRankPoint() const
{
    return GameDirector::getInstance().getRankPoint();
}

bool DirectorBattleHost::isLoggedIn() const
{
    return GameDirector::getInstance().isLoggedIn();
}

void DirectorBattleHost::endBattle(int result)
{
    GameDirector::getInstance().endBattle(nullptr, result);
}

void DirectorBattleHost::addRewardNormal(const DataModelPtr& dungeon, std::function<void()> done)
{
    GameDirector::getInstance().addRewardNormal(dungeon, std::move(done));
}

void DirectorBattleHost::addRewardLadder(const DataModelPtr& dungeon, bool cleared,
                                         std::function<void()> done)
{
    GameDirector::getInstance().addRewardLadder(dungeon, cleared, std::move(done));
}

void DirectorBattleHost::showInterstitial()
{
    GameDirector::getInstance().showInterstitial();
}

void DirectorBattleHost::confirmExit(std::function<void(bool)> answer)
{
    GameDirector& director = GameDirector::getInstance();
    DialogPresenter* dialogs = director.getDialogPresenter();
    // With no presenter there is nobody to ask, so the exit is granted at once, before this call
    // returns.
    if (!dialogs) {
        answer(true);
        return;
    }
    // Choice 1 answers true; any other value, such as 0 or 2, answers false. The callback keeps
    // its own copy of answer, as the player may choose after this function has returned.
    dialogs->showYesNoDialog(nullptr, director.getLanguage("DL_EXIT"),
                             director.getLanguage("BT_YES"), director.getLanguage("BT_CANCEL"),
                             [answer](int choice) { answer(choice == 1); });
}
