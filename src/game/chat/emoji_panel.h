#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gameui/kit/tab_fm.h"

namespace kingdom {

class PanelUI;

struct ThemeFace {
    double id = 0;
    bool isHave = false;
};

/// The theme faces, those that the player has unlocked first and otherwise by id.
std::vector<ThemeFace> resetFaceData();

/// The panel under the input bar: one tab of small emoji and one of theme faces, each in pages that are swiped.
class EmojiPanel {
public:
    /// Both are given the code of what has been tapped. A locked face is refused with a toast.
    struct Handlers {
        std::function<void(const std::string&)> onEmoji;
        std::function<void(const std::string&)> onFace;
    };

    EmojiPanel(PanelUI& stu, const Handlers& handlers);

private:
    TabFM tabs_;
};

}  // namespace kingdom
