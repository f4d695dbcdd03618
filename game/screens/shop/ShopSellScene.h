#pragma once
// The sell menu: choose items to sell ("sell_1"), sell in bulk ("sell_2": every unworn,
// non-favourite common, rare or epic item after a yes/no question with the counts and the
// total) and the auto-sell settings ("sell_4").
#include "game/screens/common/MenuScreen.h"

class ShopSellScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 8;
    // The sale buttons are named this prefix and their kind.
    static constexpr const char* kSellButtonPrefix = "sell_";

    static ScenePtr createScene();
    static std::shared_ptr<ShopSellScene> create();

    void onBack() override;
    // 1 item selection, 2 bulk sale, 4 auto-sell settings.
    void onMenu(int kind);

  private:
    void build();
    void onBulkSale();
};
