#pragma once
// The shop top: the gold gacha, the dia gacha, the inventory extension and the sell menu, as
// four stacked buttons named "shop_<n>" with n the onMenu number (1, 2, 4, 3 from the top).
#include "game/screens/common/MenuScreen.h"

class ShopTopScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 8;
    // The shop's buttons are named this prefix and their kind.
    static constexpr const char* kShopButtonPrefix = "shop_";

    static ScenePtr createScene();
    static std::shared_ptr<ShopTopScene> create();

    void onBack() override;
    // 1 gold gacha, 2 dia gacha, 3 sell menu, 4 inventory extension.
    void onMenu(int kind);

  private:
    void build();
    void onInventoryExtend();
};
