/*
 * Sorts record lists by merging ever wider sorted runs between the list and a scratch list of
 * equal length. Both sort overloads take their list by value, wrap isBefore in a test for their
 * element type and pass the two to mergeSort. isBefore walks the order's keys until one decides.
 */
#include "game/data/SortUtility.h"

#include <algorithm>
#include <iterator>

namespace {

// A bottom-up merge sort: bounded work and no out-of-range steps whatever the test answers.
template <typename List, typename Before> void mergeSort(List& list, Before before)
{
    size_t n = list.size();
    // Holds n elements from the start, because the merge assigns to buffer[out++] rather than
    // appending.
    List buffer(n);
    // Runs of width elements are already sorted when a pass begins. Five elements take passes of
    // width 1, 2 and 4; the last merges 0 to 3 with 4 alone, as high is cut from 8 to 5.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t low = 0; low < n; low += 2 * width) {
            size_t mid = std::min(low + width, n);
            size_t high = std::min(low + 2 * width, n);
            size_t left = low;
            size_t right = mid;
            size_t out = low;
            while (left < mid && right < high) {
                // Take from the right only when it strictly comes first: equal records keep order.
                if (before(list[right], list[left])) {
                    buffer[out++] = std::move(list[right++]);
                } else {
                    buffer[out++] = std::move(list[left++]);
                }
            }
            while (left < mid) {
                buffer[out++] = std::move(list[left++]);
            }
            while (right < high) {
                buffer[out++] = std::move(list[right++]);
            }
        }
        // Swapping after each pass leaves the result in list however many passes ran; the next
        // pass overwrites the moved-from elements.
        list.swap(buffer);
    }
}

} // namespace

bool SortUtility::isBefore(const DataModel* a, const DataModel* b, const SortOrder& order)
{
    if (!a || !b) {
        return false;
    }
    const std::vector<std::string>& keys = order.keys();
    const std::vector<int>& directions = order.directions();
    for (size_t i = 0; i < keys.size() && i < directions.size(); ++i) {
        int direction = directions[i];
        if (direction != SortOrder::kAscending && direction != SortOrder::kDescending) {
            continue;
        }
        if (!a->has(keys[i]) || !b->has(keys[i])) {
            continue;
        }
        double valueA = a->getDouble(keys[i]);
        double valueB = b->getDouble(keys[i]);
        if (valueA == valueB) {
            continue;
        }
        // NaN compares unequal to everything but is neither smaller nor larger: next key.
        if (valueA < valueB) {
            return direction == SortOrder::kAscending;
        }
        if (valueA > valueB) {
            return direction == SortOrder::kDescending;
        }
    }
    // No key decided, so neither record comes first and the merge keeps their order.
    return false;
}

std::vector<DataModelPtr> SortUtility::sort(std::vector<DataModelPtr> list,
                                            const SortOrderPtr& order)
{
    if (order) {
        mergeSort(list, [&](const DataModelPtr& a, const DataModelPtr& b) {
            return isBefore(a.get(), b.get(), *order);
        });
    }
    return list;
}

DataArray SortUtility::sort(DataArray list, const SortOrderPtr& order)
{
    if (order) {
        mergeSort(list, [&](const DataValuePtr& a, const DataValuePtr& b) {
            // A null element becomes a null record, which isBefore places neither before nor after
            // another.
            return isBefore(a ? a->modelValue().get() : nullptr,
                            b ? b->modelValue().get() : nullptr, *order);
        });
    }
    return list;
}
