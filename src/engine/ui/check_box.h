#pragma once

#include <functional>
#include <string_view>

#include "engine/ui/image_view.h"

namespace kingdom {

/// A box that a tap ticks and unticks. `loadTexture` gives the box, and the mark is drawn over it.
class CheckBox : public ImageView {
public:
    CheckBox() { setTouchEnabled(true); }
    CheckBox(const CheckBox& other) : ImageView(other), mark_(other.mark_), selected_(other.selected_) {}

    void loadTextureMark(std::string_view path) {
        mark_ = loadPicture(path);
        noteRepainted();
    }

    bool isSelected() const { return selected_; }
    /// Tells no handler.
    void setSelected(bool selected) {
        if (selected == selected_) return;
        selected_ = selected;
        // The mark comes or goes: a box more or less.
        noteRedrawn();
    }
    /// Hears the player's changes, ahead of the click handler and the layout event.
    void onChange(std::function<void(bool selected)> handler) { changeHandler_ = std::move(handler); }

    void click() override;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<CheckBox>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    /// Its box and mark are followed by the frame's record, as a picture widget's are.
    bool drawsAsRecorded() const override { return isExactly<CheckBox>(); }

private:
    SpriteFrame mark_;
    bool selected_ = false;
    std::function<void(bool)> changeHandler_;
};

}  // namespace kingdom
