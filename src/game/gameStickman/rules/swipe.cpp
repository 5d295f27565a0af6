#include "game/gameStickman/rules/swipe.h"

#include <cmath>
#include <cstddef>
#include <optional>

namespace kingdom {
namespace {

constexpr float kCaptureRadius = 25;  // points from a line within which a swipe runs along it
constexpr float kRunsPerStep = 3;     // a run must cover a third of a step
constexpr std::size_t kMinRunSegments = 2;

/// The side through which a segment leaves the cell of its start. A way out over a corner counts as left or right.
std::optional<LineData> checkPassLines(const BoardGeometry& geometry, Vec2 start, Vec2 end) {
    const MapPos cell = geometry.changeRealPosToMapPos(start);
    const Vec2 corner = geometry.changeMapPosToRealPos(cell);
    if (end.x > corner.x + geometry.step) return LineData{cell, LineSide::Right};
    if (end.x < corner.x) return LineData{cell, LineSide::Left};
    if (end.y > corner.y + geometry.step) return LineData{cell, LineSide::Top};
    if (end.y < corner.y) return LineData{cell, LineSide::Bottom};
    return std::nullopt;
}

/// The box left of or below the one grid line that the point is near.
std::optional<MapPos> boxBesideLine(const BoardGeometry& geometry, Vec2 point) {
    const MapPos low = geometry.changeRealPosToMapPos({point.x - kCaptureRadius, point.y - kCaptureRadius});
    const MapPos high = geometry.changeRealPosToMapPos({point.x + kCaptureRadius, point.y + kCaptureRadius});
    const bool nearVertical = low.x != high.x;
    const bool nearHorizontal = low.y != high.y;
    if (nearVertical == nearHorizontal || low.x == 0 || low.y == 0) return std::nullopt;
    return low;
}

/// The side of `box` that a run from `first` to `last` has followed far enough.
std::optional<LineData> checkTwoTabPos(const BoardGeometry& geometry, MapPos box, Vec2 first, Vec2 last) {
    const float least = geometry.step / kRunsPerStep;
    if (std::abs(first.x - last.x) >= least) return LineData{box, LineSide::Top};
    if (std::abs(first.y - last.y) >= least) return LineData{box, LineSide::Right};
    return std::nullopt;
}

/// A run is a row of segments whose starts all lie beside the same box.
void checkMoveInLine(const BoardGeometry& geometry, std::span<const Vec2> points, std::vector<LineData>& selected) {
    for (std::size_t first = 0, last = 0; first + 1 < points.size(); first = last) {
        const auto box = boxBesideLine(geometry, points[first]);
        last = first + 1;
        while (last + 1 < points.size() && boxBesideLine(geometry, points[last]) == box) ++last;
        if (!box || last - first < kMinRunSegments) continue;
        if (const auto line = checkTwoTabPos(geometry, *box, points[first], points[last])) selected.push_back(*line);
    }
}

}  // namespace

std::vector<LineData> selectLines(const BoardGeometry& geometry, std::span<const Vec2> points) {
    std::vector<LineData> selected;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (const auto line = checkPassLines(geometry, points[i - 1], points[i])) selected.push_back(*line);
    }
    checkMoveInLine(geometry, points, selected);
    return selected;
}

}  // namespace kingdom
