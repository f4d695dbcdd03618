#pragma once
// The UI fixture plus what the battle's views need: an icon entry for buffs, effect sheets of
// the ids the views play, and fighter records of the fixture's "walker" look.
#include "game/ui/BattleEffectTable.h"
#include "tests/ui/UiFixture.h"

class BattleViewTest : public UiTest
{
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override
    {
        UiTest::SetUp();
        master_->setData(DataModel::createWithJson(R"({"icon": {
            "bf_guard": {"type": 1, "file": "buffs.png", "x": 0, "y": 0, "w": 16, "h": 16},
            "bf_slow": {"type": 1, "file": "buffs.png", "x": 16, "y": 0, "w": 16, "h": 16}}})"),
                         "Resources");
        addPicture("res/icon/buffs.png", 32, 16);
        for (int id : {BattleEffectTable::kEliteFront, BattleEffectTable::kEliteBack,
                       BattleEffectTable::kSuperSkillFlash, BattleEffectTable::kLevelUp,
                       BattleEffectTable::kMinionEntry}) {
            const BattleEffectRow* row = BattleEffectTable::getRow(id);
            addPicture(row->file, row->columns * 8, row->rows * 8);
        }
    }

    // A fighter of the fixture's look.
    static DataModelPtr fighter(int hp, bool hero = true)
    {
        DataModelPtr c = DataModel::create();
        c->setString("walker", "image_info");
        c->setInt(hp, "hp");
        c->setInt(hero ? 1 : 0, "is_hero");
        return c;
    }
    // A timed buff of that type and icon with left of max seconds to go.
    static DataModelPtr timedBuff(DataModelPtr c, int type, const char* icon, double left,
                                  double max)
    {
        DataModelPtr buff = DataModel::create();
        buff->setInt(type, "type");
        buff->setString(icon, "icon");
        buff->setDouble(left, "limit_time");
        buff->setDouble(max, "limit_max");
        DataModelPtr buffs = c->getData("buff");
        if (!buffs) {
            buffs = DataModel::create();
            c->setData(buffs, "buff");
        }
        buffs->setData(buff, std::to_string(type));
        return buff;
    }
    // The frame in which a step of that many seconds ends (60 frames a second).
    static int framesOf(double seconds)
    {
        return static_cast<int>(std::ceil(seconds * 60 - 1e-6));
    }
};
