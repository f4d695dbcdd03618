#pragma once
// The action animations of one fighter: the step towards the other side and back, the weapon
// swing, the super skill's caption, the damage number over a fighter and the level-up text.
// Each runs on the fighter's view (so pausing the battle freezes it) and calls its
// continuation, when one is given, after the times in BattleTimings. Sounds are the battle's.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "game/data/DataModel.h"

class BattleCharacterLayer;

class BattleActionHelper
{
  public:
    using Callback = std::function<void()>;

    // Weapon categories with their own animation; any other category swings a sword.
    static constexpr int kCategoryRod = 1;
    static constexpr int kCategoryDagger = 2;
    static constexpr int kCategoryTwoHand = 3;
    static constexpr int kCategoryAxe = 4;
    static constexpr int kCategorySpear = 5;
    static constexpr int kCategoryBow = 6;

    // 60 points towards the other side in 0.1 s; with flash, then effect 6 and 0.1 s more.
    static void addStepAction(Node* view, bool isEnemy, bool flash, Callback done);
    // The step back in 0.1 s.
    static void addBackStepAction(Node* view, bool isEnemy, Callback done);
    // The weapon's picture ("res/icon/" + its "image") swings as its "category" says at
    // scale 3.5 on the view (a sword 20 points forward and 10 up); done after 0.1 s, without
    // waiting for the swing. A null weapon swings nothing but still calls back.
    static void addWeaponAction(Node* view, const DataModelPtr& weapon, bool isEnemy,
                                Callback done);
    // The same with the swing at the offset and scale given; done may be empty.
    static void addWeaponActionDetail(Node* view, const DataModelPtr& weapon, bool isEnemy,
                                      const Vec2& offset, float scale, Callback done);
    // The caption window "<text>！" 100 points above the view's centre; after 0.5 s done
    // runs and the window goes.
    static void addSkillNameAction(Node* view, const std::string& text, Callback done);
    // The number in the number layer over the view (its position on the field shifted by the
    // field's origin in the layer).
    static void addDamageNumber(Node* numberLayer, const Node* view, const Vec2& fieldOrigin,
                                int value, int kind, float jumpX);
    // Effect 18 on the view and "Level Up!!" rising 100 points over 2 s; done at the end.
    static void addLevelUpEffect(Node* view, Callback done);

    // The weapon picture's resource path ("" without an image).
    static std::string getWeaponImage(const DataModelPtr& weapon);

  private:
    static void runThenCall(Node* node, ActionPtr action, Callback done);
};
