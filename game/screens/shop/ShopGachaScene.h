#pragma once
// One gacha screen: the five draws of a kind (0: "ngacha_1" ... "ngacha_5" for gold, 1:
// "sgacha_1" ... "sgacha_5" for dia), each a button named "gacha_<k>" with its price and its
// caption. A draw refuses a full bag ("DL_ITEMMAX") and a price the player cannot pay
// ("DL_COST") before taking anything; a drawn item is shown in the item dialog, with the gold
// it fetched when it was sold at once. No draw starts while the last one is on screen.
#include "game/screens/common/MenuScreen.h"

#include <string>

class ShopGachaScene : public MenuScreen
{
  public:
    static constexpr int kHeaderType = 8;
    static constexpr int kDraws = 5;
    // The chests are named this prefix and their index.
    static constexpr const char* kChestButtonPrefix = "gacha_";

    static ScenePtr createScene(int kind);
    static std::shared_ptr<ShopGachaScene> create(int kind);

    // The entry key of draw k (1 ... 5) of the kind.
    static std::string getEntryKey(int kind, int k);
    // The colour scheme of draw k: 1 ... 5 for gold, 11, 8, 9, 3, 14 for dia.
    static int getScheme(int kind, int k);

    void onBack() override;
    void onGacha(const std::string& key);
    int getKind() const { return kind_; }

  private:
    void build();

    int kind_ = 0;
    bool drawOnScreen_ = false;
};
