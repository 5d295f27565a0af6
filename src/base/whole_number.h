#pragma once

#include <optional>
#include <string_view>

#include "base/number.h"

namespace kingdom {

/// A number from outside that the game counts with as an `int`: one of a server's answer, or of a configuration row.
/// Outside `range`, whose ends lie within an `int`, it is nothing and a warning names `place` ("user.guide.gnew"),
/// so that nothing is built on it. The value itself stays out of the log, as it may be a secret.
std::optional<int> intWithin(double number, const WholeRange& range, std::string_view place);

}  // namespace kingdom
