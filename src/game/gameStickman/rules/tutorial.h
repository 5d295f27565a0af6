#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/gameStickman/rules/board.h"
#include "game/gameStickman/rules/board_geometry.h"

namespace kingdom {

/// Levels up to this one are played under the tutorial.
inline constexpr int kMustGuideLevMax = 1;

/// The only line that may be erased at a step of the tutorial, counted from 1. Nothing when none may.
std::optional<LineData> getGuideMustDelLine(int step);

/// The way that the tutorial's pointer slides.
struct GuideStroke {
    Vec2 sPos;
    Vec2 ePos;
};

struct StickmanGuideStep {
    Rect area;  ///< highlighted
    std::string_view textKey;
    std::optional<GuideStroke> cusDrag;  ///< nothing for a step that only explains
};

/// The tutorial's steps, in the coordinates of `rectScroll`. Its board fits the visible area and never scrolls.
std::vector<StickmanGuideStep> getGuideConf_1(const BoardGeometry& geometry);

}  // namespace kingdom
