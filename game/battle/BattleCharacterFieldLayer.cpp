/*
 * Turns a side and slot number into a point on the field and keeps a view standing there for each
 * fighter placed. init fixes the slot points, the taken flags and the cell size; adding a fighter
 * then picks a slot, builds the view and records both. views_ and viewSlots_ grow together and are
 * not shortened here, so one index means the same fighter in both. Searches by record run from the
 * newest entry back, since a fighter removed and placed again owns more than one view.
 */
#include "game/battle/BattleCharacterFieldLayer.h"

#include <algorithm>

#include "game/ui/UiServices.h"
#include "game/rules/characters/CharacterDataStore.h"

namespace {

// Rows of a column in slot order (in row steps from the centre) and how far back they stand.
struct SlotRow
{
    float rows;
    float back;
};
// The order here is the fill order: an entry's index is its slot in the front column, and index +
// 7 its slot in the back column.
constexpr SlotRow kColumn[] = {{0, 0},    {1, 20},     {-1, 20},   {2, 40},
                               {-2, 40},  {2.7f, 60},  {-2.7f, 60}};

} // namespace

std::shared_ptr<BattleCharacterFieldLayer> BattleCharacterFieldLayer::create(const Size& size)
{
    auto layer = std::make_shared<BattleCharacterFieldLayer>();
    return layer->init(size) ? layer : nullptr;
}

bool BattleCharacterFieldLayer::init(const Size& size)
{
    setContentSize(size);
    playerSlots_ = getSlotPositions(size, true);
    enemySlots_ = getSlotPositions(size, false);
    used_.fill(false);
    cellSize_ = UiServices::geometry().getContentsScale() * kCellUnits;
    return true;
}

// Inverts the slot formula for the highest row (2.7), whose share is 0.5 + 2.95 x 0.9 / 7, about
// 0.879. With room 600 and a cell of 120 the field may be about 540 / 0.879 = 614 high, so a
// height of 700 is cut to 614 and one of 500 stays. A room below half a cell gives 0.
float BattleCharacterFieldLayer::getHeightBelow(float height, float room, float cellSize)
{
    float highestRow = 0;
    for (const SlotRow& row : kColumn) {
        highestRow = std::max(highestRow, row.rows);
    }
    // The highest slot's centre is this share of the field's height (see getSlotPositions).
    const float share = 0.5f + (0.25f + highestRow) * 0.9f / 7;
    return std::max(0.0f, std::min(height, (room - cellSize / 2) / share));
}

std::vector<Vec2> BattleCharacterFieldLayer::getSlotPositions(const Size& size, bool playerSide)
{
    const float w = size.width;
    const float h = size.height;
    // For a field of 1000 x 700 the step is 90 and the centre 372.5: player slot 1 lies at (380,
    // 462.5), enemy slot 1 at (620, 462.5).
    const float step = (h / 7) * 0.9f;
    const float centre = 0.5f * h + 0.25f * step;
    std::vector<Vec2> slots;
    slots.reserve(kSlotsPerSide);
    for (float column : {0.4f * w, 0.2f * w}) {
        for (const SlotRow& row : kColumn) {
            float x = column - row.back;
            slots.emplace_back(playerSide ? x : w - x, centre + row.rows * step);
        }
    }
    return slots;
}

bool BattleCharacterFieldLayer::isSlotUsed(bool playerSide, int slot) const
{
    return slot >= 0 && slot < kSlotsPerSide && used_[flagIndex(playerSide, slot)];
}

int BattleCharacterFieldLayer::findFreeSlot(bool playerSide) const
{
    for (int slot = 0; slot < kSlotsPerSide; ++slot) {
        if (!used_[flagIndex(playerSide, slot)]) {
            return slot;
        }
    }
    return -1;
}

bool BattleCharacterFieldLayer::addPlayerCharacter(const DataModelPtr& record)
{
    // On a full side findFreeSlot gives -1, which setCharacter turns down.
    return setCharacter(record, true, findFreeSlot(true));
}

bool BattleCharacterFieldLayer::addEnemyCharacter(const DataModelPtr& record)
{
    return setCharacter(record, false, findFreeSlot(false));
}

bool BattleCharacterFieldLayer::setCharacter(const DataModelPtr& record, bool playerSide,
                                             int slot)
{
    if (slot < 0 || slot >= kSlotsPerSide) {
        return false;
    }
    // The view is built before any flag or list changes, so a failure leaves the slot free.
    BattleCharacterLayerPtr view = BattleCharacterLayer::create(cellSize_, record, playerSide);
    if (!view) {
        return false;
    }
    int size = CharacterDataStore::getDispSize(record);
    view->setScale(size == 2 ? 1.3f : size >= 3 ? 2.3f : 1.0f);
    view->setPosition((playerSide ? playerSlots_ : enemySlots_)[static_cast<size_t>(slot)]);
    view->setTag(slot);
    // Lower rows are nearer the viewer: drawn over the rows behind them.
    addChild(view, -static_cast<int>(view->getPositionY()));
    used_[flagIndex(playerSide, slot)] = true;
    views_.push_back(view);
    viewSlots_.push_back(slot);
    return true;
}

void BattleCharacterFieldLayer::freeSlotOf(const DataModelPtr& record, bool playerSide)
{
    for (size_t i = views_.size(); i-- > 0;) {
        if (views_[i]->isEqualCharacter(record) && views_[i]->isPlayer() == playerSide &&
            viewSlots_[i] >= 0) {
            // The -1 makes a second removal skip this view; otherwise it could free a slot that
            // another fighter has taken since.
            used_[flagIndex(playerSide, viewSlots_[i])] = false;
            viewSlots_[i] = -1;
            return;
        }
    }
}

void BattleCharacterFieldLayer::removePlayerCharacter(const DataModelPtr& record)
{
    freeSlotOf(record, true);
}

void BattleCharacterFieldLayer::removeEnemyCharacter(const DataModelPtr& record)
{
    freeSlotOf(record, false);
}

BattleCharacterLayer* BattleCharacterFieldLayer::findCharacterView(const DataModelPtr& record) const
{
    for (size_t i = views_.size(); i-- > 0;) {
        if (views_[i]->isEqualCharacter(record)) {
            return views_[i].get();
        }
    }
    return nullptr;
}

void BattleCharacterFieldLayer::updateView()
{
    // Views with a freed slot are redrawn too, which lets a revived hero stand up again.
    for (const BattleCharacterLayerPtr& view : views_) {
        view->updateView();
    }
}
