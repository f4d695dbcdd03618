#pragma once
// What the game asks of the device: its language and opening a web page.
#include <string>

class Device
{
  public:
    // The device's preferred language as a lower-case ISO 639 code ("ja", "en"): the override
    // when one is set, else SDL's preferred locales, else $LC_ALL, $LC_MESSAGES, $LANG; "en"
    // when nothing says.
    static std::string getLanguageCode();
    static bool isJapanese() { return getLanguageCode() == "ja"; }
    // "" removes the override.
    static void setLanguageOverride(const std::string& code);

    // Opens an http, https or mailto address in the browser; other schemes are refused (an
    // address from data must not start programs or open files). In headless mode nothing is
    // opened; the address is only remembered. False when refused or the system failed.
    static bool openUrl(const std::string& url);
    static const std::string& getLastOpenedUrl();
    static void setHeadless(bool headless);
};
