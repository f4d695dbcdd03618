#pragma once
// What the rule classes need of the application core, without a window or sound: the master
// data, the setting document, message texts in the current language, balance constants, and
// the device language. The director owns this at run time and fills it at start; tests fill it
// with fixture master data.
//
// Every lookup works with no master data loaded: numbers read 0, texts read as
// "<code>:<key> None".
#include "game/data/DataModel.h"

#include <functional>
#include <string>
#include <string_view>

class GameDataPool;

class GameContext
{
  public:
    static constexpr int kLanguageJapanese = 9;
    static constexpr int kLanguageEnglish = 0;

    static GameContext& getInstance();

    // The player state (the save document) the rules read and change. The rule layer reaches
    // it only here, so the one place that says which state they work on is this one.
    GameDataPool& getPool() const;

    void setMasterData(DataModelPtr masterData) { masterData_ = std::move(masterData); }
    const DataModelPtr& getMasterData() const { return masterData_; }
    void setSettingData(DataModelPtr settingData) { settingData_ = std::move(settingData); }
    const DataModelPtr& getSettingData() const { return settingData_; }

    // The master data number at a dotted path; 0 when absent (or no master data).
    float getStValue(std::string_view path) const;
    // "BalanceData.GameBalance.<name>.value"; 0 for an empty name or an absent constant.
    float getGameBalanceValue(std::string_view name) const;

    // The text of a message key in the current language: "" when the entry lacks the
    // language, "<code>:<key> None" when the key is missing.
    std::string getLanguage(std::string_view key) const;
    // 9 (Japanese) or 0 (English): the save document's "language" when set, else the device.
    int getCurrentLanguage() const;
    // Flips the stored "language" between 9 and 0.
    void changeLanguage();
    void setDeviceLanguageJapanese(bool japanese) { deviceJapanese_ = japanese; }
    bool isDeviceLanguageJapanese() const { return deviceJapanese_; }

    // Finished tutorials live in the save document's "tutorial" tree, keyed by number.
    bool isTutorialDone(int n) const;
    void tutorialDone(int n);

    // Width in design units of the main content rectangle (the visible width, which is below
    // the design width on screens taller than the design). The application installs the
    // source; without one (tests, tools) it is the design width.
    static constexpr float kDesignWidth = 640.0f;
    void setMainContentWidthSource(std::function<float()> source)
    {
        mainContentWidthSource_ = std::move(source);
    }
    float getMainContentWidth() const
    {
        return mainContentWidthSource_ ? mainContentWidthSource_() : kDesignWidth;
    }

    // Set after a successful login to the ranking server; false at start.
    void setLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }
    bool isLoggedIn() const { return loggedIn_; }

  private:
    GameContext() = default;

    DataModelPtr masterData_;
    DataModelPtr settingData_;
    bool deviceJapanese_ = false;
    bool loggedIn_ = false;
    std::function<float()> mainContentWidthSource_;
};
