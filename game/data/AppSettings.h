#pragma once
// The settings of a build: the three 16-byte keys (save file, master data, ranking traffic),
// the ranking server's base address, the store, feedback-form and social-media addresses and
// the analytics id, and the time limits of a ranking server exchange.
//
// Defaults come from content/settings.json, compiled in. Each can be overridden for a local
// run or a test, first by set() (the command line), then by the environment variable
// SABLECREST_<NAME IN CAPITALS> (for example SABLECREST_RANKING_SERVER_URL).
#include <map>
#include <string>

class AppSettings
{
  public:
    static AppSettings& getInstance();

    // The value of a setting; empty when it is unknown.
    std::string get(const std::string& name) const;
    void set(const std::string& name, const std::string& value);
    void clearOverrides() { overrides_.clear(); }

    std::string saveKey() const { return get("save_key"); }
    std::string masterDataKey() const { return get("master_data_key"); }
    std::string clientKey() const { return get("client_key"); }
    std::string rankingServerUrl() const { return get("ranking_server_url"); }
    // Milliseconds a ranking exchange may take to connect and in all; a missing, non-numeric
    // or non-positive setting gives 5000 and 15000.
    long rankingConnectTimeoutMs() const;
    long rankingTimeoutMs() const;

  private:
    AppSettings();

    long positiveMs(const std::string& name, long fallback) const;

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> overrides_;
};
