#pragma once
// The app's life-cycle handlers. Start: the design resolution (640 × 1136, fill and crop),
// 60 frames a second, analytics with its tracking id, the director with its sound, dialogs
// and ads connected, then the loading screen. Background (and, on the desktop, closing the
// window): the frame loop stops and the game saves. Foreground: the frame loop runs again.
#include "engine/app/App.h"

#include <memory>

class DesktopAdPlatform;

class AppDelegate
{
  public:
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 1136.0f;

    // The handlers for App::run. analyticsLog: also append analytics events to
    // "<writable dir>analytics.jsonl".
    static AppHandlers handlers(bool analyticsLog);

    static bool onStart(bool analyticsLog);
    static void onBackground();
    static void onForeground();

    // The desktop ad stand-in (created by onStart).
    static DesktopAdPlatform* getAdPlatform();
};
