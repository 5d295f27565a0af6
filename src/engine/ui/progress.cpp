#include "engine/ui/progress.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace kingdom {

namespace {

/// Where a hand at `degrees` from twelve o'clock meets the edge of the unit square.
Vec2 edgePoint(float degrees) {
    const Vec2 hand(std::sin(toRadians(degrees)), std::cos(toRadians(degrees)));
    return kAnchorCenter + hand / (2 * std::max(std::abs(hand.x), std::abs(hand.y)));
}

}  // namespace

void Progress::setPercent(double percent) {
    const double held = percent > 0 ? std::min(percent, 100.0) : 0;
    if (held == percent_) return;
    percent_ = held;
    noteRepainted();
}

void Progress::setReversed(bool reversed) {
    if (reversed == reversed_) return;
    reversed_ = reversed;
    noteRepainted();
}

void LoadingBar::draw(DrawList& list, const DrawState& state) {
    const auto filledPart = [this](Rect rect) {
        if (isReversed()) rect.x += rect.width * (1 - share());
        rect.width *= share();
        return rect;
    };
    const SpriteFrame part(frame().texture, capInsets() ? frame().region : filledPart(frame().region));
    drawPicture(list, state, part, filledPart(contentRect()), capInsets());
}

void RadialProgress::draw(DrawList& list, const DrawState& state) {
    // Even with no sector to draw, so that the record draws it anew once it has some.
    list.noteShapes();
    if (!frame()) return;
    const Texture& texture = *frame().texture;
    const Rect& region = frame().region;
    const auto vertexAt = [&](Vec2 unit) {
        if (isReversed()) unit.x = 1 - unit.x;
        return Vertex{.position = {unit.x * width(), unit.y * height()},
                      .uv = {(region.x + unit.x * region.width) / texture.size().width,
                             (region.y + (1 - unit.y) * region.height) / texture.size().height}};
    };

    constexpr float kSector = 45;  // so that no triangle spans a corner
    const float sweep = 360 * share();
    for (float from = 0; from < sweep; from += kSector) {
        list.addTriangle(state, &texture, vertexAt(kAnchorCenter), vertexAt(edgePoint(from)),
                         vertexAt(edgePoint(std::min(from + kSector, sweep))));
    }
}

}  // namespace kingdom
