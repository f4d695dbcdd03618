#pragma once
// The equipment choice for one slot of the current hero ("current_equip_type"): the bag's free
// items of that type in the hero's categories, highest score first, with the item worn in the
// slot in front; items above the hero's level carry the level-error mark. Tapping an item
// slides its panel in; the panel's button equips it (refused with "DL_REQ_LV" above the
// hero's level) and returns to the hero detail, as does back.
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"
#include "game/screens/equip/ItemListLayer.h"

class ItemEquipSelectScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 2;
    static constexpr float kSlideSeconds = 0.1f;
    static constexpr const char* kListName = "item_list";
    static constexpr const char* kPanelName = "item_panel";

    static ScenePtr createScene();
    static std::shared_ptr<ItemEquipSelectScene> create();

    // The items listed for the hero and slot type, worn item first.
    static std::vector<DataModelPtr> getEquipCandidates(const DataModelPtr& hero, int type);

    void onBack() override;
    void showItemDetail(const DataModelPtr& item);
    void onEquip(const DataModelPtr& item);
    const std::shared_ptr<ItemListLayer>& getItemList() const { return list_; }
    int getShownUid() const { return shownUid_; }

  private:
    void build();

    DataModelPtr hero_;
    std::shared_ptr<ItemListLayer> list_;
    NodePtr panel_;
    int shownUid_ = -1;
    Rect panelArea_;
};
