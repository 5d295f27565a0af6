// Chat messages sent while the server cannot be had: over HTTP, as with --server, so that the line fails as a real one.

#include <algorithm>
#include <ostream>

#include <gmock/gmock.h>

#include "catalog/lang.h"
#include "engine/ui/edit_box.h"
#include "gameui/kit/ui_tools.h"
#include "offline/server.h"
#include "protocol/records/chat.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"
#include "services/commands/chat_command.h"
#include "support/app/game.h"
#include "support/app/spoiling_line.h"
#include "support/base/log_capture.h"
#include "support/offline/loopback_listener.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using Outage = LoopbackListener::Outage;
using testing::Contains;

constexpr const char* kWords = "Meet at the east gate";

// Keeps the first half of the answer, so 100 bytes become 50 and the JSON in it never closes.
const Spoil kCutShort = [](const std::string& meant, const std::string&) { return meant.substr(0, meant.size() / 2); };

// One way for a send to fail and the text the player is then shown; the outages share the default
// text.
struct Failure {
    const char* name;
    Outage outage = Outage::None;  ///< or else the answer is spoiled after the server has acted
    std::string_view toast = wire::kUnreachableText;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

class ChatOutage : public testing::TestWithParam<Failure> {
protected:
    ChatOutage() {
        dorv().show(kChatView, 1);
        game.wait(0.3);
    }

    // Looked up anew on each call. The chat view must be open, since the result of `find` is used
    // unchecked.
    EditBox& box() const { return UITools::getChild<EditBox>(dorv().views().find(kChatView.path)->root(), "editMes"); }
    void send() {
        // A failed assertion here leaves only this helper; the test body goes on.
        ASSERT_TRUE(game.tap("send"));
        game.settle();
    }
    // Counts in the server's own state, not the client's copy, so a message counts even when its
    // answer was lost.
    long timesSaid() {
        long times = 0;
        line.inspect([&](const offline::Server& server) {
            const auto& world = server.state().get(sc::chat.sev);
            times = std::count_if(world.begin(), world.end(),
                                  [](const SCT_ChatMsgInfo& message) { return message.msg == kWords; });
        });
        return times;
    }

    LogCapture log;
    SpoilingLine line;
    LoopbackListener listener{line};
    // Declared last because it needs the listener's address, and so destroyed first, while the
    // listener and the line still exist.
    Game game{{.serverUrl = listener.url()}};
};

TEST_P(ChatOutage, GivesTheWordsBackWithoutSendingThemAgain) {
    const Failure& failure = GetParam();
    box().setText(kWords);
    // The client has started and opened the chat over a working line; only from here on does it
    // fail.
    listener.setOutage(failure.outage);
    if (failure.outage == Outage::None) line.spoils["chat.sev"] = once(kCutShort);
    game.toasts.clear();
    send();
    EXPECT_THAT(game.toasts, Contains(lang(failure.toast)));
    EXPECT_EQ(box().text(), kWords) << "back in the box";

    listener.setOutage(Outage::None);
    game.wait(12);  // two polls, and nothing else goes
    // With the cut answer the server had already stored the message, so one copy is right and two
    // would mean it was sent again. In an outage it never got there, hence 0.
    const bool reached = failure.outage == Outage::None;
    EXPECT_EQ(timesSaid(), reached ? 1 : 0);
    if (reached) return;
    // The text is not typed again: what was put back in the box is what goes out now.
    send();
    EXPECT_EQ(timesSaid(), 1);
    EXPECT_EQ(box().text(), "");
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Chat, ChatOutage,
                         testing::Values(Failure{"ServerError", Outage::ServerError},
                                         Failure{"RedirectLoop", Outage::RedirectLoop},
                                         Failure{"Unreachable", Outage::Down},
                                         Failure{"BrokenAnswer", Outage::None, wire::kBrokenAnswerText}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kingdom
