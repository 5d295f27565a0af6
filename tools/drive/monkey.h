#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace kingdom {

class Driver;

struct MonkeyReport {
    std::set<std::string> views;   ///< those that it opened
    std::set<std::string> faults;  ///< things that were missing, and touches that stayed blocked
};

/// Plays `events` random taps, drags, keys and waits over a line with late, refused and lost answers. Spread evenly
/// over the run, it quits and starts again `restarts` times, each time with one number of the save changed to an
/// impossible size (see save_edits.h).
MonkeyReport runMonkey(Driver& driver, std::uint64_t events, std::uint64_t seed, std::uint64_t restarts = 0);

}  // namespace kingdom
