#pragma once
// Device calls the game makes into the app's platform side. The platform layer installs the
// handler at start-up; until it does (tests, tools, the desktop without a stand-in) the calls
// do nothing.
#include <functional>

class DeviceUtility
{
  public:
    using SleepHandler = std::function<void(bool keepAwake)>;

    // Asks the platform to keep the screen awake (true) or to allow sleep again (false).
    static void setSleepDisable(bool on);

    // Installs the platform's handler; an empty handler restores the no-op.
    static void setSleepHandler(SleepHandler handler);

  private:
    static SleepHandler& sleepHandler();
};
