/*
 * Walks parsed JSON without failing on its shape: the accessors test the kind first, and an absent
 * view answers them as a value of the wrong kind does, so look-ups can be chained. A view is a
 * bare pointer into a `Value` that someone else keeps alive, and the elements, fields and texts
 * that it hands out point into the same value. `parseValue` makes the values: it counts brackets
 * before the library parses, and turns the library's exceptions into a message.
 */
#include "base/value.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/number.h"

namespace kingdom {
namespace {

/// Reads only the brackets outside texts and the quotes that close texts: a text is passed over to its closing quote,
/// the first after an even run of backslashes, which `memchr` finds many bytes at a time. Tables of long names and
/// sentences are read as the client starts, and walking their texts byte by byte took about 4 % of its start.
bool nestsDeeperThan(std::string_view json, int maxDepth) {
    int depth = 0;
    const char* at = json.data();
    const char* const end = at + json.size();
    while (at != end) {
        switch (*at++) {
            case '"':
                for (;;) {
                    const auto* quote =
                        static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
                    // With no closing quote the rest is all text and holds no bracket to count;
                    // the parser then reports the fault.
                    if (!quote) return false;
                    // One backslash before the quote is an odd run, so the quote belongs to the
                    // text and the search goes on; two are an escaped backslash, and the quote
                    // closes.
                    const char* escapes = quote;
                    while (escapes != at && escapes[-1] == '\\') --escapes;
                    at = quote + 1;
                    if ((quote - escapes) % 2 == 0) break;
                }
                break;
            case '[':
            case '{':
                // With `maxDepth` 2, [[1]] passes and the third bracket of [[[1]]] is refused.
                if (++depth > maxDepth) return true;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return false;
}

/// The parser's message without its leading "[json.exception...] " tag.
std::string withoutTag(std::string_view message) {
    const std::size_t end = message.find("] ");
    return std::string(end == std::string_view::npos ? message : message.substr(end + 2));
}

}  // namespace

bool ValueView::exists() const {
    return value_ && !value_->is_null();
}

bool ValueView::isSet() const {
    // `flag` is empty for anything but a boolean, so the fallback counts numbers, texts, lists and
    // objects as set.
    return exists() && flagOr(true);
}

bool ValueView::isList() const {
    return value_ && value_->is_array();
}

bool ValueView::isObject() const {
    return value_ && value_->is_object();
}

ValueView ValueView::operator[](std::string_view key) const {
    if (!isObject()) return {};
    const auto& object = value_->get_ref<const Value::object_t&>();
    const auto field = object.find(key);
    return field == object.end() ? ValueView() : ValueView(field->second);
}

ValueView ValueView::operator[](std::size_t index) const {
    return isList() && index < value_->size() ? ValueView((*value_)[index]) : ValueView();
}

std::optional<bool> ValueView::flag() const {
    if (!value_ || !value_->is_boolean()) return std::nullopt;
    return value_->get<bool>();
}

std::optional<double> ValueView::number() const {
    if (!value_ || !value_->is_number()) return std::nullopt;
    return value_->get<double>();
}

std::optional<std::string_view> ValueView::text() const {
    if (!value_ || !value_->is_string()) return std::nullopt;
    return value_->get_ref<const std::string&>();
}

std::optional<double> ValueView::looseNumber() const {
    const auto digits = text();
    return digits ? parseNumber(*digits) : number();
}

float ValueView::floatOr(float fallback) const {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Converting a double beyond the range of float is undefined behaviour, so 1e300 is first
    // brought down to the largest float.
    return static_cast<float>(std::clamp(numberOr(fallback), -kLargest, kLargest));
}

int ValueView::intOr(int fallback) const {
    return toInt(numberOr(fallback));
}

std::size_t ValueView::size() const {
    // The library gives a lone number or text the size 1, so the kind is tested first.
    return isList() || isObject() ? value_->size() : 0;
}

std::vector<ValueView> ValueView::items() const {
    if (!isList()) return {};
    const auto& list = value_->get_ref<const Value::array_t&>();
    return {list.begin(), list.end()};
}

std::vector<std::pair<std::string_view, ValueView>> ValueView::fields() const {
    if (!isObject()) return {};
    const auto& object = value_->get_ref<const Value::object_t&>();
    return {object.begin(), object.end()};
}

std::string ValueView::json() const {
    // The library's default handler throws on invalid UTF-8, so the replacing one is asked for.
    return value_ ? value_->dump(-1, ' ', false, Value::error_handler_t::replace) : "null";
}

ParsedValue parseValue(std::string_view json, int maxDepth) {
    if (nestsDeeperThan(json, maxDepth)) return {nullptr, "nests deeper than " + numberText(maxDepth) + " levels"};
    // The base class is caught because a number too large for a double, as 1e999, throws another
    // type than a syntax error does.
    try {
        return {std::make_shared<Value>(Value::parse(json)), ""};
    } catch (const Value::exception& failure) {
        return {nullptr, withoutTag(failure.what())};
    }
}

}  // namespace kingdom
