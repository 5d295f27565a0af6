#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gameui/common/text_wrap.h"

/// Texts that appear letter by letter, and texts on an arc.
namespace kingdom::UICommon {

/// A white text.
std::unique_ptr<Text> createText2(std::string_view text, float fontSize, std::string_view font = kToolkitFont);

/// On the node of a running `createText`.
struct LetterReveal {
    /// Stops the reveal, as a tap on the node does. The letters that it has not reached stay unseen.
    std::function<void()> closeJump;
};

/// Lays the lines out from the node's top left as single transparent letters, which fade in one after another at
/// `lettersPerSecond`. Without a rate they stay as they are.
void createText(Widget* node, const WrappedLines& lines, std::optional<double> lettersPerSecond, Color color = kWhite);

/// On a label on which `flashText` has run.
struct FlashText {
    int id = 0;            ///< frames since the start
    std::size_t left = 0;  ///< bytes not shown yet
    bool idOver = false;
};

/// Types `text` into the label, a character every ceil(12 x `step`) frames, as the label's per-frame update.
/// The step after the last character ends it and calls back; without a callback it goes on showing the whole text.
void flashText(Text* label, std::string_view text, double step = 0.2, std::function<void()> callback = {});
/// Has the next step show the whole text.
void flashTextEd(Text* label);

struct ArcStyle {
    float spacing = 32;
    float fontSize = 50;
    std::string font;
    Color color = kWhite;
    std::optional<Color> outlineColor;
    float outlineSize = 1;
    float verticalShift = 0;
    float controlHeight = 200;  ///< the arc's ends lie at 100
};

/// Replaces the node's children by the letters of `text` on an arc, or by one straight label in a locale without arc
/// text. It moves and turns the node from where it stands, so a second call adds to the first.
void createAcrLabel(Node* node, std::string_view text, const ArcStyle& style = {});

}  // namespace kingdom::UICommon
