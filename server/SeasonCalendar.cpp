/*
 * Turns a unix time into a season and period by integer division, and season and period numbers
 * back into times. at() and previous() leave the bounds of a running period to period(), so they
 * share its range check and its longer last period.
 */
#include "server/SeasonCalendar.h"

#include <algorithm>

SeasonCalendar::SeasonCalendar(int64_t start, int64_t seasonLength, int periods)
    : start_(start), periods_(std::max(1, periods))
{
    // Set in the body because periods_ is declared after seasonLength_ and so has no value yet
    // when that member is initialised. The minimum keeps periodLength_ at 1 or more, so at() does
    // not divide by zero.
    seasonLength_ = std::max<int64_t>(seasonLength, periods_);
    periodLength_ = seasonLength_ / periods_;
}

SeasonPeriod SeasonCalendar::at(int64_t now) const
{
    if (now < start_) {
        SeasonPeriod none;
        none.periodEnd = start_;
        none.seasonEnd = start_;
        return none;
    }
    int64_t seasonIndex = (now - start_) / seasonLength_;
    int64_t intoSeason = now - start_ - seasonIndex * seasonLength_;
    // With a season of 100 s in 3 periods, a period is 33 s; second 99 gives 99 / 33 = 3, held to
    // index 2, the last period.
    int64_t periodIndex = std::min<int64_t>(intoSeason / periodLength_, periods_ - 1);
    return period(static_cast<int>(seasonIndex), static_cast<int>(periodIndex + 1));
}

SeasonPeriod SeasonCalendar::period(int season, int period) const
{
    SeasonPeriod p;
    if (season < 0 || period < 1 || period > periods_) {
        return p;
    }
    int64_t seasonStart = start_ + season * seasonLength_;
    p.season = season;
    p.period = period;
    p.periodStart = seasonStart + (period - 1) * periodLength_;
    p.seasonEnd = seasonStart + seasonLength_;
    p.periodEnd = period == periods_ ? p.seasonEnd : p.periodStart + periodLength_;
    return p;
}

SeasonPeriod SeasonCalendar::previous(const SeasonPeriod& p) const
{
    if (p.isNone()) {
        return {};
    }
    if (p.period > 1) {
        return period(p.season, p.period - 1);
    }
    return period(p.season - 1, periods_);
}
