#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The game's numbers are doubles, in the protocol and in the tables alike. These print, read and narrow them.
namespace kingdom {

/// At most 14 significant digits, and no decimal point on a whole number: "2", "6.5", "1e+15".
std::string numberText(double number);

/// A finite decimal number that fills `text`, blanks around it aside.
std::optional<double> parseNumber(std::string_view text);

/// The remainder with the divisor's sign; 0 for a divisor of 0.
double flooredMod(double dividend, double divisor);

/// Cut towards zero and held to the type's range; 0 for not-a-number. A plain cast of a server's number is undefined.
int toInt(double number);
std::int64_t toInt64(double number);

}  // namespace kingdom
