#pragma once

namespace kingdom {

/// Saved after the first story of the maiden opening. Despite its size it lies between 0 and 1.
inline constexpr int kMaidenOpeningProgress = 40001;

/// Whether the guide's progress number `next` comes after `saved`.
constexpr bool isLaterProgress(double next, double saved) {
    const auto place = [](double progress) { return progress == kMaidenOpeningProgress ? 0.5 : progress; };
    return place(next) > place(saved);
}

}  // namespace kingdom
