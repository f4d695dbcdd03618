#pragma once
// The keys a list of records is sorted by, most significant first, each with its direction:
// 0 ascending, 1 descending; any other direction makes the key ignored.
#include <memory>
#include <string>
#include <vector>

class SortOrder;
using SortOrderPtr = std::shared_ptr<SortOrder>;

class SortOrder
{
  public:
    static constexpr int kAscending = 0;
    static constexpr int kDescending = 1;

    static SortOrderPtr create() { return std::make_shared<SortOrder>(); }

    void addSortOrder(std::string key, int direction)
    {
        keys_.push_back(std::move(key));
        directions_.push_back(direction);
    }

    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<int>& directions() const { return directions_; }

  private:
    std::vector<std::string> keys_;
    std::vector<int> directions_;
};
