/*
 * Holds the sprite sheet, grid, scale and speed of each battle effect and turns an effect id into
 * the values needed to play it. A row's position is its id, so inserting or reordering rows
 * changes which effect existing ids show. A scale or speed of 0 in a row means the default, and
 * which default depends on whether getPlay or getRepeatPlay reads it. Several ids may share one
 * sheet: 30, 42 and 43 differ only in one number. Both readers go through getRow, so an invalid id
 * is turned down in one place, and the table itself is constant.
 */
#include "game/ui/BattleEffectTable.h"

namespace {

// Indexed by effect id.
constexpr BattleEffectRow kRows[BattleEffectTable::kCount] = {
    {"res/effect/tessel/tess-btleffect001.png", 5, 1, 0.0f, 0.0f},    // 0
    {"res/effect/tessel/tess-btleffect002.png", 9, 1, 0.0f, 0.0f},    // 1
    {"res/effect/tessel/tess-btleffect003.png", 5, 1, 0.0f, 0.0f},    // 2
    {"res/effect/tessel/tess-btleffect004.png", 7, 1, 0.0f, 0.0f},    // 3
    {"res/effect/tessel/tess-btleffect005.png", 9, 1, 2.5f, 0.0f},    // 4
    {"res/effect/tessel/tess-btleffect006.png", 7, 1, 0.0f, 0.0f},    // 5
    {"res/effect/tessel/tess-btleffect007.png", 14, 1, 2.0f, 2.0f},   // 6
    {"res/effect/tessel/tess-btleffect008.png", 8, 1, 0.0f, 0.0f},    // 7
    {"res/effect/tessel/tess-btleffect009.png", 8, 1, 0.0f, 0.0f},    // 8
    {"res/effect/tessel/tess-btleffect010.png", 8, 1, 0.0f, 0.0f},    // 9
    {"res/effect/tessel/tess-btleffect011.png", 1, 15, 0.0f, 0.0f},   // 10
    {"res/effect/tessel/tess-btleffect012.png", 1, 9, 0.0f, 0.0f},    // 11
    {"res/effect/tessel/tess-btleffect013.png", 1, 8, 0.0f, 0.0f},    // 12
    {"res/effect/tessel/tess-btleffect014.png", 8, 1, 2.0f, 0.0f},    // 13
    {"res/effect/tessel/tess-btleffect015.png", 8, 1, 0.0f, 0.0f},    // 14
    {"res/effect/tessel/tess-btleffect016.png", 8, 1, 0.0f, 0.0f},    // 15
    {"res/effect/tessel/tess-btleffect017.png", 8, 1, 0.0f, 0.0f},    // 16
    {"res/effect/tessel/tess-btleffect018.png", 8, 1, 0.0f, 0.0f},    // 17
    {"res/effect/tessel/tess-btleffect019.png", 10, 1, 0.0f, 2.0f},   // 18
    {"res/effect/tessel/tess-btleffect020.png", 10, 1, 0.0f, 0.0f},   // 19
    {"res/effect/tessel/tess-btleffect121.png", 5, 2, 0.0f, 0.0f},    // 20
    {"res/effect/tessel/tess-btleffect122.png", 5, 2, 0.0f, 0.0f},    // 21
    {"res/effect/tessel/tess-btleffect123.png", 5, 2, 0.0f, 0.0f},    // 22
    {"res/effect/tessel/tess-mapeffect001.png", 8, 1, 0.0f, 0.0f},    // 23
    {"res/effect/tessel/tess-btleffect155.png", 5, 3, 2.0f, 2.5f},    // 24
    {"res/effect/tessel/tess-mapeffect006.png", 11, 1, 0.0f, 0.0f},   // 25
    {"res/effect/tessel/tess-mapeffect008.png", 10, 1, 0.5f, 1.5f},   // 26
    {"res/effect/tessel/tess-mapeffect008.png", 10, 1, 0.0f, 1.5f},   // 27
    {"res/effect/tessel/tess-btleffect037.png", 8, 1, 0.0f, 0.0f},    // 28
    {"res/effect/tessel/tess-btleffect042.png", 8, 1, 2.6f, 2.3f},    // 29
    {"res/effect/tessel/tess-btleffect135.png", 5, 2, 3.0f, 0.0f},    // 30
    {"res/effect/tessel/tess-mapeffect013a-1.png", 5, 2, 1.5f, 7.0f}, // 31
    {"res/effect/tessel/tess-mapeffect013a-2.png", 5, 2, 1.5f, 7.0f}, // 32
    {"res/effect/tessel/tess-mapeffect013b-1.png", 5, 2, 1.5f, 7.0f}, // 33
    {"res/effect/tessel/tess-mapeffect013b-2.png", 5, 2, 1.5f, 7.0f}, // 34
    {"res/effect/tessel/tess-mapeffect013c-1.png", 5, 2, 1.5f, 7.0f}, // 35
    {"res/effect/tessel/tess-mapeffect013c-2.png", 5, 2, 1.5f, 7.0f}, // 36
    {"res/effect/mirl/mirl-1.png", 5, 3, 1.5f, 2.0f},                 // 37
    {"res/effect/mirl/mirl-2.png", 5, 2, 1.5f, 2.0f},                 // 38
    {"res/effect/mirl/mirl-3.png", 5, 2, 1.5f, 2.0f},                 // 39
    {"res/effect/mirl/mirl-4.png", 5, 3, 1.5f, 2.0f},                 // 40
    {"res/effect/mirl/mirl-5.png", 5, 3, 1.5f, 2.0f},                 // 41
    {"res/effect/tessel/tess-btleffect135.png", 5, 2, 5.0f, 0.0f},    // 42
    {"res/effect/tessel/tess-btleffect135.png", 5, 2, 7.0f, 0.0f},    // 43
    {"res/effect/mirl/mirl-6.png", 5, 4, 1.5f, 0.0f},                 // 44
    {"res/effect/mirl/mirl-7.png", 5, 4, 1.5f, 0.0f},                 // 45
    {"res/effect/mirl/mirl-8.png", 5, 2, 1.5f, 0.0f},                 // 46
    {"res/effect/mirl/mirl-9.png", 5, 4, 0.0f, 0.0f},                 // 47
    {"res/effect/mirl/mirl-10.png", 5, 2, 0.0f, 0.0f},                // 48
    {"res/effect/mirl/mirl-11.png", 5, 3, 0.0f, 0.0f},                // 49
    {"res/effect/mirl/mirl-12.png", 5, 3, 0.0f, 2.0f},                // 50
    {"res/effect/mirl/mirl-13.png", 5, 2, 0.0f, 2.0f},                // 51
    {"res/effect/mirl/mirl-14.png", 5, 2, 0.0f, 2.0f},                // 52
    {"res/effect/mirl/mirl-15.png", 5, 2, 0.0f, 2.0f},                // 53
    {"res/effect/mirl/mirl-16.png", 5, 3, 0.0f, 2.0f},                // 54
    {"res/effect/mirl/mirl-17.png", 5, 2, 0.0f, 2.0f},                // 55
    {"res/effect/mirl/mirl-18.png", 5, 2, 0.0f, 2.0f},                // 56
    {"res/effect/mirl/mirl-19.png", 5, 3, 2.0f, 2.0f},                // 57
    {"res/effect/mirl/mirl-20.png", 5, 2, 0.0f, 2.0f},                // 58
};

} // namespace

