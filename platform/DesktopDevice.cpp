/*
 * Switches SDL's screen saver off or on and remembers the choice.
 */
#include "platform/DesktopDevice.h"

#include <SDL.h>

void DesktopDevice::setSleepDisable(bool on)
{
    sleepDisabled_ = on;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}
