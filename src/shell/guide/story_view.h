#pragma once

namespace kingdom {

class Hub;

/// Defines `kStoryView`, which plays a row of the table "storyScene".
void installStoryView(Hub& hub);

}  // namespace kingdom
