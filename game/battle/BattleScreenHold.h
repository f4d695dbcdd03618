#pragma once
// What a running battle asks of the device and the engine: the screen kept awake and the
// engine's time scale at the battle's speed. Each battle holds one from the moment it is built
// until it leaves the screen.
//
// Floors overlap: the next floor's battle is built while the last one is still on screen, so
// keep-awake is counted over all holders (on with the first, off only when the last lets go)
// and the time scale follows the holder that set it last; an older holder letting go leaves
// the newer one's scale alone.
class BattleScreenHold
{
  public:
    BattleScreenHold();
    ~BattleScreenHold();
    BattleScreenHold(const BattleScreenHold&) = delete;
    BattleScreenHold& operator=(const BattleScreenHold&) = delete;

    // Sets the engine's time scale and makes this holder the one it follows.
    void applySpeed(float scale);
    // Puts the time scale back to 1 when this holder set it last; otherwise nothing.
    void releaseSpeed();

    // Holders alive now (tests).
    static int getHolderCount();

  private:
    static int holders_;
    static const BattleScreenHold* speedOwner_;
};
