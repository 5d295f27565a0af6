#pragma once

#include <functional>

namespace kingdom {

class FriendProxy;
class Node;
class PanelUI;
class View;
class Widget;
struct ChatPartner;

/// The private page's header, which names the partner and unfolds into the list of all partners.
class PartnerList {
public:
    /// `onChosen` runs once another conversation has been opened.
    PartnerList(View& view, PanelUI& stu, FriendProxy& friends, std::function<void()> onChosen);
    PartnerList(const PartnerList&) = delete;
    PartnerList& operator=(const PartnerList&) = delete;

    void setVisible(bool visible);
    void close() { setPChatState(false); }

private:
    void toggle();
    void setPChatState(bool open);
    void loadPChatList();
    void setPChatItem(Node& row, const ChatPartner& partner);
    void choose(double uid);

    View& view_;
    Widget& panel_;
    FriendProxy& friends_;
    std::function<void()> onChosen_;
    bool pChatState_ = false;
};

}  // namespace kingdom
