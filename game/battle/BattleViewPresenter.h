#pragma once
// The battle's views: what a player sees of a battle, driven by what the battle reports.
//
// Built on a root node (the battle scene): the banner strip at the bottom, the dungeon's map
// picture behind everything (tinted, scale 2.3, standing on the middle of the banner's top
// edge), the field (the visible width by the height above the banner, standing on the
// banner) with one BattleCharacterLayer per fighter, and a layer for damage numbers over it.
// The skill bar, pause buttons and pause overlay are the scene's own.
//
// Every report plays on the fighter's view; a fighter without a view (beyond its side's 14
// slots, or without a picture) shows nothing. Nothing here decides, draws random numbers or
// calls back into the battle.
#include <memory>

#include "game/battle/BattleCharacterFieldLayer.h"
#include "game/battle/BattlePresenter.h"

class BattleViewPresenter : public BattlePresenter
{
  public:
    // The layer the damage numbers rise in, over the fighters.
    static constexpr const char* kNumberLayerName = "damage_numbers";

  public:
    explicit BattleViewPresenter(Node* root) : root_(root) {}

    // The furniture on the root (what onBuild does).
    void build(const DataModelPtr& dungeon);

    void onBuild(BattleScene& scene, const DataModelPtr& dungeon) override { build(dungeon); }
    void onFighterPlaced(const DataModelPtr& fighter, bool playerSide, int slot) override;
    void onUpdateView() override;

    void onSkillCaption(const DataModelPtr& actor, const std::string& name) override;
    void onStepForward(const DataModelPtr& actor) override;
    void onStepBack(const DataModelPtr& actor) override;
    void onWeaponSwing(const DataModelPtr& actor, const DataModelPtr& weapon) override;
    void onEffect(const DataModelPtr& fighter, int effectId, Vec2 offset, float scale) override;
    void onShield(const DataModelPtr& defender, const std::string& image) override;
    void onDamageNumber(const DataModelPtr& fighter, int value, int kind, float jumpX) override;
    void onDamageShake(const DataModelPtr& fighter, int angleDegrees) override;
    void onDeath(const DataModelPtr& fighter, float distance, float height,
                 float duration) override;
    void onHealBegin(const DataModelPtr& fighter) override;
    void onHealEnd(const DataModelPtr& fighter) override;
    void onLevelUp(const DataModelPtr& hero) override;
    void onWalkOut(const DataModelPtr& fighter, float seconds) override;
    bool onTreasure(const DataModelPtr& enemy, const DataModelPtr& item, Vec2 offset,
                    float jumpSeconds, float jumpHeight) override;
    void onResult(int kind) override;

    BattleCharacterFieldLayer* getField() const { return field_.get(); }
    Node* getNumberLayer() const { return numberLayer_.get(); }
    Node* getMapPicture() const { return map_.get(); }

  private:
    BattleCharacterLayer* viewOf(const DataModelPtr& fighter) const;

    Node* root_;
    NodePtr map_;
    BattleCharacterFieldLayerPtr field_;
    NodePtr numberLayer_;
};
