#pragma once

#include <string_view>

#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace kingdom {

/// A box of other nodes with an optional background, anchored at its bottom left. See also `Node::setClipping`.
class Layout : public Widget {
public:
    Layout() { setAnchor(kAnchorBottomLeft); }
    explicit Layout(Size size) : Layout() { Widget::setContentSize(size); }

    /// Its alpha counts; it starts fully transparent.
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) {
        backgroundColor_ = color;
        noteRepainted();
    }
    void setBackgroundImage(std::string_view path, CapInsets insets = {});

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<Layout>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    /// Its background's boxes are followed by the frame's record.
    bool drawsAsRecorded() const override { return isExactly<Layout>(); }

private:
    Color backgroundColor_ = kTransparent;
    SpriteFrame background_;
    CapInsets capInsets_;
};

}  // namespace kingdom
