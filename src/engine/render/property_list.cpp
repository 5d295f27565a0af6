/*
 * Turns the text of a property list into a tree of values. pugixml parses the buffer first, then a
 * recursive walk converts the first child of the plist element. A fault in an element does not
 * stop the walk: null takes its place, the message is kept, and the finished tree is dropped at
 * the end.
 */
#include "engine/render/property_list.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "base/number.h"

namespace kingdom {
namespace {

/// Keeps the first fault in `error`, and gives null in its place.
Value convert(pugi::xml_node element, int depth, std::string& error) {
    const std::string_view kind = element.name();
    const auto fail = [&](std::string_view reason) {
        if (error.empty()) error = fmt::format("<{}> at byte {} {}", kind, element.offset_debug(), reason);
        return Value();
    };
    // The root has depth 1, so a value at exactly `kMaxValueDepth` still converts. The test bounds
    // the recursion.
    if (depth > kMaxValueDepth) return fail("nests too deeply");
    if (kind == "string") return element.child_value();
    if (kind == "true" || kind == "false") return kind == "true";
    if (kind == "integer" || kind == "real") {
        const std::optional<double> number = parseNumber(element.child_value());
        return number ? Value(*number) : fail("holds no number");
    }
    if (kind == "array") {
        Value list = Value::array();
        for (const pugi::xml_node item : element.children()) list.push_back(convert(item, depth + 1, error));
        return list;
    }
    if (kind != "dict") return fail("is no value");

    Value object = Value::object();
    // Children are taken in pairs, key then value, so each step skips two siblings. A last key
    // without a value fails the whole dictionary, and a repeated key keeps its later value.
    for (pugi::xml_node key = element.first_child(); key; key = key.next_sibling().next_sibling()) {
        if (std::string_view(key.name()) != "key" || !key.next_sibling()) return fail("needs a key before each value");
        object[key.child_value()] = convert(key.next_sibling(), depth + 1, error);
    }
    return object;
}

}  // namespace

ParsedValue parsePropertyList(std::string_view xml) {
    pugi::xml_document document;
    if (const auto result = document.load_buffer(xml.data(), xml.size()); !result) {
        return {nullptr, fmt::format("{} at byte {}", result.description(), result.offset)};
    }
    // A missing child gives a null node whose own first child is null, so one test covers both no
    // plist and an empty one.
    const pugi::xml_node root = document.child("plist").first_child();
    if (!root) return {nullptr, "there is no <plist> with a value"};

    std::string error;
    auto value = std::make_shared<Value>(convert(root, 1, error));
    return {error.empty() ? std::move(value) : nullptr, error};
}

}  // namespace kingdom
