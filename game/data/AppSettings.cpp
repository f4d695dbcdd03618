/*
 * Answers setting lookups by name from one shared instance. The constructor fills the defaults
 * once, while set() writes only to the overrides, so clearing those uncovers the lower layers
 * again. The time limits also go through get() on each call, so a later override takes effect at
 * the next read.
 */
#include "game/data/AppSettings.h"

#include "game/data/DataSerializer.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

// The text of content/settings.json, generated into the build.
extern const char* const kSettingsDefaultsJson;

AppSettings& AppSettings::getInstance()
{
    static AppSettings instance;
    return instance;
}

AppSettings::AppSettings()
{
    DataModelPtr parsed = DataSerializer::parseJson(kSettingsDefaultsJson);
    if (!parsed) {
        return;
    }
    parsed->forEach([&](const std::string& key, const DataValuePtr& value) {
        defaults_[key] = value->toString("");
    });
}

std::string AppSettings::get(const std::string& name) const
{
    if (auto it = overrides_.find(name); it != overrides_.end()) {
        return it->second;
    }
    std::string variable = "SABLECREST_";
    // toupper is undefined for negative values, which a plain char may hold, hence the cast.
    for (char c : name) {
        variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (const char* fromEnvironment = std::getenv(variable.c_str())) {
        return fromEnvironment;
    }
    auto it = defaults_.find(name);
    return it == defaults_.end() ? std::string() : it->second;
}

void AppSettings::set(const std::string& name, const std::string& value)
{
    overrides_[name] = value;
}

long AppSettings::positiveMs(const std::string& name, long fallback) const
{
    std::string text = get(name);
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "5000ms" stops early and gives the fallback, as does a
    // value too large for long.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        return fallback;
    }
    return value;
}

long AppSettings::rankingConnectTimeoutMs() const
{
    return positiveMs("ranking_connect_timeout_ms", 5000);
}

long AppSettings::rankingTimeoutMs() const
{
    return positiveMs("ranking_timeout_ms", 15000);
}
