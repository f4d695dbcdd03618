#pragma once
// The demo scene: a background, a title, an animated character, a spinning star, a bouncing
// ball, a button that counts its taps and a scroll list of twenty rows.
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableView.h"

class DemoScene : public Scene, public TableViewDataSource, public TableViewDelegate
{
  public:
    // Colours the self-check looks for.
    static constexpr Color3B kBackground{40, 44, 52};
    static constexpr Color3B kButton{70, 130, 220};
    static constexpr Color3B kRow{90, 160, 90};

    static std::shared_ptr<DemoScene> create(const std::string& fontFile);
    explicit DemoScene(std::string fontFile);

    size_t numberOfCells(TableView* table) override;
    Size cellSizeForIndex(TableView* table, size_t idx) override;
    TableViewCellPtr cellAtIndex(TableView* table, size_t idx) override;
    void onCellTouched(TableView* table, TableViewCell* cell, const Vec2& point) override;

  private:
    void build();
    LabelPtr makeLabel(const std::string& text, float scale);

    std::string fontFile_;
    LabelPtr status_;
    TableViewPtr list_;
    int taps_ = 0;
};
