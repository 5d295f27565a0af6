#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/activity/activity_proxy.h"
#include "game/activity/merge_state.h"
#include "gameui/kit/panel_ui.h"
#include "services/commands/merge_command.h"
#include "tolmmvc/view.h"

namespace kingdom {

class BeautyToastProxy;
class PlayerProxy;
class TimeProxy;

/// What the pages of one opening of the server-merge screen share.
struct HeFuScreen {
    View& view;
    PanelUI& stu;
    ActivityProxy& activities;
    TimeProxy& time;
    PlayerProxy& player;
    BeautyToastProxy& beautyToast;
    /// The clocks of pages without a countdown of their own. The gem-spending page's clock runs them.
    std::vector<std::function<void()>> mTabParams;
};

/// A page of the server-merge screen. From the opening on it hears its events and keeps its clocks; its content is
/// built when its tab is first selected, and after that only on its own event.
class HeFuPage {
public:
    HeFuPage(HeFuScreen& screen, Node& panel) : screen_(screen), panel_(panel) {}
    HeFuPage(const HeFuPage&) = delete;
    HeFuPage& operator=(const HeFuPage&) = delete;
    virtual ~HeFuPage() = default;

    Node& panel() const { return panel_; }
    void select();
    /// The screen is closing.
    virtual void used() {}

protected:
    virtual void build() = 0;

    template <class T = Node>
    T& get(std::string_view path) const {
        return UITools::getChild<T>(panel_, path);
    }
    MergeState& merge() const { return screen_.activities.merge(); }

    /// Keeps the end of a sub-activity in the text at `path`, with `background` (if any) sized round it.
    /// `afterTick` follows each tick of its countdown.
    void followEndTime(double id, std::string_view path, std::string_view background = {},
                       std::function<void()> afterTick = {});

    HeFuScreen& screen_;

private:
    Node& panel_;
    bool built_ = false;
};

std::unique_ptr<HeFuPage> hefuChongBang(HeFuScreen& screen, Node& panel);
std::unique_ptr<HeFuPage> hefuChongZhi(HeFuScreen& screen, Node& panel);
std::unique_ptr<HeFuPage> hefuZP(HeFuScreen& screen, Node& panel);
std::unique_ptr<HeFuPage> hefuXG(HeFuScreen& screen, Node& panel);
std::unique_ptr<HeFuPage> hefuDL(HeFuScreen& screen, Node& panel);
std::unique_ptr<HeFuPage> hefuUseGem(HeFuScreen& screen, Node& panel);
std::unique_ptr<HeFuPage> hefuBeautyToast(HeFuScreen& screen, Node& panel);

}  // namespace kingdom
