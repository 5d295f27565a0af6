#include "game/gameStickman/rules/board_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/number.h"

namespace kingdom {
namespace {

constexpr float kPlainBoxSize = 160;
constexpr double kMinBoardWidth = 600;
constexpr float kSideMargin = 67;
constexpr float kTopMargin = 80;  // holds the roof

float lengthOf(int boxes, float boxSize) {
    return static_cast<float>(boxes - 1) * (boxSize - BoardGeometry::kLineWidth) + boxSize;
}

}  // namespace

BoardGeometry::BoardGeometry(int mapCols, int mapRows, Rect visibleArea) : rectScroll(visibleArea) {
    // A board without boxes is measured as one box, so that no size is 0.
    mapCols = std::max(mapCols, 1);
    mapRows = std::max(mapRows, 1);

    const double scale = std::max(1.0, kMinBoardWidth / lengthOf(mapCols, kPlainBoxSize));
    rBoxSc = static_cast<float>(scale);
    boxSize = static_cast<float>(std::ceil(kPlainBoxSize * scale));
    step = boxSize - kLineWidth;
    totalSize = {lengthOf(mapCols, boxSize), lengthOf(mapRows, boxSize)};

    const Size visible = visibleArea.size();
    const Size withMargins{totalSize.width + 2 * kSideMargin, totalSize.height + kTopMargin};
    sizeScrollInner = {std::max(visible.width, withMargins.width), std::max(visible.height, withMargins.height)};
    corner = {(sizeScrollInner.width - withMargins.width) / 2 + kSideMargin,
              (sizeScrollInner.height - withMargins.height) / 2};

    innerLimitX = {visible.width - sizeScrollInner.width, 0};
    innerLimitY = {visible.height - sizeScrollInner.height, 0};
    roleLimitX = {step, visible.width - 2 * step};
    roleLimitY = {2 * step, visible.height - 2 * step};
}

Vec2 BoardGeometry::changeMapPosToRealPos(MapPos pos) const {
    return {corner.x + static_cast<float>(pos.x - 1) * step, corner.y + static_cast<float>(pos.y - 1) * step};
}

MapPos BoardGeometry::changeRealPosToMapPos(Vec2 point) const {
    return {toInt(std::ceil((point.x - corner.x) / step)), toInt(std::ceil((point.y - corner.y) / step))};
}

}  // namespace kingdom
