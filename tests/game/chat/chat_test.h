/*
 * Gives the chat tests a client with a quiet chat, builders for messages as JSON, and ways to feed
 * them in and read back the rows on the screen. Messages enter through the client's state tree,
 * from which the chat proxy and the open page take them. Switches and messages are mostly set
 * before a page is opened. The lookups start at the chat view's root, so that view must have been
 * shown.
 */
#pragma once

#include <algorithm>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "catalog/lang.h"
#include "engine/input/input.h"
#include "engine/ui/scroll_view.h"
#include "game/chat/chat_proxy.h"
#include "game/chat/chat_row.h"
#include "protocol/in_process_transport.h"
#include "protocol/state_tree.h"
#include "support/app/client_test.h"
#include "tolmmvc/view.h"

namespace kingdom {

/// The veteran with silent speakers and no alliance notice. A test may put messages of its own in a channel.
class ChatTest : public ClientTest {
protected:
    static constexpr int kPlayer = 1000001;
    static constexpr int kStranger = 77;

    explicit ChatTest(ClientOptions options = {.scenario = "veteran"}) : ClientTest(std::move(options)) {
        patchServer(R"({"store": {"chat": {"script": null}}})");
        chat().saveCurUnionNews();
        // Drops what starting the client has sent, so that expectations on requests see the test's
        // own traffic.
        requests.clear();
    }

    static ChatProxy& chat() { return dorv().getProxy<ChatProxy>(); }

    static Value message(int id, const std::string& text = "words", int type = ChatKind::text, int uid = kStranger) {
        return {{"id", id}, {"type", type}, {"msg", text}, {"user", {{"uid", uid}, {"name", "Odo"}, {"frame", 0}}}};
    }
    static std::vector<Value> messages(int first, int last) {
        std::vector<Value> made;
        for (int id = first; id <= last; ++id) made.push_back(message(id));
        return made;
    }
    static Value envelope(int id, int key = 1, int status = 2) {
        // The text of an envelope is itself JSON, dumped into a string inside the message.
        return message(id, Value{{"key", key}, {"status", status}}.dump(), ChatKind::envelope);
    }

    /// As if an answer had brought them.
    void arrive(const char* field, const std::vector<Value>& rows) {
        dorv().state().set(Value{{"chat", {{field, rows}}}}.dump());
    }
    void forgetMessages() {
        for (auto* list :
             {&chat().publicMes_1, &chat().publicMes_2, &chat().clubMes_1, &chat().crossServer, &chat().ser_crossMes})
            list->clear();
    }
    void setSwitches(const Value& switches) {
        // The switches, too, sit in the tree as a JSON string, hence the inner dump.
        dorv().state().set(Value{{"derail", {{"list", {{"switch", switches.dump()}}}}}}.dump());
    }

    void open(ChatPage page = ChatPage::World) {
        dorv().show(kChatView, static_cast<int>(page));
        // Rows are built one a frame, so a page needs this moment to fill.
        wait(0.3);
    }
    /// Opens the world page on just these messages, without the client's notice.
    void openWith(const std::vector<Value>& rows) {
        setSwitches(Value::object());
        forgetMessages();
        arrive("sev", rows);
        open();
    }

    template <class T = Node>
    T& node(std::string_view path) {
        return UITools::getChild<T>(dorv().views().find(kChatView.path)->root(), path);
    }
    ScrollView& list(ChatPage page = ChatPage::World) {
        // The page's number is part of the name: page 6 has scollView6.
        return node<ScrollView>(fmt::format("scollView{}", static_cast<int>(page)));
    }
    /// The built rows in view, from the bottom up.
    std::vector<ChatRow*> rows(ChatPage page = ChatPage::World) {
        std::vector<ChatRow*> found;
        for (Node* child : list(page).children()) {
            // The cast by reference throws on a visible child that is no ChatRow, rather than
            // passing over it.
            if (child->isVisible()) found.push_back(&dynamic_cast<ChatRow&>(*child));
        }
        // Children may stand in any order, while callers count on front() being the lowest row.
        std::sort(found.begin(), found.end(), [](ChatRow* lower, ChatRow* upper) { return lower->y() < upper->y(); });
        return found;
    }
    std::vector<double> rowIds(ChatPage page = ChatPage::World) {
        std::vector<double> ids;
        for (ChatRow* row : rows(page)) ids.push_back(row->mData()->id);
        return ids;
    }

    std::ptrdiff_t sent(std::string_view name) const {
        // Matches anywhere in the request: "history" counts the history requests of several
        // channels together.
        return std::count_if(requests.begin(), requests.end(),
                             [name](const std::string& request) { return request.find(name) != request.npos; });
    }
};

}  // namespace kingdom
