#pragma once
// What a battle needs from the app, answered by the director: its sounds and texts, the run's
// ranking points and login, the hand-over of a finished battle (endBattle), the dungeon
// rewards with their notices, the interstitial and the exit question. GameDirector installs it
// when it is created.
#include "game/battle/BattleHost.h"

class DirectorBattleHost : public BattleHost
{
  public:
    static void install();

    void playSE(int number) override;
    void playSE2(const std::string& name) override;
    void playHealSE() override;
    std::string getLanguage(const std::string& key) const override;
    bool isTutorialDone(int number) const override;
    void addRankPoint(const DataModelPtr& enemy, const DataModelPtr& dungeon) override;
    int getRankPoint() const override;
    bool isLoggedIn() const override;
    void endBattle(int result) override;
    void addRewardNormal(const DataModelPtr& dungeon, std::function<void()> done) override;
    void addRewardLadder(const DataModelPtr& dungeon, bool cleared,
                         std::function<void()> done) override;
    void showInterstitial() override;
    void confirmExit(std::function<void(bool)> answer) override;
};
