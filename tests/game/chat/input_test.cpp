/*
 * Tests how words get from the input bar into a chat request, and what becomes of them on the way:
 * filtering, refusals, page switches, the length limit, the emoji panel and the envelope button.
 * Most tests open a page, set or type text, tap through the script commands, and then compare the
 * recorded requests and toasts with what is left in the box. The box is shared by the pages, so
 * its text outlives a change of tab. Where timing matters, a test delays the line or moves the
 * device clock itself.
 */
#include "engine/ui/edit_box.h"
#include "game/chat/chat_test.h"
#include "game/chat/emoji_panel.h"
#include "game/chat/input_bar.h"
#include "services/tracking.h"

namespace kingdom {
namespace {

using testing::ElementsAre;

struct ChatInputTest : ChatTest {
    EditBox& box() { return node<EditBox>("editMes"); }
    void send(std::string_view text) {
        box().setText(text);
        run("tap send");
        settle();
    }
};

TEST(ChatInput, GrowsByLinesUpToFour) {
    // This is not plain rounding up: 1.5 widths still fit two lines, 1.6 already take three, and 5
    // stops at the limit of four.
    const std::pair<float, int> cases[] = {{0, 1}, {0.9f, 1}, {1.5f, 2}, {1.6f, 3}, {5, 4}};
    for (const auto& [widths, lines] : cases) EXPECT_EQ(inputLinesFor(widths), lines) << widths;
}

TEST_F(ChatInputTest, EachPageHasItsRulesForSending) {
    struct Case {
        ChatPage page;
        const char* typed;
        std::string request;
        const char* toast;
        const char* left;
    };
    // Line breaks, tabs and the marks that steer text direction are dropped, while spaces stay: "
    // a\n\tb " goes out as " ab ". Blank text is refused and left in the box, whereas "#A[12]" on
    // the world page is refused with the same toast and cleared.
    const Case cases[] = {
        {ChatPage::World, " a\n\tb ", R"(chat.sev {"msg":" ab "})", nullptr, ""},
        {ChatPage::World, "\u202Eli\u2066ve\u2069\u2028!", R"(chat.sev {"msg":"live!"})", nullptr, ""},
        {ChatPage::World, "one\u0085two\r\vthree", R"(chat.sev {"msg":"onetwothree"})", nullptr, ""},
        {ChatPage::World, "   ", "", "chat.kong", "   "},
        {ChatPage::World, "#A[12]", "", "chat.kong", ""},
        {ChatPage::Alliance, "#A[123]", R"(chat.club {"msg":"#A[123]"})", nullptr, ""},
        {ChatPage::Cross, "last horn", R"(chat.kuafu {"msg":"last horn"})", nullptr, ""},
        {ChatPage::Cross, "no horn", "", "chat.no_laba", "no horn"},
        {ChatPage::Private, "nobody", "", "friend.pChatNoUid", "nobody"},
    };
    // The single item 270 pays for one cross-server message. "last horn" uses it up, so "no horn"
    // must come after it in the table to be refused.
    patchServer(R"({"state": {"item": {"itemList": [{"id": 270, "count": 1}]}}})");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        open(each.page);
        requests.clear();
        toasts.clear();
        send(each.typed);
        EXPECT_EQ(requests.empty() ? "" : requests.front(), each.request);
        EXPECT_EQ(toasts.empty() ? "" : toasts.front(), each.toast ? lang(each.toast) : "");
        EXPECT_EQ(box().text(), each.left);
    }
}

TEST_F(ChatInputTest, TheWorldMarksItsWaitOnceTheMessageHasGone) {
    std::vector<std::string> marks;
    dorv().define(SetCommand::dadian_command0311, [&](int point, const std::string& phase) {
        // The count taken at the moment of the mark shows the order: "4 startTime with 1 sent"
        // means the request had gone before the mark was made.
        marks.push_back(fmt::format("{} {} with {} sent", point, phase, sent("chat.")));
    });
    const std::pair<ChatPage, std::vector<std::string>> cases[] = {
        {ChatPage::World, {"4 startTime with 1 sent", "4 endTime with 1 sent"}},
        {ChatPage::Alliance, {"5 startTime with 0 sent", "5 endTime with 1 sent"}},
        {ChatPage::Cross, {"6 startTime with 0 sent", "6 endTime with 1 sent"}},
    };
    patchServer(R"({"state": {"item": {"itemList": [{"id": 270, "count": 1}]}}})");
    for (const auto& [page, expected] : cases) {
        open(page);
        requests.clear();
        marks.clear();
        send("hello");
        EXPECT_EQ(marks, expected);
    }
}

// Each send is refused a second later. Words come back to an empty box, and after words that came back before and
// have not been touched since; what the player has typed stays as it is.
TEST_F(ChatInputTest, WordsThatFailComeBackUnlessThePlayerHasTypedSince) {
    open();
    setLine({.lateChance = 1, .delay = 1, .refuseChance = 1});
    for (const char* words : {"first", "second"}) {
        box().setText(words);
        run("tap send");
        EXPECT_EQ(box().text(), "");
    }
    // Both refusals come in here. "first" goes into the empty box, and "second" is joined to it
    // with a space, because nobody has touched the text in between.
    settle();
    EXPECT_EQ(box().text(), "first second");

    box().setText("third");
    run("tap send");
    // Typed while the refusal is still under way, so "third" must not overwrite it or be added to
    // it.
    box().setText("typed meanwhile");
    settle();
    EXPECT_EQ(box().text(), "typed meanwhile");
}

// A tap on send must not carry the words of a failed send to another channel than the one they were meant for: a
// private message that came back on the world's page would go out to every player.
TEST_F(ChatInputTest, WordsThatFailWaitForTheirOwnPage) {
    open(ChatPage::Private);
    // Without a partner a private message ends in a toast and no request is made, so there would
    // be nothing to refuse.
    run("tap partnerHeader\ntap partners/pick\nwait 0.3");
    const std::pair<const char*, const char*> cases[] = {{"tab5", "tab1"}, {"tab1", "tab3"}};
    for (const auto& [sentOn, shown] : cases) {
        SCOPED_TRACE(sentOn);
        run(fmt::format("tap {}\nwait 0.2", sentOn));
        box().setText("meant for one page");
        setLine({.lateChance = 1, .delay = 1, .refuseChance = 1});
        // The tab changes within the second before the refusal, so the words fail while another
        // page is showing.
        run(fmt::format("tap send\ntap {}\nwait 0.2", shown));
        settle();
        EXPECT_EQ(box().text(), "") << "not on another page";
        // Back to the default line before the return to the first page, where the words are due.
        setLine({});
        run(fmt::format("tap {}\nwait 0.2", sentOn));
        EXPECT_EQ(box().text(), "meant for one page");
        run(fmt::format("tap {}\nwait 0.2", shown));
        EXPECT_EQ(box().text(), "meant for one page") << "given back once, then the player's own, as typed words are";
        box().setText("");
    }
}

TEST_F(ChatInputTest, SendsOnTouchDown) {
    open();
    box().setText("early");
    // No touchEnded follows, so the message can only have gone out on the touch itself.
    director().input().touchBegan(find("send")->rect.center());
    settle();
    EXPECT_EQ(chat().latestLine()->text, "early");
}

TEST_F(ChatInputTest, TheBarRisesForTypingAndForTheEmojiPanel) {
    open();
    Node& bar = node("inputBox");
    const float height = box().height();
    run("tap emojiBtn");
    box().beginEditing();
    // Enough text for the box to reach its four lines, and three short of the limit of 150.
    type(std::string(147, 'm'));
    wait(0.5);
    EXPECT_EQ(bar.y(), director().size().height / 2);
    EXPECT_EQ(box().height(), 4 * height);
    // Typing takes the place of the emoji panel that the tap had opened.
    EXPECT_FALSE(find("emoji5"));

    box().endEditing();
    wait(0.1);
    EXPECT_EQ(bar.y(), 0);
    // With 147 taken there is room for three: {5} just fits and a second one does not. The tap on
    // emoji15 has added nothing, since the text ends in m{5}.
    run("tap emojiBtn\nwait 0.3\ntap emoji15\ntap emoji5\ntap emoji5\nexpect-text 150/150");
    EXPECT_EQ(bar.y(), 450);
    EXPECT_TRUE(box().text().ends_with("m{5}"));

    // A face is sent at once as a message of its own and leaves the typed words alone, so the
    // count stays at 150. The tap on face2 sends nothing.
    run("tap emojiTab2\ntap face2\ntap face9\ntap emojiBtn\nwait 0.4\nexpect-text 150/150");
    EXPECT_THAT(requests, ElementsAre(R"(chat.sev {"msg":"#A[9]"})"));
    EXPECT_EQ(bar.y(), 0);

    std::vector<double> order;
    for (const ThemeFace& face : resetFaceData()) order.push_back(face.id);
    // Two rising runs follow each other, 1 to 29 and then 2 to 10. The face that could be sent, 9,
    // is in the first run, and the one that could not, 2, heads the second.
    EXPECT_THAT(order, ElementsAre(1, 3, 4, 9, 11, 29, 2, 5, 6, 7, 8, 10));
}

TEST_F(ChatInputTest, CountsCodePointsAndTakesWholeEmojiOnly) {
    open();
    box().beginEditing();
    type(std::string(146, 'm'));
    type("👨‍👩‍👧");  // five code points: one more than there is room for
    run("expect-text 146/150");
    // A flag is two code points shown as one sign. It counts as two, 146 to 148, and one backspace
    // must take both, or half a flag would stay behind.
    type("🇩🇪");
    run("expect-text 148/150");
    director().input().keyPressed(Key::Backspace);
    run("expect-text 146/150");
    EXPECT_EQ(box().text(), std::string(146, 'm'));
}

TEST_F(ChatInputTest, EmojiPagesSnapToTheNearest) {
    open();
    run("tap emojiBtn\nwait 0.3");
    auto& pages = node<ScrollView>("emojiPage1/pages");
    // A page is 730 wide, so the halfway mark is 365: a drag of 300 slides back to the first page,
    // one of 450 goes on to the second.
    run("drag 600 270 300 270 0.1\nwait 0.6");
    EXPECT_EQ(pages.innerPosition().x, 0);
    run("drag 600 270 150 270 0.1\nwait 0.6");
    EXPECT_EQ(pages.innerPosition().x, -730);
    EXPECT_EQ(node("emojiPage1/dots").childAt(1).color(), kWhite);
    // A drag across the panel must not count as a tap on an emoji.
    EXPECT_EQ(box().text(), "");
}

TEST_F(ChatInputTest, AnOpenEmojiPanelIsWrittenAgainInPlaceAsItsPagesSlide) {
    open();
    run("tap emojiBtn\nwait 0.3");
    // A finger drags the faces' pages, each frame drawn.
    int replayed = 0;
    director().input().touchBegan({600, 270});
    for (int frame = 0; frame < 20; ++frame) {
        // Ten units a frame, from 600 down to 410, so the pages move in nearly every frame drawn.
        director().input().touchMoved({600.0f - 10 * static_cast<float>(frame), 270});
        step();
        director().buildDrawList();
        replayed += director().replayedLastFrame() ? 1 : 0;
    }
    director().input().touchEnded({400, 270});
    // At most four of the twenty frames may be written from scratch.
    EXPECT_GT(replayed, 15);
}

TEST_F(ChatInputTest, TheEnvelopeButtonNeedsBothSwitchesAndTheLevel) {
    // A required level of 12 is met and 13 is not, so the scenario's player stands at 12. With no
    // level given the button stays hidden, although the status is on.
    const std::pair<const char*, bool> cases[] = {{R"({"hongBaoStatus": 1, "hongBaoLv": 12})", true},
                                                  {R"({"hongBaoStatus": 1, "hongBaoLv": 13})", false},
                                                  {R"({"hongBaoStatus": 0, "hongBaoLv": 1})", false},
                                                  {R"({"hongBaoStatus": 1})", false}};
    for (const auto& [switches, shown] : cases) {
        setSwitches(Value::parse(switches));
        open(ChatPage::Alliance);
        EXPECT_EQ(find("redBox").has_value(), shown) << switches;
    }

    // What lies under the hidden button gets the touch.
    bool reached = false;
    // The last case has left the button hidden. A layout as large as the screen catches the touch,
    // and node() still gives the button's place where find() returns nothing.
    auto& below = node("body").add<Layout>(director().size());
    below.setTouchEnabled(true);
    below.onClick([&] { reached = true; });
    tap(node("redBox").worldPosition());
    EXPECT_TRUE(reached);
}

TEST_F(ChatInputTest, TheEnvelopeButtonDragsOnceTheClocksSecondHasChanged) {
    open();
    EXPECT_LT(find("redBox/title")->rect.top(), find("redBox")->rect.y) << "the envelope is drawn to its bottom edge";
    const Vec2 home = node("redBox").position();
    Input& input = director().input();
    const auto slideAfter = [&](double seconds) {
        // Starts at nine tenths of a second: 0.05 more stays within that second, at .95, while
        // 0.15 crosses into the next, at 1.05.
        clocks().device = std::ceil(clocks().device) + 0.9;
        input.touchBegan(home);
        clocks().device += seconds;
        input.touchMoved({300, 600});
        input.touchEnded({-50, 5000});
        return node("redBox").position();
    };
    EXPECT_EQ(slideAfter(0.05), home);
    // Let go at (-50, 5000), outside the screen, the button is held 44 from the left and the top
    // edge.
    EXPECT_EQ(slideAfter(0.15), Vec2(44, director().size().height - 44));
    // The drag must not end as a click, which would have put another view on top of the chat.
    EXPECT_EQ(dorv().views().open().back()->path(), kChatView.path);

    open();
    EXPECT_EQ(node("redBox").position(), home);
}

}  // namespace
}  // namespace kingdom
