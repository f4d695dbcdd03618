#pragma once
// What the screens need from the app beyond the UI toolkit's services (UiServices: texts,
// sounds, geometry): the scene changes (SceneNavigator), the player's session (the save, the
// tutorial hints, the review prompt, the run's steps, the language) and the volume settings.
// The app installs them when the director is created; until then every call answers a
// neutral value (nothing changes scene, nothing is saved, no dialog opens).
#include "game/screens/common/SceneNavigator.h"

#include <functional>
#include <string>

class DialogPresenter;
class Node;

class ScreenServices
{
  public:
    class Session
    {
      public:
        virtual ~Session() = default;
        // The app's dialogs; null when none are connected.
        virtual DialogPresenter* dialogs() const = 0;
        virtual bool saveData() = 0;
        virtual bool isTutorialPartyIn() const = 0;
        // Marks the dungeon tutorial done once the first dungeon is cleared.
        virtual bool isTutorialDungeonIn() = 0;
        // True when the review prompt opened over parent; onAnswered runs after the answer.
        virtual bool showReviewDialog(Node* parent, std::function<void()> onAnswered) = 0;
        virtual std::string getFormURL() const = 0;
        virtual void changeLanguage() = 0;
        // A run of the dungeon from that floor (0: the entrance) at that rift level; false
        // when nothing started.
        virtual bool startRun(const std::string& dungeonId, int floor, int rift) = 0;
        // The loading screen's end: the run's battle opens.
        virtual void endBattleLoading() = 0;
        // The auto-continue screen's end: the lost run restarts at its checkpoint.
        virtual void endAutoContinue() = 0;
    };

    // Settings 0 (off) to 3 (large).
    class Volumes
    {
      public:
        virtual ~Volumes() = default;
        virtual int getBGMVolumeSetting() const = 0;
        virtual void setBGMVolumeSetting(int setting) = 0;
        virtual int getSEVolumeSetting() const = 0;
        virtual void setSEVolumeSetting(int setting) = 0;
    };

    // The app keeps what it installs alive while the screens run; null restores the neutral
    // default.
    static void install(SceneNavigator* navigator, Session* session, Volumes* volumes);

    static SceneNavigator& navigator();
    static Session& session();
    static Volumes& volumes();
};
