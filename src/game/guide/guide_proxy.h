#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/guide/guide_events.h"
#include "game/guide/guide_step.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

class GuideServices;
class GuideTables;

/// The state of the new-player guide, its step lists and its one-shot callbacks.
class GuideProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.guide.GuideProxy";

    /// The steps of the classic guide and of the two mini-game sets. The last step of each saves one more.
    static constexpr int totalStep = 7;
    static constexpr int totalGameStep = 31;
    static constexpr int totalGameStep2 = 30;

    static constexpr int kCollectTrigger = 1000;
    static constexpr int kEntryTrigger = 1001;
    /// The entry of the home screen's right-hand list that the entry trigger points at.
    static constexpr int kGuidedEntry = 1148;

    GuideProxy();
    ~GuideProxy() override;

    // State

    int gnew = 0;         ///< the saved progress
    int shuoming = 0;     ///< the explanation guide that was started last
    int taskGuideId = 0;  ///< the task guide that is running

    /// Kept here for the guide's commands; no step list depends on them.
    GuideSteps newInfo;
    int newGuideIndex = 0;
    bool justOneHongYan = true;
    std::vector<int> specialIcons;

    bool isGuiding = false;     ///< a guide is running
    bool isNewGuiding = false;  ///< a scripted guide is playing, or about to go on
    int isOpenGameGuide = 0;    ///< 1 when this player's guide is one of the mini-game sets

    std::optional<int> newFuncGuidId;  ///< 10000 + the function whose guide is due
    bool newFuncGuidLock = false;      ///< that guide holds the screen

    /// Pointing hands of the hero screens: on the back button, the level-up button and the item button.
    bool mNewGuide_MainTaskPushHand = false;
    bool mNewGuide_MainTaskUpHand = false;
    bool mNewGuide_MainTaskUseBookHand = false;

    bool mInGameGuideGetRen = false;  ///< a summons of the guide is under way
    bool mMainFuncTipNoOpen = false;  ///< tips about new functions are held back
    std::optional<bool> mAllUIShow;   ///< true while the entry trigger points at the right-hand list

    /// True while all views are being closed; no guide may start then.
    bool noShowGuide() const;
    bool isGuideUIShow() const { return !isNewGuiding; }
    bool isGameGuideUIShow() const { return isOpenGameGuide != 1 || isGuideUIShow(); }
    /// Whether a screen may run the guide to this new function.
    bool checkNewFunc(int functionId = 0) const;
    /// Whether the classic guide begins with the maiden opening.
    bool isNewGuideHaveWife() const;

    /// The role record, the record of explanations shown, and the rewards of the first hour.
    GuideServices& services() const { return *services_; }
    /// The table guides and their speech.
    GuideTables& tables() const { return *tables_; }

    // Step lists

    GuideLayout layout() const;
    /// A new list for the first step not yet done, or for a trigger guide; empty when there is nothing to show.
    /// It is shared because the entry trigger's step joins it when the home screen answers.
    std::shared_ptr<GuideSteps> new_getGuideStep(int id);
    /// The index of the first step with that identifier; 0 when there is none.
    static std::size_t new_guideGetStepIdByNewId(const GuideSteps& steps, const GuideStepId& newId);

    // One-shot callbacks

    /// Replaces what the slot holds.
    void arm(GuideSlot slot, std::function<void()> callback);
    void disarmAll() { slots_.clear(); }
    bool isArmed(GuideSlot slot) const { return slots_.contains(slot); }
    /// Empties the slot and then calls what it held, which may arm it again. An empty slot does nothing.
    void new_guideCommonCall(GuideSlot slot);
    /// Calls what the slot holds and leaves it there.
    void new_guideCommonCall2(GuideSlot slot);

    /// Sends the event with a counter in front, by which a handler knows a request that reaches it twice.
    template <class... Args, class... Given>
    void new_guideOnceUpdate(Event<int, Args...> event, const Given&... given) {
        const int counter = ++new_guideUpdateIdx_;
        update(event, counter, given...);
    }

private:
    std::unique_ptr<GuideServices> services_;
    std::unique_ptr<GuideTables> tables_;
    std::map<GuideSlot, std::function<void()>> slots_;
    int new_guideUpdateIdx_ = 0;
};

}  // namespace kingdom
