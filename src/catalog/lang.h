#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/value.h"

/// The text look-up. It answers from the current `TextCatalog` (see catalog/catalog.h).
namespace kingdom {

/// A number or a text to be put into a placeholder. It only points at a text, so it is for passing, not keeping.
class TextValue {
public:
    template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
    TextValue(Number number) : number_(static_cast<double>(number)) {}
    TextValue(std::string_view text) : text_(text) {}
    TextValue(const std::string& text) : text_(text) {}
    TextValue(const char* text) : text_(text) {}

    /// The number, or the one that the text spells.
    std::optional<double> number() const;
    /// The text as it is, or the number written out; `whole` drops a number's fraction.
    std::string text(bool whole = false) const;

private:
    std::optional<double> number_;
    std::string_view text_;
};

/// `text` with its placeholders filled in one pass, so that nothing inside a value is taken for a placeholder.
/// "<n>" takes the n-th value, "%d" and "%s" take the values in turn, and "%%" is one percent sign.
/// A placeholder without a value stays as written.
std::string fillText(std::string_view text, std::span<const TextValue> values);

/// `lang` for values that are already in a list.
std::string langWith(std::string_view key, std::span<const TextValue> values);

/// The text of `key` in the current locale, filled with `values`. A key without a text is logged as missing and
/// comes back itself. Three special keys format their one value instead:
///   "parseNum"  a number, shortened from 10000 up: "9999", "12.3K"
///   "time"      a duration in seconds: "03:04:05", "2d 03:04:05"
///   "dateDiff"  a server time stamp, as the time that has passed since: "5 min ago"
template <class... Values>
std::string lang(std::string_view key, const Values&... values) {
    if constexpr (sizeof...(Values) == 0) {
        return langWith(key, {});
    } else {
        const TextValue list[] = {TextValue(values)...};
        return langWith(key, list);
    }
}

/// The guide's look-up.
inline std::string getLang(std::string_view key) {
    return lang(key);
}

/// The text of `key` exactly as stored, or nothing; logs nothing. It lasts until the locale changes.
std::optional<std::string_view> findText(std::string_view key);

/// Whether `key` has a text; for keys that may rightly have none.
inline bool hasText(std::string_view key) {
    return findText(key).has_value();
}

/// The code of the current locale: "en", "kor", "zh_cn".
std::string_view LANGUAGE();

namespace tools {

/// The text of a configuration text field. A value that is no language key, such as a sentence, stays as it is.
std::string setLangForConf(std::string_view value);
/// The same for the field itself; an absent one gives "".
std::string setLangForConf(ValueView field);

/// Whether the current locale shows a title as one straight label instead of along an arc.
bool mNoRingTypeLang();

}  // namespace tools
}  // namespace kingdom
