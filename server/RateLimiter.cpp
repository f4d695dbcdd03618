/*
 * Admits or refuses one event of a key against a mutex-guarded table of counts that is emptied
 * when the minute changes.
 */
#include "server/RateLimiter.h"

#include <chrono>

bool RateLimiter::allow(const std::string& key, bool& firstRefusal)
{
    firstRefusal = false;
    if (perMinute_ <= 0) {
        return true;
    }
    int64_t minute = std::chrono::duration_cast<std::chrono::minutes>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    std::lock_guard lock(mutex_);
    if (minute != minute_) {
        counts_.clear();
        minute_ = minute;
    }
    Count& count = counts_[key];
    if (count.events < perMinute_) {
        ++count.events;
        return true;
    }
    // Read before the flag is set: with a limit of 3, event 4 of the minute gives true and event 5
    // false.
    firstRefusal = !count.refused;
    count.refused = true;
    return false;
}
