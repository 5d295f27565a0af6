/*
 * Fixes which line the guide level lets the player erase at a step, and where the tutorial points
 * while it asks for it. Entry n of the list, counted from 1, must match step n of
 * `getGuideMustDelLine`. Step 1 only explains, so no line may be erased there.
 */
#include "game/gameStickman/rules/tutorial.h"

namespace kingdom {
namespace {

constexpr MapPos kStart{1, 2};
constexpr float kInset = 10;

}  // namespace

std::optional<LineData> getGuideMustDelLine(int step) {
    if (step == 2) return LineData{kStart, LineSide::Right};
    if (step == 3) return LineData{kStart, LineSide::Bottom};
    return std::nullopt;
}

std::vector<StickmanGuideStep> getGuideConf_1(const BoardGeometry& geometry) {
    const Vec2 corner = geometry.rectScroll.origin() + geometry.corner;
    const float step = geometry.step;
    const auto at = [&](float x, float y) { return corner + Vec2{x, y}; };

    // Each highlight covers the two boxes of a line, and the stroke runs along that line.
    const float oneBox = step - 2 * kInset;
    const float twoBoxes = oneBox + step;
    // With a step of 100, `oneBox` is 80, `twoBoxes` 180 and `line` 110, so the second highlight
    // spans 10 to 190 across and 110 to 190 up from the corner.
    const float line = step + kInset;
    return {
        {{corner, geometry.totalSize}, "gameStickman.firstLev.guide1"},
        {{at(kInset, line), {twoBoxes, oneBox}},
         "gameStickman.firstLev.guide2",
         GuideStroke{at(line, line + oneBox), at(line, line)}},
        {{at(kInset, kInset), {oneBox, twoBoxes}},
         "gameStickman.firstLev.guide3",
         GuideStroke{at(kInset, line), at(kInset + oneBox, line)}},
    };
}

}  // namespace kingdom
