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
    // address from data must not start programs or open files). False when refused or the
    // system failed.
    //
    // A recording stand-in takes the place of the browser in headless runs, under the
    // autoplay (setRecordOnly) and whenever $SABLECREST_URL_LOG names a file (the window
    // tests): nothing is opened, the address is remembered and, with $SABLECREST_URL_LOG,
    // appended to that file as a line of its own.
    static bool openUrl(const std::string& url);
    static const std::string& getLastOpenedUrl();
    static void setRecordOnly(bool recordOnly);
};
