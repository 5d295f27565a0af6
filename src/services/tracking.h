#pragma once

#include <string>

#include "tolmmvc/keys.h"

/// Measures how long the player waits for some requests.
namespace kingdom {

class Hub;

inline constexpr const char* kTrackStart = "startTime";
inline constexpr const char* kTrackEnd = "endTime";

namespace SetCommand {
/// Marks the start or the end of the wait at a numbered point. A long wait is logged.
inline constexpr Command<int /*point*/, std::string /*phase*/> dadian_command0311{
    "game.set.SetCommand.dadian_command0311"};
}  // namespace SetCommand

void installTracking(Hub& hub);

}  // namespace kingdom
