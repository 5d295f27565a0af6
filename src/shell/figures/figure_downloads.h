#pragma once

#include <cstddef>

namespace kingdom {

class Hub;

/// The command that fetches the skeleton of a figure from the server's "figures/<load key>/" into the user's data
/// folder. One that is at hand is not fetched again; a failed one is, the next time that it is shown.
void installFigureDownloads(Hub& hub);

/// What the files of one figure may hold together; the server's files are cut off there. Packaged figures hold
/// under half a megabyte, and even an atlas picture of 4096 pixels square, the most that phones draw, packs into
/// far less than this.
inline constexpr std::size_t kLargestFigureBytes = 32 << 20;

}  // namespace kingdom
