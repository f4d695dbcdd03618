#pragma once
// The item selection of a chosen sale: the grid of every unworn, non-favourite item of any
// rarity (best first) from the bottom of the content area, and above it the panel of the item
// tapped last. A tap marks or unmarks an item; the header's second button ("BT_SALE") sells the
// marked items after a yes/no question with the counts and the total, then the sell menu opens
// again.
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"

#include <memory>

class ItemListLayer;

class ShopItemSelectScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 12;
    static constexpr const char* kListName = "ll";
    static constexpr const char* kPanelName = "panel";

    static ScenePtr createScene();
    static std::shared_ptr<ShopItemSelectScene> create();

    void onBack() override;
    // The chosen sale (the header's second button).
    void onHeaderSecond() override;
    void onItem(const DataModelPtr& item);

    const std::shared_ptr<ItemListLayer>& getItemList() const { return list_; }
    int getShownUid() const { return shownUid_; }

  private:
    void build();
    void showPanel(const DataModelPtr& item);

    std::shared_ptr<ItemListLayer> list_;
    int shownUid_ = -1;
};
