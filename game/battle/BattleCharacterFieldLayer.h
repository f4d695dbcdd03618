#pragma once
// The battle field: 14 slots a side and one view (BattleCharacterLayer) per placed fighter.
//
// Slots of a field W x H: the front column at x = 0.4 W, the back column at 0.2 W, rows
// (H / 7) x 0.9 apart around 0.5 H plus a quarter row. Each column fills its centre first,
// then alternately above and below, each row further out standing 20 points further back
// (the outermost pair 2.7 rows out); the eighth fighter of a side starts the back column.
// Enemies mirror the player side (x becomes W - x). A fighter takes the first free slot of its
// side; removing it only frees the slot, and its view stays (hidden once its fall has played)
// so that later heals and revivals still find it.
//
// A fighter whose look gives no picture gets no view and no slot.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "game/battle/BattleCharacterLayer.h"
#include "game/data/DataModel.h"

class BattleCharacterFieldLayer : public Node
{
  public:
    static constexpr int kSlotsPerSide = 14;
    static constexpr float kCellUnits = 120.0f;

    static std::shared_ptr<BattleCharacterFieldLayer> create(const Size& size);
    bool init(const Size& size);

    // The slot points of a side on a field of that size, in slot order.
    static std::vector<Vec2> getSlotPositions(const Size& size, bool playerSide);
    // The tallest field, at most height, whose highest fighter's cell (of cellSize) stays
    // below room from the field's bottom: what is above room (the pause and speed buttons)
    // never covers a fighter.
    static float getHeightBelow(float height, float room, float cellSize);

    // Places the fighter in the first free slot of its side; false when every slot is taken
    // or its view cannot be built.
    bool addPlayerCharacter(const DataModelPtr& record);
    bool addEnemyCharacter(const DataModelPtr& record);
    // Places the fighter in that slot of its side (the battle chose it); false for a slot
    // outside 0 ... 13 or a fighter without a picture. The slot is marked taken.
    bool setCharacter(const DataModelPtr& record, bool playerSide, int slot);
    // Frees the fighter's slot (its view stays).
    void removePlayerCharacter(const DataModelPtr& record);
    void removeEnemyCharacter(const DataModelPtr& record);
    // The newest view of that record; null when it has none.
    BattleCharacterLayer* findCharacterView(const DataModelPtr& record) const;
    // Redraws every view (HP, gauges, buff icons).
    void updateView();

    float getCellSize() const { return cellSize_; }
    bool isSlotUsed(bool playerSide, int slot) const;
    const std::vector<BattleCharacterLayerPtr>& getViews() const { return views_; }

  private:
    int findFreeSlot(bool playerSide) const;
    void freeSlotOf(const DataModelPtr& record, bool playerSide);
    static size_t flagIndex(bool playerSide, int slot)
    {
        return static_cast<size_t>(playerSide ? slot : kSlotsPerSide + slot);
    }

    std::vector<Vec2> playerSlots_;
    std::vector<Vec2> enemySlots_;
    std::array<bool, 2 * kSlotsPerSide> used_{};
    float cellSize_ = kCellUnits;
    std::vector<BattleCharacterLayerPtr> views_;
    // The slot each view took (same index as views_); -1 once freed.
    std::vector<int> viewSlots_;
};
using BattleCharacterFieldLayerPtr = std::shared_ptr<BattleCharacterFieldLayer>;
