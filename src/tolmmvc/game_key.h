#pragma once

#include <string>

#include "tolmmvc/keys.h"

/// The commands of the framework itself, which go by a plain key.
namespace kingdom::GameKey {

/// Shows a finished text as a toast.
inline constexpr Command<std::string> TIP{"tip"};

/// Blocks new touches for so many seconds, in place of the running block; 0 lifts it. A touch in progress finishes.
inline constexpr Command<double> ka{"ka"};

/// Plays a sound file once.
inline constexpr Command<std::string> sound{"sound"};

}  // namespace kingdom::GameKey
