/*
 * Builds the ranking of a period as a JSON document and hands it out from a cache. While a period
 * runs, its document is rebuilt on request once it is interval_ old; from periodEnd + kFinalGrace
 * on, it is kept in storage and then served unchanged. Documents are immutable and shared by
 * pointer, so replacing a cache entry does not disturb a caller still using the old one. mutex_
 * guards the cache and is not held while a document is built.
 */
#include "server/RankingBoard.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

RankingBoard::RankingBoard(Storage& storage, int64_t interval, int size)
    : storage_(storage), interval_(interval), size_(size)
{
}

std::string RankingBoard::build(const SeasonPeriod& p, int64_t now)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("create_date");
    out.Int64(now);
    out.Key("ranking_data");
    out.StartArray();
    if (!p.isNone()) {
        int rank = 0;
        for (const RankingEntry& entry : storage_.topEntries(p.season, p.period, size_)) {
            out.StartObject();
            out.Key("uid");
            out.String(entry.uid.c_str(), static_cast<rapidjson::SizeType>(entry.uid.size()));
            out.Key("rank");
            out.Int(++rank);
            out.Key("score");
            out.Int64(entry.score);
            out.Key("party");
            // The party was checked and written compact by the server itself when stored.
            const std::string& party = entry.partyJson.empty() ? "[]" : entry.partyJson;
            out.RawValue(party.c_str(), party.size(), rapidjson::kArrayType);
            out.EndObject();
        }
    }
    out.EndArray();
    out.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

std::shared_ptr<const std::string> RankingBoard::document(const SeasonPeriod& p, int64_t now)
{
    if (!p.isNone() && now >= p.periodEnd + kFinalGrace) {
        return finalDocument(p, now);
    }
    bool fresh = false;
    std::shared_ptr<const std::string> text = cached(p, now, fresh);
    if (fresh) {
        return text;
    }
    // Stale or missing: one thread rebuilds; the others keep serving the previous document.
    std::unique_lock building(buildMutex_, std::defer_lock);
    // With no document to fall back on, text is null and try_lock is skipped, so the thread waits
    // for the lock below instead.
    if (text && !building.try_lock()) {
        return text;
    }
    if (!building.owns_lock()) {
        building.lock();
    }
    // Looked up again, as another thread may have finished the document while this one waited.
    text = cached(p, now, fresh);
    if (fresh) {
        return text;
    }
    auto built = std::make_shared<const std::string>(build(p, now));
    std::lock_guard lock(mutex_);
    cache_[{p.season, p.period}] = {built, now, false};
    return built;
}

std::shared_ptr<const std::string> RankingBoard::cached(const SeasonPeriod& p, int64_t now,
                                                        bool& fresh)
{
    std::lock_guard lock(mutex_);
    auto it = cache_.find({p.season, p.period});
    if (it == cache_.end()) {
        fresh = false;
        return nullptr;
    }
    // With an interval of 60, a document built at 1000 is fresh up to 1059 and stale at 1060; its
    // text is returned all the same.
    fresh = it->second.final || now - it->second.builtAt < interval_;
    return it->second.text;
}

std::shared_ptr<const std::string> RankingBoard::finalDocument(const SeasonPeriod& p,
                                                               int64_t now)
{
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find({p.season, p.period});
        // A live document, or one that could not be stored, is reused here until it is interval_
        // old. The floor of 1 lets it serve further calls with the same now even when interval_ is
        // 0.
        if (it != cache_.end() &&
            (it->second.final || now - it->second.builtAt < std::max<int64_t>(interval_, 1))) {
            return it->second.text;
        }
    }
    std::optional<std::string> kept = storage_.finalRanking(p.season, p.period);
    // This path does not take buildMutex_, so several threads may build at once; each serves what
    // keepFinalRanking() returns rather than its own text.
    if (!kept) {
        std::string built = build(p, now);
        try {
            kept = storage_.keepFinalRanking(p.season, p.period, built, now);
        } catch (const StorageError&) {
            // It cannot be written now (a full disk): the period's scores no longer change, so
            // the document is answered all the same, and kept on a fetch after the interval.
            auto text = std::make_shared<const std::string>(std::move(built));
            std::lock_guard lock(mutex_);
            cache_[{p.season, p.period}] = {text, now, false};
            return text;
        }
    }
    auto text = std::make_shared<const std::string>(std::move(*kept));
    std::lock_guard lock(mutex_);
    cache_[{p.season, p.period}] = {text, now, true};
    return text;
}
