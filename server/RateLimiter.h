#pragma once
// Counts events per key (a peer's address, a user) in windows of one minute of the steady
// clock, so that one client cannot create users or submit scores without end: allow() says
// whether one more event of the key fits in this minute's limit, and counts it when it does.
// The counts start over each minute, so the table never holds more keys than one minute saw.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter
{
  public:
    // perMinute 0: no limit.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // firstRefusal is set when this is the key's first refusal of the minute (log that one).
    bool allow(const std::string& key, bool& firstRefusal);
    int perMinute() const { return perMinute_; }

  private:
    struct Count
    {
        int events = 0;
        bool refused = false;
    };

    int perMinute_;
    std::mutex mutex_;
    int64_t minute_ = -1;
    std::unordered_map<std::string, Count> counts_;
};
