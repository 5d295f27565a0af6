#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/things.h"
#include "tolmmvc/keys.h"

/// The small dialogs of the server-merge event.
namespace kingdom {

class Hub;

/// Rewards that have been won, or could be.
struct RewardsPrompt {
    std::string title;
    std::vector<Reward> rewards;
    std::function<void()> claim;  ///< without it, the button only closes the dialog
};

inline constexpr ViewKey<RewardsPrompt> kRewardsPromptView{"game.activity.RewardsPromptView"};
inline constexpr ViewKey<int /*goblets*/> kGobletShopView{"game.beautyToast.PropBuyView"};
inline constexpr ViewKey<> kToastTasksView{"game.beautyToast.TaskView"};

void installMergeDialogs(Hub& hub);
/// They would show what the screen below them showed.
void hideMergeDialogs(Hub& hub);

}  // namespace kingdom
