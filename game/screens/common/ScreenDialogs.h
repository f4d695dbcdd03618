#pragma once
// The dialogs every menu screen opens, through the director's dialog presenter: an OK notice by
// message key or with a text of its own, and a yes/no question whose onYes runs on the first
// (yes) button only. Without a presenter (tools, some tests) nothing is shown.
#include <functional>
#include <string>

class ScreenDialogs
{
  public:
    // An OK dialog with the text of the key.
    static void showNotice(const std::string& key);
    // An OK dialog with the text as it is.
    static void showText(const std::string& text);
    // A yes/no dialog with the message and the texts of the two button keys.
    static void askYesNo(const std::string& message, const std::string& yesKey,
                         const std::string& noKey, std::function<void()> onYes);
};
