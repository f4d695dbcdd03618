#pragma once
// The desktop's side of the device calls: keeping the screen awake while a battle runs (the
// screen saver is held off).
class DesktopDevice
{
  public:
    static void setSleepDisable(bool on);
    static bool isSleepDisabled() { return sleepDisabled_; }

  private:
    static inline bool sleepDisabled_ = false;
};
