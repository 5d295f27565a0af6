#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ui/rich_text.h"
#include "gameui/common/toolkit_font.h"

namespace kingdom {
class ScrollView;
class Text;
}  // namespace kingdom

/// The engine's rich text, built from runs. No markup is read here, so outside text is safe as it stands.
namespace kingdom::UICommon {

RichElement RET(std::string_view text, float size = 25, Color color = kBlack, std::string_view font = kToolkitFont);

/// Each of these replaces the children of its first argument by the rich text, which hangs from the top.
/// This one wraps at the panel's width.
RichText* createRichText(Node* panel, std::vector<RichElement> elements);
/// Centred, and not wrapped.
RichText* createRichTextCenter(Node* panel, std::vector<RichElement> elements);
/// With a `count` below 10 the view is fixed in place.
RichText* createRichText2(ScrollView* view, std::vector<RichElement> elements, int count);

struct RichRun {
    std::string str;
    Color color = kWhite;
    float size = 24;

    bool operator==(const RichRun&) const = default;
};
using RichRuns = std::vector<RichRun>;

/// On a text in which `addRichElement` has built a rich text.
struct Rich {
    Weak<RichText> text;
    std::string str;  ///< the texts of its runs, joined
};

/// Shows the runs, in the label's font, in place of its own text and children; with a `size` they wrap in that.
/// Without runs it does nothing.
void addRichElement(Text* label, const std::optional<RichRuns>& runs, std::optional<Size> size = {});

/// Cuts `text` into runs at its placeholders "<1>" to "<9>", which take their entries. One without an entry stays as
/// written. The cutting ends at any other "<" or ">". No text gives no runs.
std::optional<RichRuns> testRichElement(std::optional<std::string_view> text, Color defaultColor, float defaultSize,
                                        const RichRuns& entries);

/// A colour, or a text for `ConvertRGB`.
using ColorOrHex = std::variant<Color, std::string>;

/// The terms of a `flag`.
inline constexpr int kRichOutline = 32;
inline constexpr int kRichShadow = 64;

/// What a run leaves out, it takes from its `CustomRichText`.
struct CustomRun {
    enum class Type { Label, Sprite };

    Type type = Type::Label;
    std::string content;
    std::string imgPath;
    float imgWidth = 0;  ///< 0 is the picture's own, as for the height
    float imgHeight = 0;
    std::optional<ColorOrHex> color;
    std::optional<float> fontsize;
    std::optional<std::string> fontName;
    std::optional<int> flag;
    std::optional<ColorOrHex> outlineColor;
    std::optional<float> outlineSize;
    Color shadowColor = kBlack;
    Vec2 shadowOffset{2, -2};
    float shadowBlurRadius = 0;
};

struct CustomRichText {
    std::vector<CustomRun> tabLabel;
    float width = 0;
    float fontsize = 24;
    std::string fontname{kToolkitFont};
    HAlign alignment = HAlign::Left;
    int flag = 0;
    ColorOrHex color = kWhite;
    ColorOrHex outlineColor = kWhite;
    float outlineSize = -1;
    float setAnchorPointX = 0;
};

/// It is anchored at its top and grows downwards.
std::unique_ptr<RichText> createCusRichText(const CustomRichText& record);

}  // namespace kingdom::UICommon
