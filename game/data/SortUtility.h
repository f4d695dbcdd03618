#pragma once
// Sorting lists of records by a SortOrder.
//
// Record a comes before b when, at the first key of the order that both hold (a dotted path,
// read as doubles) with different values and a direction of 0 or 1, a's value is smaller
// (ascending) or larger (descending). Keys either record lacks are skipped, so a record without
// "rarity" compares on the later keys only. Records that compare equal keep their order (a
// merge sort, which also stays well-behaved when skipped keys make the test non-transitive).
#include "game/data/DataModel.h"
#include "game/data/SortOrder.h"

#include <vector>

class SortUtility
{
  public:
    // The list sorted by order; a null order returns it unchanged.
    static std::vector<DataModelPtr> sort(std::vector<DataModelPtr> list,
                                          const SortOrderPtr& order);
    // The same for array values; elements that are not models hold no keys.
    static DataArray sort(DataArray list, const SortOrderPtr& order);

    // Whether a comes before b under order (null records hold no keys).
    static bool isBefore(const DataModel* a, const DataModel* b, const SortOrder& order);
};
