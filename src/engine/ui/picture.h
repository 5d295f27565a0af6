#pragma once

#include <optional>
#include <string_view>

#include "engine/render/texture.h"

namespace kingdom {

class DrawList;
struct DrawState;

/// How a picture fills a rectangle. With cap insets it is cut in nine: the corners keep their size and the middle,
/// given in pixels from the top left, stretches. Insets that are empty or lie outside it stand for the middle third.
using CapInsets = std::optional<Rect>;
inline constexpr CapInsets kSliceInThirds = Rect{};

/// The picture in that file; empty for the empty path, and for a bad file, which is logged.
SpriteFrame loadPicture(std::string_view path);

void drawPicture(DrawList& list, const DrawState& state, const SpriteFrame& frame, const Rect& rect,
                 const CapInsets& insets);

}  // namespace kingdom
