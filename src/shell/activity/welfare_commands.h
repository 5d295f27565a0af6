#pragma once

namespace kingdom {

class Hub;

/// Defines where the welfare tiles and the standing entries of the activity column lead.
void installWelfareCommands(Hub& hub);

}  // namespace kingdom
