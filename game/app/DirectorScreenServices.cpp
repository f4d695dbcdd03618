/*
 * Gives the screens what they need from the app through the ScreenServices interfaces, so that
 * they need not know the director. Requests are forwarded to the director, or to its run and its
 * sound; no state is kept here, so there is nothing to bring up to date when the director changes.
 */
#include "game/app/DirectorScreenServices.h"

#include "game/app/GameDirector.h"
#include "game/app/GameNavigator.h"

namespace {

GameDirector& director()
{
    return GameDirector::getInstance();
}

} // namespace

void DirectorScreenServices::install(GameNavigator& navigator)
{
    // Static, since its address stays registered after this returns. The same object fills both
    // service roles, while the navigator belongs to the caller and must outlive its registration.
    static DirectorScreenServices services;
    ScreenServices::install(&navigator, &services, &services);
}

DialogPresenter* DirectorScreenServices::dialogs() const
{
    return director().getDialogPresenter();
}

bool DirectorScreenServices::saveData()
{
    return director().saveData();
}

bool DirectorScreenServices::isTutorialPartyIn() const
{
    return director().isTutorialPartyIn();
}

bool DirectorScreenServices::isTutorialDungeonIn()
{
    return director().isTutorialDungeonIn();
}

bool DirectorScreenServices::showReviewDialog(Node* parent, std::function<void()> onAnswered)
{
    return director().showReviewDialog(parent, std::move(onAnswered));
}

std::string DirectorScreenServices::getFormURL() const
{
    return director().getFormURL();
}

void DirectorScreenServices::changeLanguage()
{
    director().changeLanguage();
}

bool DirectorScreenServices::startRun(const std::string& dungeonId, int floor, int rift)
{
    // The run decides whether the start succeeds; its result is passed on unchanged.
    return director().getRun().start(dungeonId, floor, rift);
}

void DirectorScreenServices::endBattleLoading()
{
    director().endBattleLoading();
}

void DirectorScreenServices::endAutoContinue()
{
    director().endAutoContinue();
}

int DirectorScreenServices::getBGMVolumeSetting() const
{
    return director().sound().getBGMVolumeSetting();
}

void DirectorScreenServices::setBGMVolumeSetting(int setting)
{
    director().sound().setBGMVolumeSetting(setting);
}

int DirectorScreenServices::getSEVolumeSetting() const
{
    return director().sound().getSEVolumeSetting();
}

void DirectorScreenServices::setSEVolumeSetting(int setting)
{
    director().sound().setSEVolumeSetting(setting);
}
