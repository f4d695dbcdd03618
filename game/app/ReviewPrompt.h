#pragma once
// The store-review prompt: offered once the player has cleared the first dungeon and seen a
// boss floor ("is_review"), three days after the last answer, until accepted once. The answer
// (the time it was asked, and a yes) is stored and saved at once, so a run that ends before the
// next save does not bring the prompt back; a yes opens the store page.
#include <cstdint>
#include <functional>
#include <string>

class DialogPresenter;
class Node;

class ReviewPrompt
{
  public:
    static constexpr int kReviewInterval = 259200;

    // now: seconds since the epoch; save writes the save document.
    ReviewPrompt(std::function<int64_t()> now, std::function<bool()> save)
        : now_(std::move(now)), save_(std::move(save))
    {
    }

    void setDialogPresenter(DialogPresenter* dialogs) { dialogs_ = dialogs; }
    // True when the prompt opened over parent; onAnswered then runs after the answer (a
    // screen that shows the prompt holds still until it is answered).
    bool show(Node* parent, std::function<void()> onAnswered);
    static std::string reviewUrl();

  private:
    // Takes what it needs by value: the answer may come after this prompt was rebuilt.
    static void storeAnswer(const std::function<bool()>& save, DialogPresenter* dialogs,
                            int64_t asked, int answer);

    std::function<int64_t()> now_;
    std::function<bool()> save_;
    DialogPresenter* dialogs_ = nullptr;
};
