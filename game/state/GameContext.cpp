/*
 * Answers lookups from the master data and from two parts of the player's state, the language and
 * the finished tutorials. Numbers and texts come from masterData_ and fall back to a default while
 * it is not set. The language is worked out anew at each text lookup, so a change shows in the
 * next text fetched.
 */
#include "game/state/GameContext.h"

#include "game/state/GameDataPool.h"

GameContext& GameContext::getInstance()
{
    static GameContext instance;
    return instance;
}

GameDataPool& GameContext::getPool() const
{
    return GameDataPool::getInstance();
}

float GameContext::getStValue(std::string_view path) const
{
    if (!masterData_) {
        return 0.0f;
    }
    return static_cast<float>(masterData_->getDouble(path, 0.0));
}

float GameContext::getGameBalanceValue(std::string_view name) const
{
    if (name.empty()) {
        return 0.0f;
    }
    std::string path = "BalanceData.GameBalance.";
    path.append(name);
    path += ".value";
    return getStValue(path);
}

std::string GameContext::getLanguage(std::string_view key) const
{
    const char* code = getCurrentLanguage() == kLanguageJapanese ? "jp" : "en";
    DataModelPtr texts = masterData_ ? masterData_->getData("Language.data") : nullptr;
    DataValuePtr entry = texts ? texts->get(key, true) : nullptr;
    // An entry that is not a model is treated like a missing key.
    if (entry && entry->isModel()) {
        return entry->modelValue()->getString(code, "");
    }
    std::string missing = code;
    missing += ':';
    missing.append(key);
    missing += " None";
    return missing;
}

int GameContext::getCurrentLanguage() const
{
    int stored = GameDataPool::getInstance().getInt("language", -1);
    if (stored != -1) {
        // A stored value other than 9 reads as English; -1 means nothing is stored and leaves the
        // choice to the device.
        return stored == kLanguageJapanese ? kLanguageJapanese : kLanguageEnglish;
    }
    return deviceJapanese_ ? kLanguageJapanese : kLanguageEnglish;
}

void GameContext::changeLanguage()
{
    // Starts from the language in effect, not the stored one. On a Japanese device with nothing
    // stored, the first call writes 0, which from then on overrides the device.
    int next = getCurrentLanguage() == kLanguageJapanese ? kLanguageEnglish : kLanguageJapanese;
    GameDataPool::getInstance().setInt(next, "language");
}

bool GameContext::isTutorialDone(int n) const
{
    DataModelPtr tutorials = GameDataPool::getInstance().getData("tutorial");
    if (!tutorials) {
        return false;
    }
    DataValuePtr flag = tutorials->get(std::to_string(n), true);
    return flag && flag->toInt(0) == 1;
}

void GameContext::tutorialDone(int n)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr tutorials = pool.getData("tutorial");
    if (!tutorials) {
        tutorials = DataModel::create();
        // Attached before the flag is written, which relies on the pool holding this same model.
        pool.setData(tutorials, "tutorial");
    }
    tutorials->setInt(1, std::to_string(n));
}
