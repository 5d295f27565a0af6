#pragma once

#include <string>

#include "base/string_tools.h"

namespace kingdom::art {

/// The bytes of a WAV file that plays a row of fading notes. docs/art.md lists the settings.
std::string synthesise(const StringMap<std::string>& settings);

}  // namespace kingdom::art
