#include "gameui/common/markup_writers.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fmt/core.h>

#include "base/string_tools.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/text.h"
#include "gameui/common/toolkit_font.h"

namespace kingdom::UICommon {
namespace {

constexpr std::string_view kChatColor = "#2C2C2C";

constexpr std::pair<char, std::string_view> kColorCodes[] = {
    {'A', "#D9CBAF"}, {'B', "#785842"}, {'C', "#FFFFFF"}, {'D', "#2C2C2C"}, {'E', "#205030"}, {'F', "#2FB835"},
    {'G', "#5E0808"}, {'H', "#FF3535"}, {'I', "#F3D272"}, {'J', "#5A2F16"}, {'K', "#109EBC"}, {'L', "#818181"},
    {'M', "#95B6C4"}, {'N', "#F69E2D"}, {'b', "#000000"}, {'r', "#ff0000"}, {'g', "#f1be74"}, {'x', "#e91414"},
    {'a', "#2B6E22"}, {'c', "#174A23"}, {'n', "def"}};

std::optional<std::string_view> colorOfCode(char letter) {
    for (const auto& [code, color] : kColorCodes) {
        if (code == letter) return color;
    }
    return std::nullopt;
}

/// The outermost bracketed groups, brackets included. A bracket without a partner is plain text.
std::vector<std::string_view> bracketedGroups(std::string_view text) {
    std::vector<std::string_view> groups;
    std::vector<std::size_t> open;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '[') open.push_back(at);
        if (text[at] != ']' || open.empty()) continue;
        const std::string_view group = text.substr(open.back(), at + 1 - open.back());
        open.pop_back();
        while (!groups.empty() && groups.back().data() > group.data()) groups.pop_back();
        groups.push_back(group);
    }
    return groups;
}

/// The name goes into a path, and with it into an unquoted attribute.
bool isEmoticonName(std::string_view name) {
    const auto isBlankOrControl = [](unsigned char byte) { return byte <= ' '; };
    return !name.empty() && name.find_first_of("/\\<>&='\"") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && std::none_of(name.begin(), name.end(), isBlankOrControl);
}

std::string withEmoticons(std::string_view markup) {
    std::string replaced(markup);
    for (const std::string_view group : bracketedGroups(markup)) {
        const std::string_view name = group.substr(1, group.size() - 2);
        if (!isEmoticonName(name)) continue;
        const std::string path = fmt::format("assetsRes/res/friends/emotion/{}.png", name);
        if (!Director::current().files().exists(path)) continue;
        replaced = replaceAll(replaced, group, fmt::format("<img src={} scale=1.0 />", path));
    }
    return replaced;
}

std::string blockOf(std::string_view markup, std::string_view color) {
    if (!parseHexColor(color)) return fmt::format("<div>{}</div>", withEmoticons(markup));
    return fmt::format("<div fontcolor={}>{}</div>", color, withEmoticons(markup));
}

}  // namespace

std::string txts2html(const std::vector<ColorRun>& runs) {
    std::string markup;
    for (const ColorRun& run : runs) markup += blockOf(run.text, run.color);
    return markup;
}

std::string formatRichText(std::string_view text) {
    std::vector<ColorRun> runs(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view pair = text.substr(at, 2);
        if (pair == "\\n") {
            runs.back().text += '\n';
            ++at;
        } else if (pair.front() != '#') {
            runs.back().text += pair.front() == '\r' ? '\n' : pair.front();
        } else if (const auto color = colorOfCode(pair.back())) {
            if (!runs.back().text.empty()) runs.emplace_back();
            runs.back().color = *color;
            ++at;
        } else {
            runs.back().text += pair;
            ++at;
        }
    }
    if (runs.back().text.empty()) runs.pop_back();
    return txts2html(runs);
}

std::string formatStrForChat(std::string_view text, std::string_view color) {
    return blockOf(escapeMarkup(text), parseHexColor(color) ? color : kChatColor);
}

std::string formatStrForChat(std::string_view text, Color color) {
    return formatStrForChat(text, fmt::format("#{:02X}{:02X}{:02X}", color.r, color.g, color.b));
}

std::unique_ptr<RichLabel> addRichLabel(Vec2 position, float fontSize, Color color, float wrapWidth, float lineSpace,
                                        float charSpace) {
    auto label = std::make_unique<RichLabel>(RichLabelOptions{.fontName = std::string(kToolkitFont),
                                                              .fontSize = fontSize,
                                                              .fontColor = color,
                                                              .maxWidth = wrapWidth,
                                                              .lineSpace = lineSpace,
                                                              .charSpace = charSpace});
    label->setPosition(position);
    return label;
}

RichLabel* createReplaceReRichLabel(Node* parent, Text* text) {
    if (!parent || !text) return nullptr;
    RichLabel& label =
        parent->addChild(addRichLabel(text->position(), text->fontSize(), text->textColor(), text->width()), 1);
    label.setAnchor(text->anchor());
    label.setTag(1);
    text->setVisible(false);
    text->removeFromParent();
    return &label;
}

}  // namespace kingdom::UICommon
