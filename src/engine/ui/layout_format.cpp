/*
 * Reads single layout values into numbers, lengths, places and colours, and checks a whole
 * description against a table of known properties. The table's tests call the same readers that
 * give the values, so checking and reading agree on a value's form. The check takes one node at a
 * time and calls itself for styles, overrides and children. Nothing is logged here: callers get an
 * empty optional or the text of a fault.
 */
#include "engine/ui/layout_format.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"
#include "base/string_tools.h"
#include "engine/text/text_style.h"

namespace kingdom {

namespace {

constexpr double kLargestNumber = 100000;

float held(double number) {
    // Clamped while still a double, as 1e300 does not fit a float; it becomes 100000.
    return static_cast<float>(std::clamp(number, -kLargestNumber, kLargestNumber));
}

std::optional<float> readTerm(std::string_view term, float whole, Insets insets) {
    if (term == "top") return insets.top;
    if (term == "bottom") return insets.bottom;
    const bool isPercent = term.ends_with('%');
    // The flag counts as 1 and cuts off the percent sign: "50%" is parsed as "50", and of 320 it
    // gives 160.
    const std::optional<double> number = parseNumber(term.substr(0, term.size() - isPercent));
    if (!number) return std::nullopt;
    return isPercent ? held(*number) * whole / 100 : held(*number);
}

/// Whether `word` is one of the blank-separated `words`.
bool isOneOf(std::string_view word, std::string_view words) {
    const std::vector<std::string_view> list = split(words, ' ');
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool isFlag(ValueView value) {
    return value.flag().has_value();
}

bool isText(ValueView value) {
    return value.text().has_value();
}

bool isNumber(ValueView value) {
    return value.number().has_value();
}

bool isLengths(ValueView value) {
    return readLengths(value).has_value();
}

// An empty list passes, whatever the items should be.
bool isListOf(ValueView value, bool (*isItem)(ValueView)) {
    const std::vector<ValueView> items = value.items();
    return value.isList() && std::all_of(items.begin(), items.end(), isItem);
}

/// A colour and then `count` numbers, or false.
bool isEffect(ValueView value, std::size_t count) {
    // The value false switches the effect off. Looking at the first and last number covers them
    // all just for a count of 1 or 2.
    return value.flag() == false ||
           (value.size() == count + 1 && readColor(value[0]) && isNumber(value[1]) && isNumber(value[count]));
}

struct Form {
    std::string_view properties;
    // Completes the sentence "... must be ..." in the fault's text.
    std::string_view expected;
    bool (*accepts)(ValueView);
};

// A property that the builder reads needs its name here too, or layouts that use it are reported
// as faulty.
constexpr Form kForms[] = {
    {"type name include image pressed disabled mark text key font event note", "a text", isText},
    {"tag z rotation opacity fontSize lineHeight percent spacing maxLength", "a number", isNumber},
    {"visible touch swallow clip gray flipX flipY contain bounce scrollBar reversed selected singleLine",
     "true or false", isFlag},
    {"pos size scale inner titlePos", "one or two lengths", isLengths},
    {"fit", "true, false or one or two lengths", [](ValueView value) { return isFlag(value) || isLengths(value); }},
    {"at anchor align", "a place such as \"top-left\"", [](ValueView value) { return readPlace(value).has_value(); }},
    {"color tint background placeholderColor", "a colour",
     [](ValueView value) { return readColor(value).has_value(); }},
    {"outline", "[colour, width]", [](ValueView value) { return isEffect(value, 1); }},
    {"shadow", "[colour, x, y]", [](ValueView value) { return isEffect(value, 2); }},
    {"slice", "true, one inset or [left, top, right, bottom]",
     [](ValueView value) {
         return isFlag(value) || isNumber(value) || (value.size() == 4 && isListOf(value, isNumber));
     }},
    {"style", "one name or several", [](ValueView value) { return isText(value) || isListOf(value, isText); }},
    {"direction", "\"vertical\", \"horizontal\", \"both\" or \"none\"",
     [](ValueView value) { return isOneOf(value.textOr(""), "vertical horizontal both none"); }},
    {"children", "a list", [](ValueView value) { return value.isList(); }},
    {"styles set", "an object", [](ValueView value) { return value.isObject(); }},
};

const Form* formOf(std::string_view property) {
    // Filled at the first call. Its pointers stay valid because the table is a constant of static
    // lifetime, and a name listed twice would keep its first form.
    static const StringMap<const Form*> kByProperty = [] {
        StringMap<const Form*> forms;
        for (const Form& form : kForms) {
            for (const std::string_view name : split(form.properties, ' ')) forms.emplace(name, &form);
        }
        return forms;
    }();
    const auto found = kByProperty.find(property);
    return found != kByProperty.end() ? found->second : nullptr;
}

// Looks at this node alone: for "children", "styles" and "set" it checks the outer form, and
// findLayoutFault() goes into them.
std::string findOwnFault(ValueView node) {
    if (!node.isObject()) return "a node must be an object";
    for (const auto& [property, value] : node.fields()) {
        const Form* form = formOf(property);
        if (!form) return fmt::format("there is no property \"{}\"", property);
        if (!form->accepts(value)) return fmt::format("\"{}\" must be {}", property, form->expected);
    }
    return {};
}

}  // namespace

std::optional<float> readNumber(ValueView value) {
    const std::optional<double> number = value.number();
    return number ? std::optional(held(*number)) : std::nullopt;
}

std::optional<float> readLength(ValueView value, float whole, Insets insets) {
    if (!value.text()) return readNumber(value);
    std::string_view rest = trimmed(*value.text());
    double sum = 0;
    // Takes one signed term per round. For "100%-top-40" with a whole of 800 and a top inset of 50
    // the sum goes 800, 750, 710. The body runs at least once, so an empty text is tried as a term
    // too.
    do {
        const bool negative = rest.starts_with('-');
        if (negative || rest.starts_with('+')) rest.remove_prefix(1);
        const std::string_view term = rest.substr(0, rest.find_first_of("+-"));
        const std::optional<float> length = readTerm(trimmed(term), whole, insets);
        // One unreadable term spoils the whole sum; it does not count as 0.
        if (!length) return std::nullopt;
        sum += negative ? -*length : *length;
        // Removes the term as it stood before trimming, so that the blanks around it go as well.
        rest.remove_prefix(term.size());
    } while (!rest.empty());
    // Each term is within the range, but their sum need not be.
    return held(sum);
}

std::optional<Vec2> readLengths(ValueView value, Size whole, Insets insets) {
    if (!value.exists() || (value.isList() && value.size() != 2)) return std::nullopt;
    // A single value is read twice, against the width and then the height: "50%" of 200 by 100
    // gives (100, 50).
    const auto x = readLength(value.isList() ? value[0] : value, whole.width, insets);
    const auto y = readLength(value.isList() ? value[1] : value, whole.height, insets);
    return x && y ? std::optional(Vec2(*x, *y)) : std::nullopt;
}

std::optional<Vec2> readPlace(ValueView value) {
    // A lone number is no place, though it would pass as a length for both axes.
    if (!value.text()) return value.isList() ? readLengths(value) : std::nullopt;
    constexpr std::pair<std::string_view, Vec2> kPlaces[] = {
        {"top-left", {0, 1}},    {"top", {0.5, 1}},      {"top-right", {1, 1}},
        {"left", {0, 0.5}},      {"center", {0.5, 0.5}}, {"right", {1, 0.5}},
        {"bottom-left", {0, 0}}, {"bottom", {0.5, 0}},   {"bottom-right", {1, 0}},
    };
    for (const auto& [name, place] : kPlaces) {
        if (name == value.text()) return place;
    }
    return std::nullopt;
}

std::optional<Color> readColor(ValueView value) {
    if (const auto text = value.text()) return parseHexColor(*text);
    if (value.size() < 3 || value.size() > 4 || !isListOf(value, isNumber)) return std::nullopt;
    // With three numbers the fourth is absent and the colour is opaque.
    return Color(value[0].numberOr(0), value[1].numberOr(0), value[2].numberOr(0), value[3].numberOr(255));
}

std::string findLayoutFault(ValueView node) {
    std::string fault = findOwnFault(node);
    const auto search = [&fault](std::string_view name, ValueView below) {
        // Keeps the first fault; without this a later part with nothing wrong would overwrite it
        // with an empty text.
        if (!fault.empty()) return;
        fault = findLayoutFault(below);
        // Each named level puts its name in front on the way up, so a fault reads like "list: row:
        // there is no property ...". Unnamed children add nothing.
        if (!fault.empty() && !name.empty()) fault = fmt::format("{}: {}", name, fault);
    };
    for (const auto& [name, style] : node["styles"].fields()) search(name, style);
    // Changes are checked like nodes, so they may hold whatever a node may, children included.
    // Included layouts are not followed.
    for (const auto& [name, changes] : node["set"].fields()) search(name, changes);
    for (const ValueView child : node["children"].items()) search(child["name"].text().value_or(""), child);
    return fault;
}

}  // namespace kingdom
