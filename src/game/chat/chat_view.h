#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/chat/chat_pages.h"
#include "game/chat/chat_proxy.h"
#include "game/chat/chat_tabs.h"
#include "game/chat/emoji_panel.h"
#include "game/chat/envelope_button.h"
#include "game/chat/friend_proxy.h"
#include "game/chat/input_bar.h"
#include "game/chat/partner_list.h"
#include "services/bag_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {

/// The chat screen: six pages behind a tab bar, and an input bar for those on which the player may write.
/// It puts the parts together, switches the pages, runs the timers and knows where a message goes.
class ChatView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    ChatView(int page, bool noHome);

    void using_(ChatProxy& chat, FriendProxy& friends, BagProxy& bag);

private:
    enum class Tracking { Off, On };

    void used() override;
    bool onBack() override;

    void initTopBar();
    void initPages();
    void initInput();
    void addPageEvents();
    void openMSchedule();

    /// A strong selection of a page that is locked falls back to the world's.
    void mSelectTab(ChatPage page, bool isStrong = false);
    /// The page's buttons stand at the top of its list; the list ends below those that are shown.
    void keepListsClearOfTheirButtons();
    /// Other buttons float over the right end of a page's list; its rows end short of those that are offered.
    void keepRowsClearOfTheColumn();
    void showPageControls(ChatPage page);
    void resetUnionNews();
    void sendPushMesData();
    void poll();

    /// The words of a failed send, which wait for the page they were meant for. The partner cannot have changed
    /// meanwhile: the choice of another is a request, and requests go one at a time.
    struct Unsent {
        ChatPage page;
        std::string words;
    };
    /// Gives the words back at once where they were meant to go, and else once that page is shown again.
    void giveBack(Unsent unsent);
    void giveBackWaitingWords();

    void sendTyped();
    /// Sends on the page shown; false when its rules refuse. `failed` runs when the words may not have arrived.
    bool sendOnPage(const std::string& text, Tracking tracking, Done::Callback failed = {});

    ChatPage firstPage_;
    bool noHome_;
    ChatProxy* chat_ = nullptr;
    FriendProxy* friends_ = nullptr;
    BagProxy* bag_ = nullptr;
    PanelUI* stu_ = nullptr;

    FriendProxy::ModelState mFriendState_ = FriendProxy::ModelState::Absent;
    bool isOpenBlack_ = false;
    bool isOpenUnionSys_ = false;
    bool sysRefresh_ = false;  // the cards' data have been asked for
    bool reloadingPartner_ = false;
    std::vector<Unsent> unsent_;

    std::optional<RowContext> rows_;
    std::optional<ChatTabs> tabs_;
    std::optional<ChatPages> pages_;
    std::optional<InputBar> input_;
    std::optional<EmojiPanel> emoji_;
    std::optional<PartnerList> partners_;
    std::optional<EnvelopeButton> envelopeButton_;

    // The parts are built in using_, which runs before any handler and before used().
    // NOLINTBEGIN(bugprone-unchecked-optional-access): see above
    ChatTabs& tabs() { return *tabs_; }
    ChatPages& pages() { return *pages_; }
    InputBar& input() { return *input_; }
    PartnerList& partners() { return *partners_; }
    EnvelopeButton& envelopeButton() { return *envelopeButton_; }
    // NOLINTEND(bugprone-unchecked-optional-access)
};

}  // namespace kingdom
