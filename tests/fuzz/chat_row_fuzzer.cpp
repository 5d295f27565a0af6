// Makes a chat message of each input, builds its row, shows it and taps all that it offers.
// The first bytes choose the kind and the sender's numbers; the rest is the name, a line feed and the text.

#include <cstdint>

#include "base/log.h"
#include "game/chat/chat_proxy.h"
#include "game/chat/chat_row.h"
#include "support/app/game.h"
#include "tolmmvc/view.h"

using namespace kingdom;

namespace {

constexpr double kKinds[] = {-1, 1, 4, 5, 6, 7, 8, 707, 1309, 1310, 1311, 1313, 1426, 1520, 1e300};
constexpr double kNumbers[] = {0, 1, 2, 42, 13, -1, 0.5, 1000001, 1e18, -1e300};

template <std::size_t Count>
double takeOneOf(std::string_view& input, const double (&choices)[Count]) {
    if (input.empty()) return choices[0];
    const auto byte = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    return choices[byte % Count];
}

ChatMessage messageOf(std::string_view input) {
    const auto record = std::make_shared<SCT_ChatMsgInfo>();
    record->type = takeOneOf(input, kKinds);
    SCT_fUserInfo& user = record->user;
    for (double* number : {&record->id, &record->time, &user.uid, &user.level, &user.vip, &user.job, &user.sex,
                           &user.chenghao, &user.headType, &user.headId, &user.frame, &user.chatframe}) {
        *number = takeOneOf(input, kNumbers);
    }
    if (takeOneOf(input, kNumbers) != 0) markReceived(user, &SCT_fUserInfo::frame);

    user.name = input.substr(0, input.find('\n'));
    record->msg = input.substr(input.find('\n') + 1);
    return {record};
}

void clickAll(Node& node) {
    auto* widget = dynamic_cast<Widget*>(&node);
    if (widget && widget->isTouchEnabled() && widget->isShown()) widget->click();
    for (Node* child : node.children()) clickAll(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LogSink quiet([](LogLevel, std::string_view) {});
    static Game game({.scenario = "veteran"});  // kept for all inputs, since starting one is slow

    // The row's view: a card's tap may close it.
    if (!dorv().isActivate(kChatView)) dorv().show(kChatView, static_cast<int>(ChatPage::Private), true);
    RowContext context{*dorv().views().find(kChatView.path), dorv().getProxy<ChatProxy>(), true};

    const ChatMessage message = messageOf({reinterpret_cast<const char*>(data), size});
    ChatRow& row = game.canvas().addChild(getItem(context, message));
    row.showChanged(message);
    row.refreshSeats();
    row.refreshCountdown();
    game.director().buildDrawList();
    clickAll(row);

    row.removeFromParent();
    game.settle();
    game.step();
    game.requests.clear();
    game.toasts.clear();
    return 0;
}
