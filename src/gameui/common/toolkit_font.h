#pragma once

#include <string_view>

namespace kingdom::UICommon {

/// The font of the toolkit's measuring, rich texts, rich labels and edit boxes.
inline constexpr std::string_view kToolkitFont = "assetsRes/xtzt.ttf";

}  // namespace kingdom::UICommon
