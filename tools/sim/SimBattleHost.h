#pragma once
// The battle's host in the simulator: the director's rules for points, rewards, texts and
// sounds (they open no screen; the sounds play nowhere but pick their variant from the
// battle's generator, as on the phone), and a floor's result kept for the simulator to act on
// after the frame instead of opening the next screen. No interstitial shows and the exit
// question is never asked: the simulator does not leave battles.
#include "game/app/DirectorBattleHost.h"

class SimBattleHost final : public DirectorBattleHost
{
  public:
    static constexpr int kNoResult = -1;

    void endBattle(int result) override { result_ = result; }
    void showInterstitial() override {}
    void confirmExit(std::function<void(bool)> answer) override
    {
        BattleHost::confirmExit(std::move(answer));
    }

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
