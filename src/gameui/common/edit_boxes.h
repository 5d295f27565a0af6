#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/edit_box.h"

/// Input fields in the toolkit's font, on its background.
namespace kingdom::UICommon {

struct EditBoxOptions {
    std::string text;
    Color color = kBlack;
    std::string placeholder;
    float fontSize = 24;
    std::size_t maxLength = 0;  ///< in characters; 0 for no limit
    std::optional<Color> placeholderColor;
    /// Hears every event, and then the two below do not apply.
    std::function<void(EditEvent, EditBox&)> handler;
    /// Leaves out the filter of special characters (`tools::filterSpecChars`) that otherwise runs on the text as it
    /// changes. Typed text reaches no box with control characters in any case, since the box strips them from all
    /// that is typed (`EditBox::insert`); what raw keeps is what the caller set, `text` or `clickText`.
    bool raw = false;
    std::string clickText;  ///< replaces the text when the editing begins
};

/// Covers the panel with a box named "editMes".
EditBox* createEditBox(Node* panel, EditBoxOptions options);

/// Hides a layout's field and gives a single-line box, in black, for the caller to put in its place.
std::unique_ptr<EditBox> drawEditBoxReplace(EditBox* field);

}  // namespace kingdom::UICommon
