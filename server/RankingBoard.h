#pragma once
// The ranking documents the server hands out, one per period:
// {"create_date": unix time it was built, "ranking_data": [{"uid", "rank", "score", "party"}]}
// with ranks from 1 in storage order (points, then the earlier submission).
//
// The running period's document is rebuilt at most once per interval: a fetch that finds it
// older serves the fresh one it builds, while fetches arriving during a rebuild are served the
// previous one. A closed period's document is built once, kept in storage as final (so every
// server process over one database hands out the same one) and never rebuilt. When it cannot
// be kept (a full disk), the built one is handed out all the same and keeping it is tried
// again a fetch after the interval.
#include "server/SeasonCalendar.h"
#include "server/storage/Storage.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class RankingBoard
{
  public:
    // A closed period becomes final this long after its end, so that a score answered by
    // another process just before the end (its clock a little behind) is still counted.
    static constexpr int64_t kFinalGrace = 30;

    RankingBoard(Storage& storage, int64_t interval, int size);

    // The document of period p as compact JSON; throws StorageError.
    std::shared_ptr<const std::string> document(const SeasonPeriod& p, int64_t now);
    // The document built straight from storage, as `admin ranking` prints it.
    std::string build(const SeasonPeriod& p, int64_t now);

  private:
    struct Cached
    {
        std::shared_ptr<const std::string> text;
        int64_t builtAt = 0;
        bool final = false;
    };

    std::shared_ptr<const std::string> finalDocument(const SeasonPeriod& p, int64_t now);
    std::shared_ptr<const std::string> cached(const SeasonPeriod& p, int64_t now, bool& fresh);

    Storage& storage_;
    int64_t interval_;
    int size_;
    std::mutex mutex_;
    std::mutex buildMutex_;
    std::map<std::pair<int, int>, Cached> cache_;
};
