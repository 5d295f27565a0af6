#pragma once

#include "engine/scheduler.h"
#include "game/servant/detail_part.h"

namespace kingdom {

/// The bobbing hint beside the button of the drop-down list. It shows for 5 seconds in every 15.
class TalkBubble : DetailPart {
public:
    explicit TalkBubble(ServantDetailView& screen) : DetailPart(screen, "top/bubble") {}

    /// Starts the cycle afresh, with the bubble hidden.
    void setBubble();
    void clearBubbleTime();

private:
    void checkBubble();

    TimerId timer_ = TimerId::None;
    int secondsInPhase_ = 0;
};

}  // namespace kingdom
