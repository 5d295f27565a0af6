#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kingdom {

/// Force, intelligence, politics and charm: the inputs "$e1" to "$e4".
using Attributes = std::array<double, 4>;

/// A formula's value, or nothing and a message that says where the text went wrong.
struct FormulaResult {
    std::optional<double> value;
    std::string error;
};

/// Answers the names in a formula. Nothing stands for a name that is unknown, or a call with wrong arguments.
struct FormulaNames {
    std::function<std::optional<double>(std::string_view name)> input;
    std::function<std::optional<double>(std::string_view name, std::span<const double> arguments)> call;
};

/// Arithmetic on decimal numbers and "$" inputs, such as "$e2*0.12497+1000". From the loosest binding to the tightest:
/// one comparison (== < <= > >=, giving 1 or 0), + and -, * / and %, a leading minus, brackets and calls.
/// The text is only ever read as arithmetic. A result that is not finite is an error.
namespace FormulaTools {

FormulaResult evaluate(std::string_view formula, const FormulaNames& names);
FormulaResult evaluate(std::string_view formula, const Attributes& attributes);

}  // namespace FormulaTools
}  // namespace kingdom
