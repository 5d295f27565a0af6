#pragma once

#include "tolmmvc/done.h"

namespace kingdom {

class Hub;

/// Fetches the server-merge event and opens its screen.
void openMergeEvent(const Done& done);

/// The screen, its commands and its dialogs.
void installMergeEvent(Hub& hub);

}  // namespace kingdom
