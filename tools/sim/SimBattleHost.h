#pragma once
// The battle's host in the simulator: the game's rules for points, rewards, texts and sounds
// (the director's, which open no screen; the sounds play nowhere but pick their variant from
// the battle's generator, as on the phone), and a floor's result kept for the simulator to act
// on after the frame instead of opening the next screen.
#include "game/battle/BattleHost.h"

class SimBattleHost : public BattleHost
{
  public:
    static constexpr int kNoResult = -1;

    void playSE(int number) override;
    void playSE2(const std::string& name) override;
    void playHealSE() override;
    std::string getLanguage(const std::string& key) const override;
    bool isTutorialDone(int number) const override;
    void addRankPoint(const DataModelPtr& enemy, const DataModelPtr& dungeon) override;
    int getRankPoint() const override;
    bool isLoggedIn() const override;
    void endBattle(int result) override { result_ = result; }
    void addRewardNormal(const DataModelPtr& dungeon, std::function<void()> done) override;
    void addRewardLadder(const DataModelPtr& dungeon, bool cleared,
                         std::function<void()> done) override;
    // The exit question is never asked: the simulator does not leave battles.

    // The result the battle handed over since the last call (kNoResult: none).
    int takeResult()
    {
        int result = result_;
        result_ = kNoResult;
        return result;
    }

  private:
    int result_ = kNoResult;
};
