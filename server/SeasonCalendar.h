#pragma once
// Seasons and periods of the ranking, computed from three numbers of the configuration: the
// start time of the first season, the length of a season and the number of periods in a
// season.
//
// Seasons are numbered from 0, as the game receives them on the wire (it shows season s as
// "Season s + 1", and picks its ranking map from s); periods are numbered from 1. A season is
// cut into periods of equal length (seasonLength / periods, whole seconds); the last period
// also takes the remainder, so a season always ends exactly seasonLength after it began.
// Before the start time there is no season: at() answers season -1, period 0, ending at the
// start time. The period before the first period of season 0 is that same "none".
#include <cstdint>

struct SeasonPeriod
{
    static constexpr int kNoSeason = -1;

    int season = kNoSeason;
    int period = 0;
    int64_t periodStart = 0;
    int64_t periodEnd = 0; // the first second after the period
    int64_t seasonEnd = 0; // the first second after the season

    bool isNone() const { return season < 0 || period <= 0; }
};

class SeasonCalendar
{
  public:
    // periods and seasonLength are clamped to at least 1 and periods seconds.
    SeasonCalendar(int64_t start, int64_t seasonLength, int periods);

    // The season and period running at the unix time now.
    SeasonPeriod at(int64_t now) const;
    // The named period with its times; none (season -1, period 0) for a number out of range.
    SeasonPeriod period(int season, int period) const;
    // The period before p (none when p is the first or none).
    SeasonPeriod previous(const SeasonPeriod& p) const;

    // The season number the game receives on the wire for a season of this calendar: the
    // calendar counts as the wire does, and the admin commands take these numbers; the game
    // picks its ranking map from the number it receives.
    static int wireSeason(int season) { return season; }
    // The number the player sees for a season ("Season s + 1" on the game's screens), which
    // `admin seasons` prints beside the wire's.
    static int shownSeason(int season) { return season + 1; }
    // The seconds to add to the clock at now so that it stands offsetIntoPeriod seconds into
    // the first period of season (a rehearsal of that season; tests pin their season this way).
    int64_t clockOffsetFor(int season, int64_t now, int64_t offsetIntoPeriod) const
    {
        return start_ + static_cast<int64_t>(season) * seasonLength_ + offsetIntoPeriod - now;
    }

    int periodsPerSeason() const { return periods_; }
    int64_t start() const { return start_; }
    int64_t seasonLength() const { return seasonLength_; }

  private:
    int64_t start_;
    int64_t seasonLength_;
    int periods_;
    int64_t periodLength_;
};
