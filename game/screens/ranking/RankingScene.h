#pragma once
// The ranking screen: the current period's ranking or the previous one's (the save document's
// "season_type", 0 current, 1 previous), as stored by the last ranking fetch. Above the list a
// window names the three season rewards with their dia and which were received this season,
// with three buttons: the previous ranking, the current ranking, and the explanation. Each
// row shows the rank, the score and the entry's party walking with their weapons; the player's
// own row (its "uid" is our non-empty "userid") is highlighted.
//
// The list is a table view that fills from the bottom, so the display list holds the entries
// in reverse: display index 0 is the bottom row, and the rows read from the top down in the
// ranking's own order; the list opens at its top. Without a stored ranking the list is empty
// and "LB_NODATA" shows over it.
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/math/Color3B.h"
#include "game/data/DataModel.h"
#include "game/screens/common/MenuScreen.h"

#include <memory>
#include <string>
#include <vector>

class RankingScene : public MenuScreen, public TableViewDataSource
{
  public:
    static constexpr int kHeaderType = 11;
    static constexpr float kCellHeight = 200.0f;
    static constexpr float kRewardWindowHeight = 250.0f;
    static constexpr int kPartyShown = 4;
    // Each row is named kRowNamePrefix + the entry's "uid"; its highlight frame (shown only on
    // the player's own row) is its child kOwnRowFrameName.
    static constexpr const char* kRowNamePrefix = "row:";
    static constexpr const char* kOwnRowFrameName = "bg2";

    static ScenePtr createScene();
    static std::shared_ptr<RankingScene> create();

    // Rebuilds the display list from ranking entries: per entry "rank", "score", "uid" and the
    // models of its "party" under "0", "1", ... (non-models skipped), in reverse order.
    void setRankingData(const std::vector<DataModelPtr>& entries);
    const std::vector<DataModelPtr>& getDisplayList() const { return display_; }
    // Ten entries with a party each, for trying the screen out (the game never shows them).
    static std::vector<DataModelPtr> createDummy();

    // The reward window's six lines and their colours (yellow once received).
    struct RewardLines
    {
        std::vector<std::string> lines;
        std::vector<Color3B> colors;
    };
    static RewardLines getRewardLines();
    // The caption over the list: "BT_RD_1" for the previous ranking; "LB_LASTUPDATE" with the
    // local time of the current ranking (when it has one); else "".
    static std::string getCaption(int seasonType);

    const TableViewPtr& getTable() const { return table_; }

    void onBack() override;
    void onShowPrevious();
    void onShowCurrent();
    void onExplain();

    size_t numberOfCells(TableView* table) override { return display_.size(); }
    Size cellSizeForIndex(TableView* table, size_t idx) override;
    TableViewCellPtr cellAtIndex(TableView* table, size_t idx) override;

  private:
    void build();
    void addRewardWindow(const Rect& window);
    void addButtons(const Rect& window);
    void addList(const Rect& list);
    void fillCell(const TableViewCellPtr& cell, const DataModelPtr& entry) const;
    void addPartyMember(const NodePtr& cell, const DataModelPtr& hero, int index) const;

    std::vector<DataModelPtr> display_;
    TableViewPtr table_;
};
