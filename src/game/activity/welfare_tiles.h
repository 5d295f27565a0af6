#pragma once

#include "game/activity/activity_entry.h"

namespace kingdom {

class ActivityProxy;

/// The tiles of the welfare page, sorted.
ActivityEntries buildWelfareTiles(ActivityProxy& activities);

/// The badge and the tap of the super weekly card, which the activity column shares.
bool isWeeklyCardRed();
void openWeeklyCard();

}  // namespace kingdom
