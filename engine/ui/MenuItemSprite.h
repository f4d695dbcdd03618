#pragma once
// A button made of node images: the normal one, the one shown while pressed, the one shown
// while disabled (either may be null: the normal image is shown instead). Any node works as an
// image: sprites, nine-slice frames, labels. Its size is the normal image's size.
#include <memory>

#include "engine/ui/MenuItem.h"

class MenuItemSprite : public MenuItem
{
  public:
    // Null when the normal image is null.
    static std::shared_ptr<MenuItemSprite> create(const NodePtr& normal, const NodePtr& selected,
                                                  const NodePtr& disabled, Callback callback);
    static std::shared_ptr<MenuItemSprite> create(const NodePtr& normal, const NodePtr& selected,
                                                  Callback callback)
    {
        return create(normal, selected, nullptr, std::move(callback));
    }

    void setNormalImage(const NodePtr& image);
    void setSelectedImage(const NodePtr& image);
    void setDisabledImage(const NodePtr& image);
    const NodePtr& getNormalImage() const { return normal_; }
    const NodePtr& getSelectedImage() const { return selected_; }
    const NodePtr& getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

  private:
    void place(const NodePtr& image);
    void updateImages();

    NodePtr normal_;
    NodePtr selected_;
    NodePtr disabled_;
};
using MenuItemSpritePtr = std::shared_ptr<MenuItemSprite>;
