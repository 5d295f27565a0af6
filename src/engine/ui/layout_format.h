#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "engine/director.h"

/// The values that a layout file may hold. Each reader gives nothing for a value of another form.
namespace kingdom {

/// Held to a range in which no sum or product of them overflows.
std::optional<float> readNumber(ValueView value);
/// A number, or a sum such as "100%-top-40" of points, percentages of `whole` and the insets.
std::optional<float> readLength(ValueView value, float whole, Insets insets);
/// Two lengths, or one that serves for both.
std::optional<Vec2> readLengths(ValueView value, Size whole = {}, Insets insets = {});
/// Fractions of a size: two numbers, or a name such as "center" or "top-left".
std::optional<Vec2> readPlace(ValueView value);
/// "#RRGGBB", "#RRGGBBAA", or three or four numbers.
std::optional<Color> readColor(ValueView value);

/// What is wrong with the first unknown property or unreadable value below `node`, and where; empty when nothing is.
std::string findLayoutFault(ValueView node);

}  // namespace kingdom
