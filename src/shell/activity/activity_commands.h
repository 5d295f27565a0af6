#pragma once

namespace kingdom {

class Hub;

/// Makes the activity registry, and defines the commands and views that its entries and tiles lead to.
void installActivities(Hub& hub);

}  // namespace kingdom
