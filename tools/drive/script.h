#pragma once

#include <string>
#include <string_view>

namespace kingdom {

class Driver;

/// Runs one line of a drive script (docs/driving.md). Gives why it failed, or "".
std::string runStep(Driver& driver, std::string_view line);

}  // namespace kingdom
