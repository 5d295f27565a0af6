#pragma once

#include <memory>

#include "shell/guide/step_runner.h"
#include "tolmmvc/view.h"

namespace kingdom {

class PopupProxy;

inline constexpr ViewKey<> kGuideView{"game.guide.GuideView"};

/// The layer above all screens and dialogs in which the guide shows its steps. It is always open.
class GuideView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Guide;

    /// Null before the shell has started.
    static GuideView* current();

    void using_(PopupProxy&);

    /// Plays the new player's lists and the trigger guides.
    StepRunner& scripted() const { return *scripted_; }
    /// Plays what belongs to one screen, its own script or a table guide, above a scripted step that waits.
    StepRunner& onScreen() const { return *onScreen_; }

private:
    bool onBack() override;

    std::unique_ptr<StepRunner> scripted_;
    std::unique_ptr<StepRunner> onScreen_;
};

/// The uppermost screen or dialog, or else the home screen; null when there is none.
View* topView();

}  // namespace kingdom
