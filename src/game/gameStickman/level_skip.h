#pragma once

#include "tolmmvc/done.h"

/// Passing a level of the stickman game without solving it.
namespace kingdom {

enum class SkipState { None, Direct, AfterAdvert };

/// What the level's configuration offers, less a skip that needs an advert where there are none.
SkipState getFail_SkipState(int level);

/// Claims the level's reward as a skip, after an advert where one is due. Succeeds once the claim has been answered,
/// which need not have passed the level; fails when the advert or the claim ends badly.
void skipLevel(int level, const Done& done);

}  // namespace kingdom
