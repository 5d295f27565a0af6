#pragma once

#include <memory>
#include <vector>

#include "gameui/kit/tab_fm.h"
#include "tolmmvc/view.h"

namespace kingdom {

class ActivityProxy;
class BeautyToastProxy;
class HeFuPage;
class PlayerProxy;
class TimeProxy;
struct HeFuScreen;

/// The screen of the server-merge event: a tab for each sub-activity that the server lists, and the bars at the top.
/// The pages are classes of their own (see hefu_page.h).
class HeFuView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    HeFuView();
    ~HeFuView() override;

    void using_(ActivityProxy& activities, TimeProxy& time, PlayerProxy& player, BeautyToastProxy& beautyToast);

private:
    struct Tab {
        double id;
        HeFuPage* page;
        Node* red;
    };

    void used() override;
    bool onBack() override;

    void initWidget();
    void loadTotalBtns();
    void addTab(double id, std::string_view labelKey, HeFuPage& page);
    void mSelectTab(int position);
    bool redPoint(double id) const;
    void showBadges();

    std::unique_ptr<HeFuScreen> screen_;
    std::vector<std::unique_ptr<HeFuPage>> pages_;  // all seven, listed or not
    std::vector<Tab> tabs_;
    TabFM tabBar_;
    Node* resourceBar_ = nullptr;
    Node* titleBar_ = nullptr;
};

}  // namespace kingdom
