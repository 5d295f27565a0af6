#pragma once

namespace kingdom {

/// Floats the rewards that have not been shown yet up the popup layer, one after another.
void showFloatingAwards();

}  // namespace kingdom
