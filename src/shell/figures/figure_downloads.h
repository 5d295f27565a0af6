#pragma once

namespace kingdom {

class Hub;

/// The command that fetches the skeleton of a figure from the server's "figures/<load key>/" into the user's data
/// folder. One that is at hand is not fetched again; a failed one is, the next time that it is shown.
void installFigureDownloads(Hub& hub);

}  // namespace kingdom
