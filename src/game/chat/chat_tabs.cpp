/*
 * Fills the scrolling tab bar with copies of a template button, one per page given, and keeps each
 * tab's right end for scrolling to it later. The constructor lays everything out once; afterwards
 * only textures, touch, dots, arrows and the scroll position change.
 */
#include "game/chat/chat_tabs.h"

#include <algorithm>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "gameui/kit/panel_ui.h"

namespace kingdom {
namespace {

constexpr const char* kTitleKeys[kChatMax] = {"chat.bflt",          "chat.xtxx",    "chat.bhlt",
                                              "chat.crossTabTitle", "friend.pChat", "crossUnion.zhanBao"};
constexpr const char* kTabOn = "assetsRes/res/ui/tab_on.png";
constexpr const char* kTabOff = "assetsRes/res/ui/tab_off.png";
constexpr float kBarHeight = 74;
constexpr float kFirstMargin = 25;
constexpr float kGap = 10;
constexpr float kLastMargin = 15;
/// How much of the bar must lie beyond an edge for its arrow to show.
constexpr float kArrowSlack = 5;

}  // namespace

ChatTabs::ChatTabs(PanelUI& stu, const std::vector<ChatPage>& pages, const std::function<void(ChatPage)>& onTap)
    : bar_(stu.getChild<ScrollView>("tabBar")),
      leftArrow_(stu.getChild("tabLeft")),
      rightArrow_(stu.getChild("tabRight")) {
    const Button& pattern = stu.getChild<Button>("tabTemplate");
    // `end` is where the next tab starts. With two tabs 150 wide, the first stands at 25, the
    // second at 25 + 150 + 10 = 185, and the inner width becomes 185 + 150 + 15 = 350.
    float end = kFirstMargin;
    for (const ChatPage page : pages) {
        Button& button = bar_.addChild(cloneOf(pattern));
        button.setName(fmt::format("tab{}", static_cast<int>(page)));
        button.setVisible(true);
        button.setPosition(end, 0);
        button.setTitleText(lang(kTitleKeys[indexOf(page)]));
        button.onClick([onTap, page] { onTap(page); });
        end += button.width() + (page == pages.back() ? kLastMargin : kGap);
        tabs_.push_back({page, &button, end});
    }
    bar_.setInnerSize({end, kBarHeight});
    // The handler holds `this`, so the object must stay where it was built.
    bar_.onScroll([this](ScrollEvent) { showArrows(); });
    showArrows();
}

const ChatTabs::Tab* ChatTabs::find(ChatPage page) const {
    const auto tab = std::find_if(tabs_.begin(), tabs_.end(), [page](const Tab& each) { return each.mId == page; });
    // The pointer stays valid because `tabs_` grows only in the constructor.
    return tab == tabs_.end() ? nullptr : &*tab;
}

// Zero or less when all tabs fit, which hides both arrows.
float ChatTabs::overflow() const {
    return bar_.innerSize().width - bar_.width();
}

void ChatTabs::showArrows() {
    // `x` is 0 at the left end and falls to minus the overflow at the right end. With an overflow
    // of 200, the left arrow shows below -5 and the right one above -195.
    const float x = bar_.innerPosition().x;
    leftArrow_.setVisible(overflow() > 0 && x < -kArrowSlack);
    rightArrow_.setVisible(overflow() > 0 && x > kArrowSlack - overflow());
}

void ChatTabs::highlight(ChatPage page) {
    for (const Tab& tab : tabs_) {
        tab.mBtn->loadTexture(tab.mId == page ? kTabOn : kTabOff);
        tab.mBtn->setTouchEnabled(tab.mId != page);
    }
}

void ChatTabs::mScrollTab(ChatPage page) {
    // Puts the tab's right end on the bar's right edge: a bar 700 wide and an `mPosX` of 860 give
    // -160.
    if (const Tab* tab = find(page)) bar_.scrollTo({bar_.width() - tab->mPosX, 0}, 0);
}

void ChatTabs::setBtnChatRedDot(ChatPage page, bool show) {
    if (const Tab* tab = find(page)) UITools::getChild(*tab->mBtn, "red").setVisible(show);
}

}  // namespace kingdom
