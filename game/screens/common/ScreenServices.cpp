/*
 * Hands out the navigator, session and volume services that screens call, falling back to one
 * shared do-nothing object for each service that is not installed. The accessors therefore always
 * return a usable reference, and callers need no null check on the service itself.
 */
#include "game/screens/common/ScreenServices.h"

namespace {

// One class implements all three interfaces, so a single object can stand in for each of them.
class NeutralServices final : public SceneNavigator,
                              public ScreenServices::Session,
                              public ScreenServices::Volumes
{
  public:
    void changeTopScene(bool) override {}
    void changeFloorSelectScene(bool) override {}
    void changeShopTopScene(bool) override {}
    void changeShopGachaScene(int, bool) override {}
    void changeShopSellScene(bool) override {}
    void changeShopSellSelectScene(bool) override {}
    void changeShopAutoSettingScene(bool) override {}
    void changeHeroScene(bool, int) override {}
    void changeHeroCreateScene(bool) override {}
    void changeHeroDetailScene(bool) override {}
    void changeEquipSelectScene(bool) override {}
    void changeSkillCustomV2Scene(bool) override {}
    void changeSettingScene(bool) override {}
    void changeRankingScene(bool, int, bool) override {}
    void replaceScene(const ScenePtr&, const ScenePtr&) override {}
    // True lets MenuScreen's back key still reach onBackKey when no navigator is installed.
    bool isBackScene() const override { return true; }

    DialogPresenter* dialogs() const override { return nullptr; }
    bool saveData() override { return false; }
    bool isTutorialPartyIn() const override { return false; }
    bool isTutorialDungeonIn() override { return false; }
    // False says no prompt opened; the callback is dropped without being called.
    bool showReviewDialog(Node*, std::function<void()>) override { return false; }
    std::string getFormURL() const override { return ""; }
    void changeLanguage() override {}
    bool startRun(const std::string&, int, int) override { return false; }
    void endBattleLoading() override {}
    void endAutoContinue() override {}

    int getBGMVolumeSetting() const override { return 0; }
    void setBGMVolumeSetting(int) override {}
    int getSEVolumeSetting() const override { return 0; }
    void setSEVolumeSetting(int) override {}
};

NeutralServices& neutral()
{
    // Created on first use, so it is ready however early an accessor is called.
    static NeutralServices services;
    return services;
}

// Plain pointers without ownership; nothing here deletes the installed objects.
SceneNavigator* installedNavigator = nullptr;
ScreenServices::Session* installedSession = nullptr;
ScreenServices::Volumes* installedVolumes = nullptr;

} // namespace

void ScreenServices::install(SceneNavigator* navigator, Session* session, Volumes* volumes)
{
    // All three are replaced together, so passing null for one puts just that service back to
    // neutral.
    installedNavigator = navigator;
    installedSession = session;
    installedVolumes = volumes;
}

SceneNavigator& ScreenServices::navigator()
{
    // Chosen anew on each call: a later install takes effect on the next call, but not in a
    // reference a caller has kept.
    return installedNavigator ? *installedNavigator : neutral();
}

ScreenServices::Session& ScreenServices::session()
{
    return installedSession ? *installedSession : neutral();
}

ScreenServices::Volumes& ScreenServices::volumes()
{
    return installedVolumes ? *installedVolumes : neutral();
}
