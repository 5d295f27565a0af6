#pragma once

namespace kingdom {

class Hub;

/// Defines `kShopRewardsView`.
void installRewardsView(Hub& hub);

}  // namespace kingdom
