#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kingdom {

/// The functions that a rule's formulas may call (see docs/content.md); nothing for another name or wrong arguments.
std::optional<double> callRuleFunction(std::string_view name, std::span<const double> arguments);

}  // namespace kingdom
