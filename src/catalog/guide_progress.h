#pragma once

#include <vector>

#include "catalog/things.h"

namespace kingdom {

/// Saved after the first story of the maiden opening. Despite its size it lies between 0 and 1.
inline constexpr int kMaidenOpeningProgress = 40001;

/// Whether the guide's progress number `next` comes after `saved`.
constexpr bool isLaterProgress(double next, double saved) {
    const auto place = [](double progress) { return progress == kMaidenOpeningProgress ? 0.5 : progress; };
    return place(next) > place(saved);
}

/// What the opening story's last scene gives: the last row of "storySceneRwd". The client shows it, and the built-in
/// server grants it.
std::vector<Reward> openingStoryReward();

}  // namespace kingdom
