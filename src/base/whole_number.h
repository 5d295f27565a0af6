#pragma once

#include <optional>
#include <string_view>

#include "base/number.h"

namespace kingdom {

/// A number from outside that the game counts with: one of a server's answer, or of a configuration row. Outside
/// `range` it is nothing and a warning names `place` ("system.sys.time"), so that nothing is built on it. The value
/// itself stays out of the log, as it may be a secret.
std::optional<double> wholeWithin(double number, const WholeRange& range, std::string_view place);

/// The same as an `int`, for a range whose ends lie within one: "user.guide.gnew" as a count to 40001.
std::optional<int> intWithin(double number, const WholeRange& range, std::string_view place);

}  // namespace kingdom
