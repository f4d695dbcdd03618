#pragma once
// Small shared helpers: text replacement, number formatting, local time, splitting, and the
// random helpers the rules use for chances, weighted choices and shuffles. Every draw goes
// through Random::getInstance(), so seeding it makes the helpers reproducible.
#include "engine/base/Random.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BaseUtility
{
  public:
    // text with every occurrence of from replaced by to, scanning left to right and going on
    // after each inserted replacement (inserted text is never searched again). An empty from
    // changes nothing.
    static std::string replace(std::string_view text, std::string_view from, std::string_view to);
    // replace of from by the number in decimal, or with thousands commas when comma is true.
    static std::string replaceNumber(std::string_view text, std::string_view from, int64_t number,
                                     bool comma);
    // Decimal digits with "," between groups of three from the right: 1234567 gives
    // 1,234,567, -1234 gives -1,234, 999 stays 999.
    static std::string getCommaString(int64_t number);
    // The number in full-width digits (U+FF10 ... U+FF19, and U+FF0D for a minus): 42 gives
    // "４２".
    static std::string getFullWidthString(int64_t number);
    // The local date and time of a Unix time: year, month 1-12, day 1-31, hour, minute,
    // second. Six zeros when the time cannot be represented.
    static std::vector<int> convertUnixTime(int64_t seconds);
    // The pieces between separators: an empty piece before a leading separator or between two
    // adjacent ones is kept, nothing follows a trailing separator, an empty text gives no
    // pieces ("a..b" gives a, "", b; "a." gives a). An empty separator gives the text whole.
    static std::vector<std::string> stringSplit(std::string_view text, std::string_view separator);

    // True when a uniform random integer in [1, range] is below chance: randomChallenge(1, 100)
    // is never true, randomChallenge(range + 1, range) always.
    static bool randomChallenge(int chance, int range);
    // A weighted choice: draws r in [0, total] and returns the first index whose running
    // interval [sum, sum + weight) holds r; 0 when none does or with fewer than two weights.
    static int randomSelect(const std::vector<int>& weights, int total);
    // Shuffles in place: 2 x size times, swaps the elements at two uniform random indices when
    // they differ. Fewer than two elements: nothing happens (and nothing is drawn).
    template <typename T> static void shuffle(std::vector<T>& list)
    {
        if (list.size() < 2) {
            return;
        }
        int last = static_cast<int>(list.size()) - 1;
        Random& random = Random::getInstance();
        for (size_t i = 0; i < 2 * list.size(); ++i) {
            int a = random.nextInt(0, last);
            int b = random.nextInt(0, last);
            if (a != b) {
                std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
            }
        }
    }
};
