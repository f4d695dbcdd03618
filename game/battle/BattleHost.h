#pragma once
// What a battle needs from the app around it: sounds, message texts, the run's ranking points
// and login, the hand-over of a finished battle, the dungeon rewards with their notices, the
// interstitial after a clear and the exit question. The app installs one at start (the
// director's); until then every call answers a neutral value (no sound, the key as its text,
// no points, not logged in) and a reward or a question goes straight on, so a battle plays
// the same in a test or the simulator without an app.
#include "game/data/DataModel.h"

#include <functional>
#include <string>

class BattleHost
{
  public:
    virtual ~BattleHost() = default;

    virtual void playSE(int /*number*/) {}
    virtual void playSE2(const std::string& /*name*/) {}
    virtual void playHealSE() {}
    virtual std::string getLanguage(const std::string& key) const { return key; }
    virtual bool isTutorialDone(int /*number*/) const { return true; }

    // The ranking points a defeated enemy earns in a ranking dungeon (added to the run).
    virtual void addRankPoint(const DataModelPtr& /*enemy*/, const DataModelPtr& /*dungeon*/) {}
    virtual int getRankPoint() const { return 0; }
    virtual bool isLoggedIn() const { return false; }

    // The battle is over: 0 lost, 1 won, 2 left (or a ranking score sent). Called once.
    virtual void endBattle(int /*result*/) {}
    // The first clear's reward of a dungeon and its notice; done runs after the notice.
    virtual void addRewardNormal(const DataModelPtr& /*dungeon*/, std::function<void()> done)
    {
        if (done) {
            done();
        }
    }
    // Sends the run's ranking points and shows what they earned; done runs after the notice
    // (not when the score could not be sent and the player gave up).
    virtual void addRewardLadder(const DataModelPtr& /*dungeon*/, bool /*cleared*/,
                                 std::function<void()> done)
    {
        if (done) {
            done();
        }
    }
    virtual void showInterstitial() {}
    // Asks whether to leave the battle; answer(true) to leave.
    virtual void confirmExit(std::function<void(bool)> answer)
    {
        if (answer) {
            answer(true);
        }
    }

    // The installed host (the neutral one until something is installed). The app keeps what it
    // installs alive; null restores the neutral one.
    static void install(BattleHost* host);
    static BattleHost& get();
};
