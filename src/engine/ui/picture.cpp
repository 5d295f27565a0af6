#include "engine/ui/picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/director.h"
#include "engine/render/draw_list.h"

namespace kingdom {

namespace {

/// A picture is cut in three pieces along each axis, and so in nine.
constexpr std::size_t kPiecesAlong = 3;
constexpr std::size_t kSlices = kPiecesAlong * kPiecesAlong;

/// The four cuts along one axis, in the picture and on the screen.
struct Cuts {
    std::array<float, 4> source;
    std::array<float, 4> target;
};

Cuts cutsOf(float length, float middleStart, float middleLength, float targetLength) {
    if (!(middleStart >= 0 && middleLength > 0 && middleStart + middleLength <= length)) {
        middleStart = std::floor(length / 3);
        middleLength = length - 2 * middleStart;
    }
    const float caps = length - middleLength;
    const float capScale = caps > targetLength ? targetLength / caps : 1;
    const float lastCap = (caps - middleStart) * capScale;
    return {{0, middleStart, middleStart + middleLength, length},
            {0, middleStart * capScale, targetLength - lastCap, targetLength}};
}

}  // namespace

SpriteFrame loadPicture(std::string_view path) {
    return path.empty() ? SpriteFrame{} : SpriteFrame(Director::current().textures().load(path));
}

void drawPicture(DrawList& list, const DrawState& state, const SpriteFrame& frame, const Rect& rect,
                 const CapInsets& insets) {
    if (!frame) return;
    // An empty one adds nothing, but is still noted for the frame's record, which then follows it as it grows.
    if (!insets || rect.isEmpty()) return list.addPicture(state, frame, rect);

    const Cuts across = cutsOf(frame.region.width, insets->x, insets->width, rect.width);
    const Cuts down = cutsOf(frame.region.height, insets->y, insets->height, rect.height);
    // Added as one run, so that the list settles their material and batch once.
    std::array<DrawList::Slice, kSlices> slices;
    std::size_t count = 0;
    for (std::size_t row = 0; row < kPiecesAlong; ++row) {
        for (std::size_t column = 0; column < kPiecesAlong; ++column) {
            const Rect target(rect.x + across.target[column], rect.top() - down.target[row + 1],
                              across.target[column + 1] - across.target[column],
                              down.target[row + 1] - down.target[row]);
            const Rect source(frame.region.x + across.source[column], frame.region.y + down.source[row],
                              across.source[column + 1] - across.source[column],
                              down.source[row + 1] - down.source[row]);
            if (!target.isEmpty()) slices[count++] = {source, target};
        }
    }
    list.addSlices(state, *frame.texture, std::span(slices.data(), count));
}

}  // namespace kingdom
