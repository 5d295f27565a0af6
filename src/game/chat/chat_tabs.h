#pragma once

#include <functional>
#include <vector>

#include "game/chat/chat_message.h"

namespace kingdom {

class Button;
class Node;
class PanelUI;
class ScrollView;

/// The chat's tab bar, which scrolls sideways when its tabs do not fit.
class ChatTabs {
public:
    /// `onTap` hears of every tab but the highlighted one.
    ChatTabs(PanelUI& stu, const std::vector<ChatPage>& pages, const std::function<void(ChatPage)>& onTap);
    ChatTabs(const ChatTabs&) = delete;
    ChatTabs& operator=(const ChatTabs&) = delete;

    // A page without a tab is skipped by all three.
    void highlight(ChatPage page);
    /// Brings the tab's right edge into view.
    void mScrollTab(ChatPage page);
    void setBtnChatRedDot(ChatPage page, bool show);

private:
    struct Tab {
        ChatPage mId;
        Button* mBtn;
        float mPosX;  ///< the right edge of its box
    };

    const Tab* find(ChatPage page) const;
    float overflow() const;
    void showArrows();

    ScrollView& bar_;
    Node& leftArrow_;
    Node& rightArrow_;
    std::vector<Tab> tabs_;
};

}  // namespace kingdom
