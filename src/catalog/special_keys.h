#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kingdom {

class TextCatalog;
class TextValue;

/// The answer to "parseNum", "time" or "dateDiff"; nothing for any other key. A value that is no number stays as it is.
std::optional<std::string> formatSpecialKey(const TextCatalog& texts, std::string_view key, const TextValue& value);

/// The catalogue key of the words that "parseNum" puts after a shortened number: thousands (or ten thousands in East
/// Asian locales), then each step up, such as "K,M,B,T".
inline constexpr std::string_view kNumberUnitsKey = "format.numberUnits";
/// What keeps `units` from printing numbers rightly, such as a blank unit or one that stands twice; empty when nothing
/// does.
std::string faultOfNumberUnits(std::string_view units);

}  // namespace kingdom
