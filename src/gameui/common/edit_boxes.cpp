/*
 * Builds text fields that share one background and font through makeBox. createEditBox fills a
 * panel with a field and keeps the options in its edit callback, where handleEvent reads them.
 * drawEditBoxReplace copies size, place and limits from an existing field and hooks up no events.
 */
#include "gameui/common/edit_boxes.h"

#include "gameui/common/toolkit_font.h"
#include "gameui/kit/tools.h"

namespace kingdom::UICommon {
namespace {

std::unique_ptr<EditBox> makeBox(Size size, float fontSize, Color color) {
    auto box = std::make_unique<EditBox>(size);
    box->setBackgroundImage("assetsRes/res/beijing/beijing130.png", kSliceInThirds);
    box->setStyle({.font = std::string(kToolkitFont), .fontSize = fontSize, .color = color});
    return box;
}

// Began puts in clickText even when the caller left that option unset, and Ended changes nothing.
void handleEvent(EditBox& box, EditEvent event, const EditBoxOptions& options) {
    if (options.handler) {
        options.handler(event, box);
    } else if (event == EditEvent::Began) {
        box.setText(options.clickText);
    } else if (event != EditEvent::Ended && !options.raw) {
        box.setText(tools::filterSpecChars(box.text()));
    }
}

}  // namespace

EditBox* createEditBox(Node* panel, EditBoxOptions options) {
    if (!panel) return nullptr;
    EditBox& box = panel->addChild(makeBox(panel->contentSize(), options.fontSize, options.color));
    box.setName("editMes");
    box.setPosition(panel->contentSize().center());
    box.setText(options.text);
    box.setPlaceholder(options.placeholder);
    if (options.placeholderColor) box.setPlaceholderColor(*options.placeholderColor);
    box.setMaxLength(options.maxLength);
    // Comes last because it moves the options away. The box holds this callback, so the captured
    // reference to it stays valid.
    box.onEdit([&box, options = std::move(options)](EditEvent event) { handleEvent(box, event, options); });
    return &box;
}

std::unique_ptr<EditBox> drawEditBoxReplace(EditBox* field) {
    if (!field) return nullptr;
    // The field stays under its parent, and the copied position fits only if the new box goes
    // there too.
    field->setVisible(false);
    auto box = makeBox(field->contentSize(), field->style().fontSize, kBlack);
    box->setSingleLine(true);
    box->setPosition(field->position());
    box->setAnchor(field->anchor());
    box->setMaxLength(field->maxLength());
    box->setPlaceholder(field->placeholder());
    box->setPlaceholderColor(kBlack);
    return box;
}

}  // namespace kingdom::UICommon
