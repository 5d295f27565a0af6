/*
 * Builds rich texts from styled runs and puts them on panels, scroll views and labels, or returns
 * them unattached. The functions for existing nodes go through fillWithRichText, which replaces
 * whatever children the node had. Text with placeholders takes two steps: testRichElement splits
 * it into runs, and addRichElement shows these on a label.
 */
#include "gameui/common/rich_texts.h"

#include <utility>

#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "gameui/common/text_colors.h"

namespace kingdom::UICommon {
namespace {

constexpr int kFewestScrollingEntries = 10;
constexpr Size kFixedInnerSize{600, 220};
constexpr float kScrollTopMargin = 5;
constexpr float kScrollAnchorY = 0.2f;

/// A `box` of (0, 0) lets the rich text size itself.
RichText& fillWithRichText(Node& parent, std::vector<RichElement> elements, Vec2 anchor, Vec2 position, Size box) {
    // A rich text from an earlier call on this parent is removed here, so a pointer kept to it
    // must not be used afterwards.
    parent.removeAllChildren();
    RichText& rich = parent.add<RichText>();
    rich.setAnchor(anchor);
    rich.setPosition(position);
    rich.setContentSize(box);
    rich.setElements(std::move(elements));
    return rich;
}

Color colorOf(const ColorOrHex& color) {
    const auto* hex = std::get_if<std::string>(&color);
    return hex ? ConvertRGB(*hex) : std::get<Color>(color);
}

RichElement elementOf(const CustomRun& run, const CustomRichText& record) {
    const Color color = colorOf(run.color.value_or(record.color));
    // A sprite run carries no font name, which later keeps createCusRichText from moving a blank
    // out of it.
    if (run.type == CustomRun::Type::Sprite) {
        return {.style = {.color = color}, .image = run.imgPath, .imageSize = {run.imgWidth, run.imgHeight}};
    }
    RichElement element =
        RET(run.content, run.fontsize.value_or(record.fontsize), color, run.fontName.value_or(record.fontname));
    // Each bit is tested on its own, so a run may have outline and shadow together. A run's own
    // flag replaces the record's, even with 0.
    const int flag = run.flag.value_or(record.flag);
    if (flag & kRichOutline) {
        element.style.outlineColor = colorOf(run.outlineColor.value_or(record.outlineColor));
        element.style.outlineSize = run.outlineSize.value_or(record.outlineSize);
    }
    if (flag & kRichShadow) {
        element.style.shadowColor = run.shadowColor;
        element.style.shadowOffset = run.shadowOffset;
        element.style.shadowBlur = run.shadowBlurRadius;
    }
    return element;
}

}  // namespace

RichElement RET(std::string_view text, float size, Color color, std::string_view font) {
    return {.text = std::string(text), .style = {.font = std::string(font), .fontSize = size, .color = color}};
}

RichText* createRichText(Node* panel, std::vector<RichElement> elements) {
    if (!panel) return nullptr;
    return &fillWithRichText(*panel, std::move(elements), {0, 1}, {0, panel->height()}, panel->contentSize());
}

RichText* createRichTextCenter(Node* panel, std::vector<RichElement> elements) {
    if (!panel) return nullptr;
    return &fillWithRichText(*panel, std::move(elements), {0.5, 1}, {panel->width() / 2, panel->height()}, {});
}

RichText* createRichText2(ScrollView* view, std::vector<RichElement> elements, int count) {
    if (!view) return nullptr;
    RichText& rich = fillWithRichText(*view, std::move(elements), {0, kScrollAnchorY},
                                      {0, view->height() - kScrollTopMargin}, view->contentSize());
    // `count` is the caller's number and is not compared with the elements. A short list is
    // pinned: in a view 100 high the inner part moves to -0.8 x 100 - 5 = -85, and bounce and
    // touch go off. A longer list does not turn them on again.
    if (count < kFewestScrollingEntries) {
        view->setInnerSize(kFixedInnerSize);
        view->setInnerPosition({0, -(1 - kScrollAnchorY) * view->height() - kScrollTopMargin});
        view->setBounceEnabled(false);
        view->setTouchEnabled(false);
    }
    return &rich;
}

void addRichElement(Text* label, const std::optional<RichRuns>& runs, std::optional<Size> size) {
    if (!label || !runs) return;
    std::vector<RichElement> elements;
    for (const RichRun& run : *runs) elements.push_back(RET(run.str, run.size, run.color, label->fontName()));
    // The label's own string is emptied so that it does not show together with the rich text,
    // which becomes its child.
    label->setString("");
    const Size box = size.value_or(Size{});
    RichText& rich = fillWithRichText(*label, std::move(elements), label->anchor(), {0, box.height}, box);
    rich.setHorizontalAlignment(label->horizontalAlignment());
    label->attach<Rich>() = {&rich, rich.shownText()};
}

std::optional<RichRuns> testRichElement(std::optional<std::string_view> text, Color defaultColor, float defaultSize,
                                        const RichRuns& entries) {
    constexpr std::size_t kPlaceholderSize = 3;
    // No text gives no runs at all, for which addRichElement does nothing, while an empty text
    // gives an empty list.
    if (!text) return std::nullopt;
    const auto plain = [&](std::string_view piece) { return RichRun{std::string(piece), defaultColor, defaultSize}; };
    RichRuns runs;
    std::string_view rest = *text;
    // A placeholder is `<`, one character and `>`. The first `>` of the rest must stand exactly
    // two after the first `<`; anything else ends the loop, and what remains becomes plain text,
    // later placeholders included.
    for (std::size_t open = 0; (open = rest.find('<')) != std::string_view::npos && rest.find('>') == open + 2;) {
        const int number = rest[open + 1] - '0';
        // With one entry, `Take <1> now` gives three runs: `Take `, the entry and ` now`. `<7>`
        // then has no entry and stays as written, in the default style.
        const bool hasEntry = number >= 1 && number <= 9 && std::cmp_less_equal(number, entries.size());
        runs.push_back(plain(rest.substr(0, open)));
        runs.push_back(hasEntry ? entries[number - 1] : plain(rest.substr(open, kPlaceholderSize)));
        rest.remove_prefix(open + kPlaceholderSize);
    }
    if (!rest.empty()) runs.push_back(plain(rest));
    return runs;
}

std::unique_ptr<RichText> createCusRichText(const CustomRichText& record) {
    std::vector<RichElement> elements;
    for (const CustomRun& run : record.tabLabel) {
        RichElement element = elementOf(run, record);
        // A blank that ends a run in a named font moves to the start of the next.
        if (run.type == CustomRun::Type::Label && !elements.empty() && !elements.back().style.font.empty() &&
            elements.back().text.ends_with(' ')) {
            // `Gold ` and `x5` become `Gold` and ` x5`. Just one blank moves, even if several end
            // the run.
            elements.back().text.pop_back();
            element.text.insert(0, 1, ' ');
        }
        elements.push_back(std::move(element));
    }
    auto rich = std::make_unique<RichText>();
    rich->setAnchor({record.setAnchorPointX, 1});
    rich->setContentSize({record.width, 0});
    rich->setHorizontalAlignment(record.alignment);
    rich->setElements(std::move(elements));
    return rich;
}

}  // namespace kingdom::UICommon
