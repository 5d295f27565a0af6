#pragma once

#include <functional>
#include <string_view>

#include "game/guide/guide_step.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

class GuideProxy;
class ValueView;
class View;

/// Plays the guides that screens ask for, one at a time: a screen's own script, or a row of the table "guide".
class ScreenGuides final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.guide.ScreenGuides";

    enum class Kind { None, Script, Table, Task };

    ScreenGuides();

    void playScript(GuideSteps steps, std::function<void()> onEnd);
    void showGuide(int id, bool again);
    void showTaskGuide(int taskId);
    /// Moves on if a guide of that kind is running.
    void advance(Kind kind);
    void end();
    bool isPlaying(Kind kind) const { return kind_ == kind; }

private:
    bool playTable(Kind kind, int id, bool again);
    GuideStep stepFrom(ValueView row, const GuideLayout& layout);
    void markSeen();
    void onEnded();
    void watch();

    GuideProxy& guide_;
    Kind kind_ = Kind::None;
    int tableId_ = 0;
    Weak<View> screen_;  // the guide ends with it
    bool tiedToScreen_ = false;

    /// A tap that has gone through to its control; the step moves on unless the screen has moved it on.
    struct PassedTap {
        int turn = 0;
        bool waitsForServer = false;
        bool saves = false;
    };
    std::optional<PassedTap> passedTap_;
};

}  // namespace kingdom
