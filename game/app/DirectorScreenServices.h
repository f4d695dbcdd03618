#pragma once
// The screens' services (ScreenServices): the scene changes are the director's navigator; the
// session and the volume settings are answered by the director and its sound. GameDirector
// installs them when it is created.
#include "game/screens/common/ScreenServices.h"

class GameNavigator;

class DirectorScreenServices final : public ScreenServices::Session, public ScreenServices::Volumes
{
  public:
    static void install(GameNavigator& navigator);

    DialogPresenter* dialogs() const override;
    bool saveData() override;
    bool isTutorialPartyIn() const override;
    bool isTutorialDungeonIn() override;
    bool showReviewDialog(Node* parent, std::function<void()> onAnswered) override;
    std::string getFormURL() const override;
    void changeLanguage() override;
    bool startRun(const std::string& dungeonId, int floor, int rift) override;
    void endBattleLoading() override;
    void endAutoContinue() override;

    int getBGMVolumeSetting() const override;
    void setBGMVolumeSetting(int setting) override;
    int getSEVolumeSetting() const override;
    void setSEVolumeSetting(int setting) override;
};
