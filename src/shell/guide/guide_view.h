#pragma once

#include "tolmmvc/keys.h"

namespace kingdom {

class Hub;

/// The layer above all screens and dialogs in which the guide shows its steps. It is always open.
inline constexpr ViewKey<> kGuideView{"game.guide.GuideView"};

void installGuideLayer(Hub& hub);

}  // namespace kingdom
