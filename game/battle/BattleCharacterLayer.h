#pragma once
// One fighter on the battle field: a square cell holding a light backing, the animated
// character, its active-time gauge, its HP (a white number over a grey shadow, slanted), the
// icons of its timed buffs and, for elite enemies, a looping aura behind and in front.
//
// The view keeps its record and redraws from it every frame (updateView): the HP number, the
// gauge ("bt_active" 0 ... 100; cyan while frozen, red while a skill is readied, blue
// otherwise), the fallen motion of a hero at 0 HP and back to waiting when revived, and the
// buff icons (rebuilt only when the set of timed buffs changes). Two views belong to the same
// fighter when they hold the same record object.
//
// The node is the cell itself, anchored at its centre: it stands on its field slot's point and
// effects played "on the view" are centred on the cell.
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/ProgressRadial.h"
#include "engine/text/Label.h"
#include "game/data/DataModel.h"
#include "game/ui/CharacterChipView.h"

class GaugeView;

class BattleCharacterLayer : public Node
{
  public:
    using Callback = std::function<void()>;

    static constexpr int kFallenMotion = CharacterChipView::kMotionFallen;

    // Null when the record's look ("image_info") gives no character: such a fighter is not
    // placed on the field.
    static std::shared_ptr<BattleCharacterLayer> create(float cellSize, const DataModelPtr& record,
                                                        bool isPlayer);
    bool init(float cellSize, const DataModelPtr& record, bool isPlayer);

    // Redraws HP, gauge, fallen motion and buff icons from the record.
    void updateView();
    // The hit shake at the angle (degrees), then done.
    void setDamageEffect(int angleDegrees, Callback done);
    // The fall over distance, height and duration, a pause, then the view hides and done runs.
    void setDeadEffect(float distance, float height, float duration, Callback done);
    // The heal display: green in 0.3 s, the heal number over the view, white in 0.2 s, done.
    // The battle plays the heal sound.
    void setHealEffect(int value, Callback done);
    // The two halves of the heal display, for a battle that shows the number itself.
    void beginHealTint();
    void endHealTint();
    // The entry effect on the view; done after 0.1 s.
    void playFieldInEffect(int effectId, Callback done);
    // The waiting motion: facing the other side, walking on the spot.
    void setWait();

    bool isEqualCharacter(const DataModelPtr& record) const { return record_ == record; }
    const DataModelPtr& getRecord() const { return record_; }
    bool isPlayer() const { return isPlayer_; }
    const std::shared_ptr<CharacterChipView>& getChipView() const { return chipView_; }
    const std::shared_ptr<GaugeView>& getGauge() const { return gauge_; }
    const LabelPtr& getHpLabel() const { return hpLabel_; }
    // The shown buff icons in their order.
    size_t getBuffIconCount() const { return buffIcons_.size(); }
    Node* getBuffIcon(size_t index) const { return buffIcons_[index].node.get(); }
    // The gauge style shown now (0 waiting, 1 skill readied, 3 frozen).
    int getGaugeStyle() const { return gaugeStyle_; }

  private:
    struct BuffIcon
    {
        DataModelPtr buff;
        NodePtr node;
        ProgressRadialPtr progress;
    };
    void buildHpLabel(float w);
    void updateHp();
    void updateGauge();
    void updateDeadState();
    void updateBuffIcons();
    BuffIcon createBuffIcon(const DataModelPtr& buff);
    void layoutBuffIcons();

    std::shared_ptr<CharacterChipView> chipView_;
    DataModelPtr record_;
    std::shared_ptr<GaugeView> gauge_;
    LabelPtr hpShadow_;
    bool isPlayer_ = true;
    LabelPtr hpLabel_;
    bool dead_ = false;
    std::vector<BuffIcon> buffIcons_;
    NodePtr overlay_;

    int shownHp_ = -1;
    int gaugeStyle_ = -1;
    float shownGauge_ = -1;
    float cellSize_ = 0;
};
using BattleCharacterLayerPtr = std::shared_ptr<BattleCharacterLayer>;
