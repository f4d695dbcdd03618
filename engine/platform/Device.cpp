/*
 * Finds the device's language by trying sources in order, and passes addresses with an accepted
 * scheme to the system or to a recording. The override, the last address and the record-only flag
 * are function-local statics, so they hold for the whole process and are built on first use.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

std::string& languageOverride()
{
    static std::string value;
    return value;
}

std::string& lastUrl()
{
    static std::string value;
    return value;
}

bool& recordOnlyFlag()
{
    static bool value = false;
    return value;
}

// "ja_JP.UTF-8" -> "ja"; "C" and "POSIX" say nothing.
std::string languageOf(const char* locale)
{
    if (!locale || !*locale) {
        return "";
    }
    std::string code;
    for (const char* p = locale; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    // Reading stops at the first non-letter, so "C.UTF-8" gives "c" and is dropped, while a
    // three-letter code such as "fil" passes.
    if (code == "c" || code == "posix" || code.size() < 2 || code.size() > 3) {
        return "";
    }
    return code;
}

} // namespace

std::string Device::getLanguageCode()
{
    if (!languageOverride().empty()) {
        return languageOverride();
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code = locales[0].language ? languageOf(locales[0].language) : "";
        SDL_free(locales);
        if (!code.empty()) {
            return code;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string code = languageOf(std::getenv(name));
        if (!code.empty()) {
            return code;
        }
    }
    return "en";
}

void Device::setLanguageOverride(const std::string& code)
{
    // Goes through the same parsing, so "ja_JP" is stored as "ja", and "english", with seven
    // letters, stores nothing and so removes the override.
    languageOverride() = languageOf(code.c_str());
}

bool Device::openUrl(const std::string& url)
{
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool allowed = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                   lower.rfind("mailto:", 0) == 0;
    if (!allowed || url.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    // Stored before the outcome is known: a failed SDL call still leaves this address as the last
    // one, while a refused address leaves the earlier one in place.
    lastUrl() = url;
    const char* log = std::getenv("SABLECREST_URL_LOG");
    if (log && *log) {
        std::ofstream(log, std::ios::app) << url << "\n";
        return true;
    }
    if (recordOnlyFlag()) {
        return true;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

const std::string& Device::getLastOpenedUrl()
{
    return lastUrl();
}

void Device::setRecordOnly(bool recordOnly)
{
    recordOnlyFlag() = recordOnly;
}