// Returns null for an id that isValidId refuses; the check has to come before the indexing. The
// pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const BattleEffectRow* BattleEffectTable::getRow(int id)
{
    return isValidId(id) ? &kRows[id] : nullptr;
}

// Fills play for an effect shown once. An invalid id returns false before anything is written, so
// play then keeps its earlier contents and should not be used.
bool BattleEffectTable::getPlay(int id, float scaleFactor, BattleEffectPlay& play)
{
    const BattleEffectRow* row = getRow(id);
    if (!row) {
        return false;
    }
    play.file = row->file;
    play.columns = row->columns;
    play.rows = row->rows;
    // The factor applies to the row's scale and to the default alike: id 6 has 2.0, so a factor of
    // 1.5 gives 3.0. It is multiplied in as it is, so a factor of 0 gives a scale of 0, unlike in
    // getRepeatPlay.
    play.scale = (row->scale > 0 ? row->scale : kDefaultScale) * scaleFactor;
    // The speed does not follow scaleFactor; enlarging an effect leaves its timing alone. Id 6
    // plays at 2.0 whatever its size, and id 0, with 0 in its row, plays at kDefaultSpeed.
    play.speed = row->speed > 0 ? row->speed : kDefaultSpeed;
    // The thrust sheet is drawn lying down; the light pillar rises from where it is put.
    play.rotation = id == 4 ? 90.0f : 0.0f;
    // These two exceptions are tied to the ids, not to the table, so moving row 4 or row 23 means
    // changing the numbers here too. Rotation and anchor are assigned for the other ids as well,
    // so a reused play keeps neither from an earlier effect.
    play.anchor = id == 23 ? Vec2(0.5f, 0.0f) : Vec2(0.5f, 0.5f);
    return true;
}

// Fills play for a repeating effect, with its own defaults for rows that give no scale or speed,
// and with a factor for the speed too. As in getPlay, an invalid id returns false and leaves play
// untouched.
bool BattleEffectTable::getRepeatPlay(int id, float scaleFactor, float speedFactor,
                                      BattleEffectPlay& play)
{
    const BattleEffectRow* row = getRow(id);
    if (!row) {
        return false;
    }
    play.file = row->file;
    play.columns = row->columns;
    play.rows = row->rows;
    play.scale = row->scale > 0 ? row->scale : kDefaultRepeatScale;
    play.speed = row->speed > 0 ? row->speed : kDefaultRepeatSpeed;
    // A factor of 0 or less means no change, so a caller can pass 0 to keep the row's value or the
    // default. For id 6, factors of 1.5 and 0.5 give a scale of 3.0 and a speed of 1.0; factors of
    // 0 and 0 leave both at 2.0.
    if (scaleFactor > 0) {
        play.scale *= scaleFactor;
    }
    if (speedFactor > 0) {
        play.speed *= speedFactor;
    }
    // The exceptions getPlay makes do not apply here: id 4 is not turned and id 23 is anchored at
    // its centre.
    play.rotation = 0;
    play.anchor = Vec2(0.5f, 0.5f);
    return true;
}

// Measures the effect as getPlay sets it up, so for a row without a speed it reflects
// kDefaultSpeed and not the repeat default or a speed factor. The factor of 1.0 only fills the
// parameter, since getPlay derives the speed without it. An invalid id gives 0.0.
double BattleEffectTable::getDuration(int id)
{
    BattleEffectPlay play;
    return getPlay(id, 1.0f, play) ? play.getDuration() : 0.0;
}
