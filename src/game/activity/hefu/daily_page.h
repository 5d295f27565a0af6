#pragma once

#include <array>

#include "game/activity/hefu/hefu_page.h"
#include "gameui/kit/tab_fm.h"

namespace kingdom {

/// What the recharge page and the gem-spending page share: three lists behind sub-tabs, and a chest that opens once a
/// day, with its clock. The first tick of each calendar day asks for fresh data, whether or not the page is shown.
class DailyPage : public HeFuPage {
public:
    struct Params {
        double id;
        const SCT_scombinedSevday* (MergeState::*block)() const;
        std::array<std::string_view, 3> lists;  ///< behind the three sub-tabs
        std::string_view chestEvent;
        Command<Done> openChest;
        Command<Done> refresh;
        Event<> rebuild;
        std::string_view dateKey;  ///< of the day of the last refresh; one for the whole device
    };

    DailyPage(HeFuScreen& screen, Node& panel, const Params& params);

protected:
    const SCT_scombinedSevday* block() const { return (merge().*params_.block)(); }
    /// The clock runs only once the server has said when the next day begins.
    bool knowsResetTime() const;
    /// The sub-tabs, at the one that was selected, and the chest.
    void buildFrame();
    /// The chest's clock.
    virtual void dida();

private:
    void selectSubTab(int position);
    void openChest();
    void refreshOnceADay();

    Params params_;
    TabFM subTabs_;
    int subTab_ = 1;
    bool refreshLock_ = false;
    double retryTime_ = 0;
};

}  // namespace kingdom
