#pragma once

#include <optional>
#include <string>

#include "base/value.h"
#include "game/guide/guide_step.h"

namespace kingdom {

/// A row of "guidesay" with its texts in the player's language.
struct GuideSay {
    std::string txt;
    std::string txt2;
    std::string say;  ///< who speaks
    float useY = 0;
};

/// The tables "guide" and "guidesay". They hold the steps for the first style of each screen and are patched in
/// memory by the switches of the player's server; a copy from before the first patch lets another server start afresh.
/// The tables stay loaded for the whole run, so that copy lies in the shared table (`getShared`), not here.
class GuideTables {
public:
    /// Restores, then patches. For each entry into a server.
    void mInitGuideChange();
    /// Takes the copy the first time in the run, and restores from it afterwards.
    void mInitGuideBackSave();

    ValueView getGuideConfById(int id) const;
    std::optional<GuideSay> getGuideSayById(int id) const;
    std::optional<int> getGuideByTaskID(int taskId) const;

    // The patches of `mInitGuideChange`, in its order

    void mGuideByNewHero();
    void mGuideByNewThrone();
    /// What `mGuideByNewThrone` does for the throne room's second style.
    void mGuideByNewThrone2();
    void mGuideByNewStep();
    void mGuideByNewKingdomJump();
    void mGuideByNewWifeView();
    void mGuideByNewHorseView();

    /// All versions of the main quest share the same steps, so this changes nothing.
    void mReGuideChangeByMainTaskVer() {}
    /// Moves the throne room's highlight for the home skins that need it. No part of `mInitGuideChange`.
    void mGuideByNewSkin(double setId);

    // Positions count from 1. Each does nothing when the guide or the step is missing.

    void mDoGuideChange(int id, int position, ValueView fields);
    /// One past the last position appends.
    void mDoGuidePush(int id, int position, ValueView step);
    void mDoGuideRemove(int id, int position);
    void mDoGuideRemoves(int id, int first, int last);
    void mDoGuideSayChange(int id, ValueView fields);
    /// For lists whose positions have moved: the first step with that identifier.
    void mReGuideChange(int id, const GuideStepId& newId, ValueView fields);
    void mReGuideRemove(int id, const GuideStepId& newId);
};

/// The identifier of a step of the table.
GuideStepId stepIdOf(ValueView step);

}  // namespace kingdom
