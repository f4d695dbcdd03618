/*
 * Decides whether the store prompt may open and records the answer. The conditions are read from
 * the pool each time show is called, and a refusal returns false without changing any state. Once
 * the dialog is open, its answer is stored and saved before the caller's onAnswered runs.
 */
#include "game/app/ReviewPrompt.h"

#include "game/data/AppSettings.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/DialogPresenter.h"

namespace {

// Without a hook, or with an empty list, the dungeon counts as not cleared, so the prompt stays
// closed.
bool firstDungeonCleared()
{
    const auto& hooks = GameDataPool::getInstance().getRuleHooks();
    std::vector<bool> cleared = hooks.getClearState ? hooks.getClearState(0) : std::vector<bool>();
    return !cleared.empty() && cleared[0];
}

std::string text(const std::string& key)
{
    return GameContext::getInstance().getLanguage(key);
}

} // namespace

bool ReviewPrompt::show(Node* parent, std::function<void()> onAnswered)
{
    GameDataPool& pool = GameDataPool::getInstance();
    if (pool.getInt("is_review", 0) == 0 || pool.getInt("show_review_count", 0) >= 1) {
        return false;
    }
    if (!firstDungeonCleared()) {
        return false;
    }
    int64_t asked = now_();
    // With an answer stored at 1000000, the prompt can open again from 1259200 on. Nothing stored
    // reads as 0, so a first prompt is not held back.
    if (asked - pool.getInt("review_show_time", 0) < kReviewInterval || !dialogs_) {
        return false;
    }
    // The time stored is when the prompt opened, not when it was answered.
    dialogs_->showYesNoDialog(
        parent, text("DL_REVIEW"), text("BT_REVIEW"), text("BT_LATER"),
        [save = save_, dialogs = dialogs_, asked, onAnswered = std::move(onAnswered)](int answer) {
            storeAnswer(save, dialogs, asked, answer);
            if (onAnswered) {
                onAnswered();
            }
        });
    return true;
}

void ReviewPrompt::storeAnswer(const std::function<bool()>& save, DialogPresenter* dialogs,
                               int64_t asked, int answer)
{
    GameDataPool& state = GameDataPool::getInstance();
    state.setInt(static_cast<int32_t>(asked), "review_show_time");
    // Any answer but 1 stores the time alone, which postpones the prompt; a yes raises the count
    // and ends it for good.
    if (answer == 1) {
        state.addInt(1, "show_review_count");
        if (dialogs) {
            dialogs->openUrl(reviewUrl());
        }
    }
    // Kept at once: a run that ends before the next save must not bring the prompt back.
    if (save) {
        save();
    }
}

std::string ReviewPrompt::reviewUrl()
{
    return AppSettings::getInstance().get("review_url");
}
