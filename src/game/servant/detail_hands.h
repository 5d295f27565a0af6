#pragma once

#include <optional>

#include "game/servant/detail_part.h"

namespace kingdom {

/// What the guide and the main quest lay over the screen: the first-visit guides and the pointing hands.
class DetailHands : DetailPart {
public:
    static constexpr int kAttributesGuide = 204;
    static constexpr int kAptitudeGuide = 205;

    explicit DetailHands(ServantDetailView& screen) : DetailPart(screen, "safeArea") {}

    /// The last step of opening: listens to the guide and shows the hands that are due.
    void start();
    /// Starts a guide that the player has not seen, unless another is running.
    void initGuide(int id);

    /// The hand on the level-up button, while the first hero task asks for more levels of this hero.
    void upHandNode();
    void upNewGuide_MainTaskUpHandHide();

    /// Whether a level-up may complete that task (`before` it is sent), or has completed it.
    bool mIsPushFirst4TaskHand(bool before) const;
    /// Points at the way back, until the next touch ends.
    void mPushFirst4TaskHand();

private:
    /// The level that the first hero task asks of the shown hero, while it is the current task and no guide runs.
    std::optional<double> taskLevel() const;
    void hearGuide();
    void initTanEvent();
    void mRemoveFirst4TaskHand();
    void upNewGuide_MainTaskPushHand();
    void upNewGuide_MainTaskUpHand();

    Weak<Node> backHand_;
    Weak<Node> upHand_;
    Weak<Node> useBookHand_;
    Weak<Node> firstTaskHand_;
};

/// The button, with a countdown, of a limited-time gift that is offered for the shown hero.
class LimitGiftEntry : DetailPart {
public:
    explicit LimitGiftEntry(ServantDetailView& screen);

    void upLimitGiftBtnEnter();

private:
    NodeScope entry_;
    std::optional<double> dc_;
};

}  // namespace kingdom
