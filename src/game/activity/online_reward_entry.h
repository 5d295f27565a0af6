#pragma once

#include "game/activity/entry_table.h"

namespace kingdom {

/// The column's entry for the rewards for logging in and for time online. It counts down to the next reward, and shows
/// a running hourglass in place of its button while one waits.
bool onlineRewards(ActivityProxy& activities, const Entry& entry);

}  // namespace kingdom
