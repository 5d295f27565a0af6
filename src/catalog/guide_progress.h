#pragma once

#include <vector>

#include "base/number.h"
#include "catalog/things.h"

namespace kingdom {

/// Saved after the first story of the maiden opening. Despite its size it lies between 0 and 1.
inline constexpr int kMaidenOpeningProgress = 40001;

/// What a progress number may be: a step of a guide, or the maiden opening's.
inline constexpr WholeRange kGuideProgress = whole::count(kMaidenOpeningProgress);
/// Past the end of every guide. An account whose progress cannot be read is taken to have saved it, so that no guide
/// starts over an account that may be past it and no step is saved over the server's number.
inline constexpr int kPastEveryGuide = kMaidenOpeningProgress - 1;

/// Whether the guide's progress number `next` comes after `saved`.
constexpr bool isLaterProgress(double next, double saved) {
    const auto place = [](double progress) { return progress == kMaidenOpeningProgress ? 0.5 : progress; };
    return place(next) > place(saved);
}

/// What the opening story's last scene gives: the last row of "storySceneRwd". The client shows it, and the built-in
/// server grants it.
std::vector<Reward> openingStoryReward();

}  // namespace kingdom
