/*
 * Reads the text line by line, taking what it needs from the "common", "page" and "char" lines and
 * passing over the others.
 */
#include "engine/text/bitmap_font.h"

#include <fmt/core.h>

#include "base/number.h"
#include "base/string_tools.h"
#include "engine/files.h"

namespace kingdom {

namespace {

std::string_view fieldOf(std::string_view line, std::string_view name) {
    // The blank and the equals sign make the whole name match, so "x" does not stop at "xoffset".
    const std::string label = fmt::format(" {}=", name);
    const std::size_t start = line.find(label);
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start + label.size());
    // A quoted value may hold blanks; a bare one ends at the next blank or with the line.
    return line.starts_with('"') ? line.substr(1, line.find('"', 1) - 1) : line.substr(0, line.find(' '));
}

int numberOf(std::string_view line, std::string_view name) {
    // A field that is absent or no number counts as 0, so a missing line height fails the last
    // check in `parse`.
    return toInt(parseNumber(fieldOf(line, name)).value_or(0));
}

}  // namespace

std::optional<BitmapFont> BitmapFont::parse(std::string_view path, std::string_view text) {
    BitmapFont font;
    for (const std::string_view line : split(text, '\n')) {
        const auto number = [line](std::string_view name) { return numberOf(line, name); };
        if (line.starts_with("common ")) {
            font.lineHeight = static_cast<float>(number("lineHeight"));
        } else if (line.starts_with("page ") && font.picture.empty()) {
            font.picture = siblingPath(path, fieldOf(line, "file"));
        } else if (line.starts_with("char ")) {
            // A repeated id replaces the earlier character.
            font.characters[static_cast<char32_t>(number("id"))] = {
                .region = {number("x"), number("y"), number("width"), number("height")},
                .offset = {number("xoffset"), number("yoffset")},
                .advance = static_cast<float>(number("xadvance"))};
        }
    }
    if (font.picture.empty() || font.lineHeight <= 0 || font.characters.empty()) return std::nullopt;
    return font;
}

}  // namespace kingdom
