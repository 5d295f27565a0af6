#pragma once

#include <vector>

#include "protocol/records/basics.h"

namespace kingdom {

/// The rewards of a draw while its show plays. Left with the award proxy, they would be replaced by those of a claim
/// that is answered meanwhile, or be shown by the other draw.
class HeldRewards {
public:
    /// Adds those of the answer that has just come.
    void hold();
    /// Makes all that are held the next to be shown.
    void release();

private:
    std::vector<SCT_ItemInfo> rewards_;
};

}  // namespace kingdom
