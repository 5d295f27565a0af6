#pragma once

#include <string>
#include <string_view>

#include "engine/ui/rich_text.h"
#include "gameui/kit/markup.h"

namespace kingdom {

struct RichLabelOptions {
    std::string fontName;
    float fontSize = 24;
    Color fontColor = kWhite;
    float maxWidth = 0;  ///< where it wraps; 0 for nowhere
    float lineSpace = 0;
    float charSpace = 0;
};

/// Shows markup (see markup.h) and is as large as what it shows. It is anchored at its top left corner.
class RichLabel : public RichText {
public:
    explicit RichLabel(RichLabelOptions options = {});

    const RichLabelOptions& options() const { return options_; }
    const std::string& string() const { return markup_; }
    /// Lays it out at once. Malformed markup is logged and shown as well as can be.
    void setString(std::string_view markup);
    Size getSize() const { return contentSize(); }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<RichLabel>(*this); }
    bool drawsAsRecorded() const override { return isExactly<RichLabel>(); }

private:
    RichLabelOptions options_;
    std::string markup_;
};

}  // namespace kingdom
