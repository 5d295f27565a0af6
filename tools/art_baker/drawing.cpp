/*
 * Expands one part of a job into text on construction, then gives that text as JSON, as a
 * fingerprint or as a picture. The start of each added line is noted, so that an offset from a
 * parser leads back to the source line behind it. A picture is drawn in layers: its SVG text is
 * cut at the keep elements, and each piece is rasterised alone and joined to the result in order.
 */
#include "art_baker/drawing.h"

#include <algorithm>

#include <fmt/core.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace kingdom::art {
namespace {

constexpr std::string_view kKeepStart = "<keep>";
constexpr std::string_view kKeepEnd = "</keep>";

constexpr std::string_view kElements[] = {"g",        "path",    "rect", "circle", "ellipse",        "line",
                                          "polyline", "polygon", "defs", "stop",   "linearGradient", "radialGradient",
                                          "keep"};
// An element with one of these is refused, so a drawing that relies on one fails instead of coming
// out different.
constexpr std::string_view kIgnoredAttributes[] = {"clip-path", "filter", "mask", "class"};

bool isPaint(std::string_view value) {
    // The lengths include the hash sign: #abc has 4 characters, #aabbcc has 7. Colour names such
    // as red are refused.
    if (value.starts_with('#')) return value.size() == 4 || value.size() == 7;
    return value == "none" || value.starts_with("url(");
}

/// What is wrong with the element, or nothing.
std::string faultOf(const pugi::xml_node& element) {
    const std::string_view name = element.name();
    if (std::count(std::begin(kElements), std::end(kElements), name) == 0) {
        return fmt::format("<{}> cannot be drawn", name);
    }
    // The text is cut at the keep tags before drawing, so one inside a group would leave pieces
    // with unbalanced tags.
    if (name == "keep" && element.parent() != element.root()) return "<keep> cannot stand inside a group";
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string_view key = attribute.name();
        if (std::count(std::begin(kIgnoredAttributes), std::end(kIgnoredAttributes), key) != 0) {
            return fmt::format("the attribute {} cannot be drawn", key);
        }
        if ((key == "fill" || key == "stroke") && !isPaint(attribute.value())) {
            return fmt::format("{}=\"{}\" is not none, #rrggbb, a $name of the palette or a gradient", key,
                               attribute.value());
        }
    }
    return {};
}

}  // namespace

// Keeps a pointer to the part, which must outlive the drawing.
Drawing::Drawing(const Sources& sources, const Scope& palette, const Part& part) : part_(&part) {
    Expander(sources, palette, gradients_, [this](const Line& line, std::string_view text, const Scope& scope) {
        // Noted before the text is added, so it is the offset of the line's first character.
        // Offsets never decrease, which the search in refuse needs.
        origins_.emplace_back(text_.size(), &line);
        text_ += substitute(text, scope, gradients_);
        text_ += '\n';
    }).run(part.call);
}

std::string Drawing::json() const {
    std::string result = text_;
    for (std::size_t comma = result.find(','); comma != std::string::npos; comma = result.find(',', comma + 1)) {
        const std::size_t next = result.find_first_not_of(" \n", comma + 1);
        // A comma before a closing bracket becomes a blank, so a repeated template may end each
        // item with one: [1, 2,] is read as [1, 2 ]. The length stays the same, and so error
        // offsets still fit the original text.
        if (next != std::string::npos && (result[next] == ']' || result[next] == '}')) result[comma] = ' ';
    }
    try {
        return nlohmann::json::parse(result).dump();
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from 1, the noted offsets start at 0.
        refuse(error.byte - 1, fmt::format("malformed JSON: {}", error.what()));
    }
}

std::string Drawing::fingerprint() const {
    const Viewport& view = part_->viewport;  // a gradient's id in the text stands for its content
    return fmt::format("{} {} {} {} {} {} {}\n{}", part_->name, view.width, view.height, view.left, view.top,
                       view.spanX, view.spanY, text_);
}

Bitmap Drawing::rasterise() const {
    // Faults are looked for in the uncut text, where offsets still match the noted lines.
    check();
    std::string_view rest = text_;
    // Without a keep element, find gives npos and this draws the whole text.
    Bitmap bitmap = rasterise(rest.substr(0, rest.find(kKeepStart)));
    for (std::size_t start = rest.find(kKeepStart); start != std::string_view::npos; start = rest.find(kKeepStart)) {
        rest.remove_prefix(start + kKeepStart.size());
        const std::size_t end = rest.find(kKeepEnd);
        if (end == std::string_view::npos) throw ArtError("<keep> is not closed by </keep>");
        // A mask cuts everything drawn so far, but not what follows: A, keep M, B gives A inside M
        // with B painted over it.
        bitmap.keepInside(rasterise(rest.substr(0, end)));
        rest.remove_prefix(end + kKeepEnd.size());
        bitmap.paintOver(rasterise(rest.substr(0, rest.find(kKeepStart))));
    }
    return bitmap;
}

void Drawing::check() const {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_string(text_.c_str(), pugi::parse_default | pugi::parse_fragment);
    if (!parsed) refuse(parsed.offset, fmt::format("malformed SVG: {}", parsed.description()));

    const pugi::xml_node faulty = document.find_node(
        [](const pugi::xml_node& node) { return node.type() == pugi::node_element && !faultOf(node).empty(); });
    if (faulty) refuse(faulty.offset_debug(), faultOf(faulty));
}

void Drawing::refuse(std::size_t offset, std::string_view why) const {
    // Searches from the end for the last line that starts at or before the offset: with starts at
    // 0, 40 and 90, offset 60 belongs to the second.
    const auto origin =
        std::find_if(origins_.rbegin(), origins_.rend(), [offset](const auto& start) { return start.first <= offset; });
    if (origin == origins_.rend()) throw ArtError(std::string(why));
    // Names two places: the line that the faulty text came from and the one that called for this
    // part.
    throw PlacedError(PlacedError(*origin->second, why), *part_->call.line);
}

Bitmap Drawing::rasterise(std::string_view elements) const {
    const Viewport& view = part_->viewport;
    std::string definitions;
    // Each piece is an SVG document of its own, so each needs the gradients again.
    for (const auto& [id, element] : gradients_) definitions += element;
    return Bitmap::fromSvg(fmt::format(
        R"svg(<svg width="{}" height="{}"><defs>{}</defs><g transform="scale({:f} {:f}) translate({:f} {:f})" )svg"
        R"svg(stroke-linejoin="round" stroke-linecap="round">{}</g></svg>)svg",
        view.width, view.height, definitions, view.width / view.spanX, view.height / view.spanY, -view.left, -view.top,
        elements));
}

}  // namespace kingdom::art
