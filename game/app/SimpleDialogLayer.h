#pragma once
// A plain modal dialog: a dimmed screen, a white panel with the message and one ("OK") or two
// buttons. Tapping a button closes the dialog and calls the answer once: 1 for OK or yes, 0
// for no. Touches elsewhere are swallowed.
#include "game/app/ModalLayer.h"

#include <functional>
#include <memory>
#include <string>

class LayerColor;

class SimpleDialogLayer : public ModalLayer
{
  public:
    static std::shared_ptr<SimpleDialogLayer> createOk(const std::string& message,
                                                       std::function<void()> onOk);
    static std::shared_ptr<SimpleDialogLayer> createYesNo(const std::string& message,
                                                          const std::string& yes,
                                                          const std::string& no,
                                                          std::function<void(int)> onAnswer);

    // Presses a button as a tap would (1: OK or yes, 0: no).
    void press(int answer);
    const std::string& getMessage() const { return message_; }

  protected:
    void onTap(const Vec2& location) override;

  private:
    struct Button
    {
        std::shared_ptr<LayerColor> node;
        int answer;
    };

    void build(const std::vector<std::pair<std::string, int>>& buttons);

    std::string message_;
    std::function<void(int)> onAnswer_;
    std::vector<Button> buttons_;
    bool answered_ = false;
};
