#pragma once

#include "game/activity/activity_entry.h"

namespace kingdom {

class ActivityProxy;

/// How long before its start a world boss is announced.
inline constexpr double kBossNoticeSeconds = 2 * 3600;

/// The entries of the home screen's activity column, sorted. While the page of the VIP gifts has not opened by itself,
/// this also schedules its opening.
ActivityEntries buildHomeColumn(ActivityProxy& activities);

/// Appends the one entry of all triggered gifts, unless the server lists none. It counts down to the first end, then
/// to the last, and retires.
void pushCTouchGifts(ActivityProxy& activities, ActivityEntries& list, double weight);
/// Appends an entry for each surprise offer that runs. Each weighs what the entry before it does (0 without one) plus
/// the offer's position.
void getSurpriseOffer(ActivityEntries& list);

}  // namespace kingdom
