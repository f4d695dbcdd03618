#pragma once
// Where analytics events go on this build: nowhere outside the machine. Events are kept in
// memory (the last kMaxEvents) and, when a file is set, appended to it as one JSON object per
// line: {"category":..,"action":..,"label":..,"value":..}. A file that cannot be opened is
// skipped quietly; the game never waits for or fails on analytics.
#include <cstddef>
#include <deque>
#include <string>

class AnalyticsSink
{
  public:
    struct Event
    {
        std::string category;
        std::string action;
        std::string label;
        int value = 0;
        bool operator==(const Event&) const = default;
    };
    static constexpr size_t kMaxEvents = 1000;

    void setTrackingId(const std::string& id) { trackingId_ = id; }
    const std::string& getTrackingId() const { return trackingId_; }
    // Appends JSON lines to path from now on; "" stops writing.
    void setFile(const std::string& path) { file_ = path; }

    void record(const Event& event);
    const std::deque<Event>& events() const { return events_; }
    void clear() { events_.clear(); }

    // One event as a JSON object on one line, strings escaped.
    static std::string toJsonLine(const Event& event);

  private:
    std::string trackingId_;
    std::string file_;
    std::deque<Event> events_;
};
