#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kingdom {

class TextCatalog;
class TextValue;

/// The answer to "parseNum", "time" or "dateDiff"; nothing for any other key. A value that is no number stays as it is.
std::optional<std::string> formatSpecialKey(const TextCatalog& texts, std::string_view key, const TextValue& value);

}  // namespace kingdom
