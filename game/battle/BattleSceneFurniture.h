#pragma once
// The battle screen's own nodes beside the views: the skill bar above the banner, the pause
// button, the resume and exit buttons and the dimmed pause overlay with its blinking caption.
// Only built for battles with views.
#include "game/data/DataModel.h"

#include <functional>
#include <memory>
#include <vector>

class BattleScene;
class BattleSkillLayer;
class Menu;
class MenuItemSprite;
class Node;

class BattleSceneFurniture
{
  public:
    struct PauseParts
    {
        std::shared_ptr<Menu> pauseMenu;
        std::shared_ptr<Menu> resumeMenu;
        std::shared_ptr<Node> overlay;
        // The x1 / x2 button (inside pauseMenu, at the top right).
        std::shared_ptr<MenuItemSprite> speedButton;
    };

    static std::shared_ptr<BattleSkillLayer> createSkillBar(
        BattleScene& scene, const std::vector<DataModelPtr>& skills,
        const std::vector<DataModelPtr>& owners,
        std::function<void(const DataModelPtr&, const DataModelPtr&)> handler);
    static PauseParts createPauseParts(BattleScene& scene, std::function<void()> onPause,
                                       std::function<void()> onResume,
                                       std::function<void()> onExit,
                                       std::function<void()> onSpeed);
    // Shows "x1" or "x2" on the speed button.
    // The lower edge of the pause and speed buttons at the top of the field (design units).
    static float getTopButtonsBottom();
    static void setSpeedCaption(MenuItemSprite& button, float speed);
    // Shows the paused or the running set of buttons; the overlay keeps blinking while the
    // rest of the scene is paused.
    static void showPause(BattleScene& scene, const std::shared_ptr<Menu>& pauseMenu,
                          const std::shared_ptr<Menu>& resumeMenu,
                          const std::shared_ptr<Node>& overlay, bool paused);
    // The first battle's tutorial over the scene; false when none can be shown (then the
    // battle simply runs). closed runs once when the player closes it.
    static bool showFirstTutorial(BattleScene& scene, std::function<void()> closed);
};
