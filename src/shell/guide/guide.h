#pragma once

namespace kingdom {

class Hub;

/// The guide layer, the stories and the guide's commands.
void installGuide(Hub& hub);

}  // namespace kingdom
