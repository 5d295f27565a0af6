/*
 * Turns language keys and values into text for the current locale. `langWith` tries the special
 * keys first, then the catalog's text, which `fillText` completes, and falls back to the key
 * itself. The catalog is the calling thread's newest `Current<TextCatalog>`; without one, keys
 * come back unchanged and the locale is taken to be "en".
 */
#include "catalog/lang.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/log.h"
#include "base/number.h"
#include "catalog/current.h"
#include "catalog/special_keys.h"
#include "catalog/text_catalog.h"
#include "catalog/text_key.h"

namespace kingdom {
namespace {

struct Placeholder {
    std::size_t number = 0;  ///< from 1; 0 when there is no placeholder
    std::size_t size = 0;
};

/// The "<n>" that `text` begins with.
Placeholder leadingPlaceholder(std::string_view text) {
    if (!text.starts_with('<')) return {};
    std::size_t number = 0;
    const char* end = text.data() + text.size();
    const auto digits = std::from_chars(text.data() + 1, end, number);
    // The end is checked before the character is read, as in "<1". "<12>" gives number 12 and size
    // 4, while "<b>" or a number too large gives none.
    if (digits.ec != std::errc{} || digits.ptr == end || *digits.ptr != '>') return {};
    return {number, static_cast<std::size_t>(digits.ptr + 1 - text.data())};
}

const Locale& currentLocale() {
    const TextCatalog* texts = Current<TextCatalog>::get();
    return texts ? texts->locale() : *findLocale("en");
}

}  // namespace

std::optional<double> TextValue::number() const {
    return number_ ? number_ : parseNumber(text_);
}

std::string TextValue::text(bool whole) const {
    if (!number_) return std::string(text_);
    // Truncates towards zero, so -2.7 becomes -2. A text given for "%d" is inserted unchanged.
    return numberText(whole ? std::trunc(*number_) : *number_);
}

std::string fillText(std::string_view text, std::span<const TextValue> values) {
    // Without values, "%%" is the one mark that could still change, so a text without a percent
    // sign needs no pass.
    if (values.empty() && text.find('%') == std::string_view::npos) return std::string(text);

    std::string filled;
    filled.reserve(text.size());
    std::size_t nextValue = 0;
    while (!text.empty()) {
        const auto mark = std::find_if(text.begin(), text.end(), [](char c) { return c == '<' || c == '%'; });
        filled.append(text.begin(), mark);
        text = {mark, text.end()};

        // The length of "%%", "%d" and "%s"; the other branches set their own.
        std::size_t used = 2;
        // A numbered placeholder does not advance `nextValue`: "<2>: %d%%" with 7.9 and "HP" gives
        // "HP: 7%".
        if (const auto [number, size] = leadingPlaceholder(text); number >= 1 && number <= values.size()) {
            filled += values[number - 1].text();
            used = size;
        } else if (text.starts_with("%%")) {
            filled += '%';
        } else if ((text.starts_with("%d") || text.starts_with("%s")) && nextValue < values.size()) {
            filled += values[nextValue++].text(text[1] == 'd');
        } else {
            // Copies just the mark and reads on behind it, so an unfilled "<3>" comes out whole.
            // At the end of the text this is 0.
            used = std::min<std::size_t>(1, text.size());
            filled += text.substr(0, used);
        }
        text.remove_prefix(used);
    }
    return filled;
}

std::string langWith(std::string_view key, std::span<const TextValue> values) {
    TextCatalog* texts = Current<TextCatalog>::get();
    if (!texts) {
        logMissing("no texts are loaded to look up \"{}\"", key);
        return std::string(key);
    }
    if (!values.empty()) {
        // Comes before the look-up, so a special key with a value is formatted even if the catalog
        // has a text for it.
        if (auto special = formatSpecialKey(*texts, key, values.front())) return std::move(*special);
    }
    if (const auto text = texts->find(key)) return fillText(*text, values);
    // An empty key gives an empty text without a report.
    if (!key.empty()) texts->reportMissing(key);
    return std::string(key);
}

std::optional<std::string_view> findText(std::string_view key) {
    const TextCatalog* texts = Current<TextCatalog>::get();
    return texts ? texts->find(key) : std::nullopt;
}

std::string_view LANGUAGE() {
    return currentLocale().code;
}

namespace tools {

std::string setLangForConf(std::string_view value) {
    // The check keeps plain sentences from being reported as missing keys.
    return isTextKey(value) ? lang(value) : std::string(value);
}

std::string setLangForConf(ValueView field) {
    return setLangForConf(field.text().value_or(""));
}

bool mNoRingTypeLang() {
    return !currentLocale().eastAsian;
}

}  // namespace tools
}  // namespace kingdom
