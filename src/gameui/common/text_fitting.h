#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kingdom {
class Button;
class EditBox;
class Node;
class Text;
}  // namespace kingdom

/// Making the texts of fourteen locales fit boxes that were drawn for one. Sizes are unscaled unless said otherwise.
/// Every step measures the whole text again, so fit a text once after setting it and not in every frame.
namespace kingdom::UICommon {

// Shrinking a point at a time, never below 1. A text that is shrunk is also centred vertically.

void setMaxWidthForText(Text* text, float limit, std::optional<float> startSize = {});
/// Until the texts fit side by side. They all take their size from the first.
void setMaxWidthForTextAll(const std::vector<Text*>& texts, float limit);
void setMaxWidthForTextDouble(Text* first, Text* second, float limit);
/// The title, to the button's width less 10.
void setMaxWidthForButtom(Button* button);
/// The placeholder.
void setMaxWidthForTextField(EditBox* editBox, float limit);

/// Scales a text that is wider than `limit` down to it; one that is not keeps `startScale`.
void setMaxWidthForText2(Text* text, float limit, std::optional<float> startScale = {});
/// Breaks a text that sizes itself at its spaces, and shrinks it until it fits the box.
void setMaxFontSizeForText(Text* field, float width, float height);
/// Shrinks a text that overflows the height of its box, ending at 12 at the least: also when it began below that.
void shrinkFontSize(Text* item, std::optional<float> startSize = {});
/// Only while `language` is the current locale.
void setfontSizeAccordingToTheLanguage(std::string_view language, Text* text, float fontSize);

/// Empties `item` and shows its text in a sibling named "shrinkLabel" that has this line height.
void createLableLineHeight(Text* item, float lineHeight);
/// Puts a text that is higher than its box into a scroll view, which takes its place.
void setTextOverHeightScroll(Text* text);

// Measuring

/// The height of the text when it is wrapped at its width.
std::optional<float> testHeight(const Text* item);
/// Sets the content, in a box of `rowWidth` (at first the text's width) that is just high enough, and gives the height.
/// `startHeight` is the box's height while it is measured.
float setCountRowTxt(Text* text, std::string_view content, std::optional<float> rowWidth = {}, float startHeight = 1,
                     float minHeight = 0);
/// An estimate of the rows that one line takes in the style of `text`; 1 for a row width of 0 or less.
int mCountTxtRows(const Text* text, std::string_view line, float rowWidth);
/// The same for content with line feeds.
int mCountTxtRowsByDec(const Text* text, std::string_view content, float rowWidth);
/// The first character, as long as its first byte says, and the rest.
std::pair<std::string_view, std::string_view> mSplitFirstChar(std::string_view text);

// Placing, by scaled sizes

/// Hangs `following` by its top left corner to the right of `leading`, whose scale also applies to the gap.
void resetPosByText(const Node* leading, Node* following, float gap = 20);
/// Lines `pool` up to the right of `start`. All must be anchored at their left edge.
void ControlAlign(const Node* start, const std::vector<Node*>& pool, float gap = 0);
/// `scale` in step with the display's height, and times `otherScale` on a display higher than the design's.
float autoScale(float scale, float otherScale = 1);

}  // namespace kingdom::UICommon
