/*
 * Tests what the chat pages show: which page opens, which rows are built and when, how new, older
 * and changed messages reach the lists, and where rows and buttons lie on screens of several
 * shapes. A test feeds messages into the state, lets frames pass so that the list builds its rows,
 * and reads those back from the bottom up. Scrolling tests drive the list by hand, frame by frame,
 * and watch the work done in each. Paging tests pull the list beyond its top and count the history
 * requests.
 */
#include "engine/text/glyph_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/chat/chat_test.h"
#include "services/commands/home_command.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

using testing::ElementsAre;

struct ChatPagesTest : ChatTest {
    /// Holds the list that far beyond its top.
    void pullTo(float distance, ChatPage page = ChatPage::World) {
        ScrollView& view = list(page);
        // The position is 0 at the newest message and falls towards the oldest. A view 800 high on
        // contents of 2000 has its top at -1200, so a pull of 120 puts it at -1320.
        view.setInnerPosition({0, view.height() - view.innerSize().height - distance});
    }
    bool showsOpenedBox(ChatRow& row) {
        // The picture is what tells an envelope the player has opened from one still closed.
        return UITools::getChild<ImageView>(row, "Image_1").texturePath().ends_with("box02.png");
    }
    /// The world page open on the last of 300 messages.
    void openLongHistory() {
        forgetMessages();
        setSwitches(Value::object());
        arrive("sev", messages(1, 300));
        dorv().show(kChatView);
        // Time enough for the rows in view, and for those kept ready beyond it, at one row a
        // frame.
        wait(2);
    }
};

TEST_F(ChatPagesTest, OpensOnAPageThatMayBeShown) {
    // A required level of 99 closes the private page to this player. Page 5 then falls back to
    // page 1 with a toast, while 0 and 9 fall back silently, which is why a single toast is
    // expected after the loop.
    setSwitches({{"privateChatLv", 99}});
    const std::pair<int, const char*> cases[] = {
        {0, "scollView1"}, {9, "scollView1"}, {5, "scollView1"}, {4, "scollView4"}, {6, "scollView6"}};
    for (const auto& [page, shown] : cases) {
        open(static_cast<ChatPage>(page));
        EXPECT_TRUE(find(shown)) << page;
        // Page 6 is the one among these without an input bar.
        EXPECT_EQ(find("send").has_value(), page != 6);
        EXPECT_FALSE(find("tab4"));
    }
    EXPECT_THAT(toasts, ElementsAre(lang("friend.pChatOpenTip")));

    dorv().hide(kChatView);
    dorv().command(GameKey::hideHomePage);
    dorv().show(kChatView, 1, true);
    dorv().hide(kChatView);
    // Reopened without arguments, the chat must still give back on closing the home page that the
    // command had hidden.
    dorv().show(kChatView);
    EXPECT_FALSE(dorv().isActivate(kHomeView));
    dorv().hide(kChatView);
    EXPECT_TRUE(dorv().isActivate(kHomeView));
}

TEST_F(ChatPagesTest, BuildsOneRowAFrameFromTheBottomAndOnlyThoseInView) {
    forgetMessages();
    setSwitches(Value::object());
    // So many messages that building a row for each would show at once, both in time and in the
    // number of rows.
    arrive("sev", messages(1, 9500));
    dorv().show(kChatView);
    step();
    EXPECT_THAT(rowIds(), ElementsAre(9500));
    step();
    EXPECT_THAT(rowIds(), ElementsAre(9500, 9499));
    // The newest row lies at the bottom of the list, and the next one starts exactly where it
    // ends.
    EXPECT_EQ(rows()[1]->y(), rows()[0]->height());
    wait(1);
    EXPECT_LT(rows().size(), 9u);
    EXPECT_FALSE(find("jump"));

    // At one row a frame, a second is far too short for thousands of rows, so the oldest can only
    // appear if the rows between are skipped.
    list().jumpToTop();
    wait(1);
    EXPECT_LT(rowIds().back(), 10);
    EXPECT_LT(rows().size(), 9u);
    EXPECT_TRUE(find("jump"));
    // The button is there because the list has left its bottom. The dot is for new messages, and
    // none has come.
    EXPECT_FALSE(find("jump/red"));
}

TEST_F(ChatPagesTest, RowsAboutToComeIntoViewAreBuiltAheadOfTheFrameThatShowsThem) {
    openLongHistory();

    // Back through the history, looked at before each frame, when only rows built ahead can fill the view.
    ScrollView& view = list();
    for (int frame = 0; frame < 120; ++frame) {
        // A smaller y moves the view up to older messages, 30 in each frame.
        view.scrollTo(view.innerPosition() - Vec2(0, 30), 0);
        const std::vector<ChatRow*> shown = rows();
        ASSERT_FALSE(shown.empty());
        // Climbs from the bottom edge of the view to its top, in the list's own coordinates: at
        // position -30 a view 800 high spans 30 to 830. A row that starts above what the rows
        // below it have covered leaves a gap.
        float reached = -view.innerPosition().y;
        for (const ChatRow* row : shown) {
            ASSERT_LE(row->y(), reached) << "a placeholder shows below message " << row->mData()->id;
            reached = row->y() + row->height();
        }
        ASSERT_GE(reached, view.height() - view.innerPosition().y) << "a placeholder shows at the top";
        // Only now may the list react to the scroll, so the rows checked above had to be there
        // already.
        step();
    }
}

TEST_F(ChatPagesTest, RowsBuiltAheadAreReadyToDrawSoThatTheFramesThatShowThemBuildNoGlyphs) {
    openLongHistory();
    // The screen's first frame draws what it shows, and the next, which records it, what it hides.
    director().buildDrawList();
    director().buildDrawList();

    // Back through the history, where every row that comes into view was built ahead of it.
    ScrollView& view = list();
    std::uint64_t builtInDrawing = 0;
    for (int frame = 0; frame < 120; ++frame) {
        view.scrollTo(view.innerPosition() - Vec2(0, 30), 0);
        step();
        // Read after step(), so that glyphs built ahead of time are not counted, only those that
        // drawing itself had to build.
        const std::uint64_t before = GlyphMesh::builtSoFar();
        director().buildDrawList();
        builtInDrawing += GlyphMesh::builtSoFar() - before;
    }
    // Makes sure that the scroll got somewhere: 120 frames of 30 are 3600, and rows that were not
    // in view at the start must have come in, or a count of zero would mean little.
    EXPECT_LT(rowIds().back(), 280);
    EXPECT_EQ(builtInDrawing, 0u);
}

TEST_F(ChatPagesTest, AScrollingListChangesItsTreeOnceAViewAndIsWrittenAgainInPlaceMeanwhile) {
    openLongHistory();

    // Back through the history, each frame drawn: the rows kept round the view are taken in and out together.
    ScrollView& view = list();
    constexpr int kFrames = 120;
    int replayed = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        view.scrollTo(view.innerPosition() - Vec2(0, 30), 0);
        step();
        director().buildDrawList();
        // A replayed frame is one whose draw list was written again in place. A frame in which
        // rows join or leave the tree is not expected to be.
        replayed += director().replayedLastFrame() ? 1 : 0;
        // However far it has gone, the scene holds the rows of three views at most.
        ASSERT_LT(view.childCount(), 3 * rows().size() + 6) << "in frame " << frame;
    }
    // More than 96 of the 120 frames, which leaves at most 23 for changes to the tree.
    EXPECT_GT(replayed, kFrames * 4 / 5);
}

TEST_F(ChatPagesTest, OthersMessagesWaitBehindTheJumpButton) {
    forgetMessages();
    arrive("sev", messages(1, 2));
    open();
    // -1 is the id of the client's own notice, which comes in below the messages already there.
    EXPECT_THAT(rowIds(), ElementsAre(-1, 2, 1));

    arrive("sev", {message(3)});
    wait(0.2);
    EXPECT_THAT(rowIds(), ElementsAre(-1, 2, 1));
    // Words of the player's own are shown at once, and they bring along message 3, which was still
    // waiting.
    arrive("sev", {message(4, "mine", ChatKind::text, kPlayer)});
    wait(0.2);
    EXPECT_THAT(rowIds(), ElementsAre(4, 3, -1, 2, 1));
    EXPECT_TRUE(find("jump/red"));

    arrive("sev", {message(5)});
    run("tap jump");
    // One more update with nothing new in it must not bring the jump button back.
    chat().update(upChat);
    wait(0.2);
    EXPECT_EQ(rowIds().front(), 5);
    EXPECT_FALSE(find("jump"));

    open();
    EXPECT_THAT(rowIds(), ElementsAre(5, 4, 3, 2, 1)) << "the notice comes once a day";
}

TEST_F(ChatPagesTest, APullAsksOnceAndTheOlderMessagesLeaveTheViewAlone) {
    open();
    // Jumps and waits by turns, so that the rows at the top are built before one of them is
    // measured.
    for (int round = 0; round < 3; ++round) {
        list().jumpToTop();
        wait(0.3);
    }
    const std::size_t held = chat().publicMes_1.size();
    const double oldest = chat().publicMes_1.front()->id;
    setLine(LineConditions::late(1));
    // The answer is a second away, so all these pulls happen while it is awaited. Letting go at 0
    // and pulling again must not ask a second time.
    for (const float distance : {90, 120, 130, 0, 120}) pullTo(distance);
    list().jumpToTop();
    const ChatRow& top = *rows().back();
    // Taken on the screen and not in the list: the older rows make the list longer, but what the
    // player is reading must not move.
    const Vec2 place = top.worldPosition();
    wait(1.5);

    EXPECT_THAT(requests, ElementsAre(fmt::format(R"(chat.sevhistory {{"id":{},"type":1}})", oldest)));
    EXPECT_GT(chat().publicMes_1.size(), held);
    EXPECT_EQ(top.worldPosition(), place);
    EXPECT_FALSE(find("jump/red"));

    // That one answer brought the rest of the history, so a further pull gets a toast and sends
    // nothing.
    pullTo(120);
    EXPECT_THAT(toasts, ElementsAre(lang("chat_nomore_msg")));
    EXPECT_EQ(sent("history"), 1);
}

TEST_F(ChatPagesTest, CrossServerHistoryStartsFromTheOldestMessageTheServerSent) {
    forgetMessages();
    // Message 40 is of a kind that this page does not show, yet the request must name it and not
    // 41, the oldest one in view.
    arrive("kuafu", {message(40, "unshown", ChatKind::notice), message(41), message(42)});
    open(ChatPage::Cross);
    EXPECT_THAT(rowIds(ChatPage::Cross), ElementsAre(42, 41));
    pullTo(0, ChatPage::Cross);
    pullTo(120, ChatPage::Cross);
    EXPECT_THAT(requests, ElementsAre(R"(chat.kuafuhistory {"id":40})"));
}

TEST_F(ChatPagesTest, AnEmptyOrLostHistoryAnswerDoesNotBlockPaging) {
    open(ChatPage::System);
    // An ordinary line, then one that refuses, then an ordinary one again, with a pull on each.
    for (const LineConditions& line : {LineConditions(), LineConditions::refusing(), LineConditions()}) {
        setLine(line);
        pullTo(0, ChatPage::System);
        pullTo(120, ChatPage::System);
        settle();
    }
    // All three pulls have asked. Had the page gone on waiting after one of the answers, or taken
    // the history to be at its end, a later pull would have sent nothing.
    EXPECT_EQ(sent(R"("type":2)"), 3);
}

TEST_F(ChatPagesTest, AReplacedEnvelopeGoesButNotTheNoticeThatFollowsIt) {
    forgetMessages();
    arrive("sev", {message(1), envelope(2, 50)});
    // The same id as the envelope but in another channel. Taking out the envelope must not take
    // this one along, as the last expectation checks.
    arrive("club", {message(2)});
    open();
    // Envelope 3 has the key of envelope 2 and so takes its place, even though 2 arrives once more
    // beside it. The player's own message 4 makes the list show them without a tap on jump.
    arrive("sev", {envelope(2, 50), envelope(3, 50), message(4, "mine", ChatKind::text, kPlayer)});
    wait(0.2);
    // The notice came right after envelope 2 and stays where it was when that row goes.
    EXPECT_THAT(rowIds(), ElementsAre(4, 3, -1, 1));
    run("tap tab3\nwait 0.2");
    EXPECT_THAT(rowIds(ChatPage::Alliance), ElementsAre(2));
}

TEST_F(ChatPagesTest, AChangedEnvelopeShowsInBuiltAndUnbuiltRowsOfItsOwnChannel) {
    // The claims name the player, which is what makes the box show as opened.
    const std::string claims = fmt::format(R"({{"content":[{{"id":{}}}]}})", kPlayer);
    std::vector<Value> world = messages(4, 30);
    const Value unclaimed = message(2, envelope(2, 49)["msg"], ChatKind::envelopeUnclaimed);
    // Rows are placed by id, not by arrival: 31 and 32 lie at the bottom and are built on opening,
    // while 1 to 3 end up at the top, beyond the filler from 4 to 30, and are still unbuilt when
    // the changes come.
    world.insert(world.end(), {envelope(1, 51), unclaimed, envelope(3, 50), envelope(31, 52), envelope(32, 53)});
    openWith(world);
    // The alliance has envelopes with the same ids as the world's, which must not take the world's
    // changes.
    arrive("club", {envelope(31, 54), envelope(32, 55)});
    const Value claimed = message(32, claims, ChatKind::envelope);
    // Envelope 1 goes to status 1. The change to 2 is of another kind than the message it names,
    // and so it is ignored. 3 and 31 get text that does not parse, one before its row is built and
    // one after.
    arrive("chatModify", {envelope(1, 51, 1), message(2, claims, ChatKind::envelope),
                          message(3, "{", ChatKind::envelope), message(31, "{", ChatKind::envelope), claimed});
    EXPECT_TRUE(showsOpenedBox(*rows()[0]));
    EXPECT_FALSE(showsOpenedBox(*rows()[1]));
    EXPECT_EQ(rows()[0]->mData()->msg, claimed["msg"]);
    EXPECT_EQ(rows()[1]->mData()->msg, "{") << "kept, though it cannot be shown";
    // No expectation follows: the call only has to get through for a row whose text does not
    // parse.
    chat().setRedEnvelopesGeted(rows()[1]->mData().key());

    for (int round = 0; round < 3; ++round) {
        list().jumpToTop();
        wait(0.3);
    }
    // Works only for an id that is in view, since the search result is used without a look at
    // whether anything was found.
    const auto built = [this](double id) {
        const std::vector<ChatRow*> top = rows();
        return *std::find_if(top.begin(), top.end(), [id](ChatRow* row) { return row->mData()->id == id; });
    };
    EXPECT_TRUE(showsOpenedBox(*built(1)));
    EXPECT_FALSE(showsOpenedBox(*built(2))) << "only the kind that changes takes a change";
    EXPECT_EQ(built(2)->mData()->msg, unclaimed["msg"]);
    EXPECT_EQ(built(3)->mData()->msg, "{") << "kept, though it cannot be shown";
    EXPECT_FALSE(showsOpenedBox(*built(3)));
    run("tap tab3\nwait 0.2");
    for (ChatRow* row : rows(ChatPage::Alliance)) EXPECT_FALSE(showsOpenedBox(*row));
}

TEST_F(ChatPagesTest, DotsMarkUnreadChannelsAndCardDataAreFetchedOnce) {
    open();
    EXPECT_TRUE(find("tab2/red") && find("tab3/red"));
    // Page 2 is visited twice, so a second visit that asked again would show in the counts below.
    run("tap tab2\ntap tab3\ntap tab2\nwait 0.5");
    EXPECT_FALSE(find("tab2/red") || find("tab3/red"));
    EXPECT_EQ(sent("jiulou.jlInfo"), 1);
    EXPECT_EQ(sent("hanlin.listinfo"), 1);

    arrive("club", {message(500)});
    // Page 2 is the open one, so a feast that comes in over sev puts no dot on its tab. The
    // alliance's page was left behind and gets one.
    arrive("sev", {message(500, "{}", ChatKind::feast)});
    EXPECT_TRUE(find("tab3/red"));
    EXPECT_FALSE(find("tab2/red"));
}

TEST_F(ChatPagesTest, TheDesksAreAskedForAlsoWhenTheFeastsAreRefused) {
    open();
    setLine(LineConditions::refusing());
    run("tap tab2");
    // Only what the tap sends at once is refused. The counts show that one refusal does not keep
    // the other request from going out.
    setLine({});
    wait(0.5);
    EXPECT_EQ(sent("jiulou.jlInfo"), 1);
    EXPECT_EQ(sent("hanlin.listinfo"), 1);
}

TEST_F(ChatPagesTest, TheBattleReportBoxIsOfferedDuringASiege) {
    // The phase is told by times alone: "preparing" has its yueTime an hour ahead, "over" has
    // eTime and showTime an hour past, and any other word gives a siege an hour old with a day
    // left.
    const auto siege = [](int id, std::string_view phase) {
        return Value{{"id", id},
                     {"type", 1095},
                     {"sTime", "@now-2d"},
                     {"yueTime", phase == "preparing" ? "@now+1h" : "@now-1h"},
                     {"eTime", phase == "over" ? "@now-1h" : "@now+1d"},
                     {"showTime", phase == "over" ? "@now-1h" : "@now+1d"}};
    };
    // It matters which of the two is at which stage: with 1095 preparing, the box is offered once
    // 1297 is fighting or over, but not while both prepare. Nor is it offered when both are over.
    const std::tuple<const char*, const char*, bool> cases[] = {{"over", "over", false},
                                                                {"preparing", "preparing", false},
                                                                {"preparing", "over", true},
                                                                {"preparing", "fighting", true}};
    for (const auto& [first, second, offered] : cases) {
        SCOPED_TRACE(fmt::format("{}, {}", first, second));
        patchServer(Value{{"state", {{"huodonglist", {{"all", {siege(1095, first), siege(1297, second)}}}}}}}.dump());
        open(ChatPage::Alliance);
        EXPECT_EQ(find("reportBox").has_value(), offered);
        // When there is no report box to show, the batch box moves into its place, so no gap is
        // left in the column.
        EXPECT_EQ(node("batchBox").y() == node("reportBox").y(), !offered);
    }
    run("tap reportBox\nexpect-node scollView6/row");
    // The screen is 750 wide, and the tab for the reports must still fit on it.
    EXPECT_LE(find("tab6")->rect.right(), 750);
}

TEST_F(ChatPagesTest, APrivatePageFollowsItsPartner) {
    open(ChatPage::Private);
    EXPECT_TRUE(find("tab5/red"));
    run("tap partnerHeader\ntap partners/pick\nwait 0.3");
    EXPECT_THAT(rowIds(ChatPage::Private), ElementsAre(2, 1));
    EXPECT_EQ(rows(ChatPage::Private)[0]->mData()->user.name, "Isolde");
    EXPECT_FALSE(find("tab5/red") || find("partners"));

    // Eleven seconds take in a poll: 3 is the player's own Hello, and 4 the reply that the poll
    // fetches.
    run("tap editMes\ntype Hello\ntap send\nwait 11");
    EXPECT_THAT(rowIds(ChatPage::Private), ElementsAre(4, 3, 2, 1)) << "the poll brings the reply";
    // Another partner has a conversation of its own, and none of the first one's rows may remain.
    run("tap partnerHeader\ntap partners/pick[2]\nwait 0.3");
    EXPECT_THAT(rowIds(ChatPage::Private), ElementsAre(1));
    EXPECT_TRUE(showsText("Festmahl"));
}

TEST_F(ChatPagesTest, SpeakersTalkAndClaimWhileTheScreenPolls) {
    // The speech falls due after three seconds, well within the six that the test waits.
    patchServer(R"({"store": {"chat": {"nextSpeech": "@now+3s",
                                       "script": [{"channel": "sev", "uid": 1000102, "phrase": 12, "locale": "de"}]}}})");
    open();
    run("tap redBox\ntap confirm\nwait 6");
    EXPECT_EQ(chat().latestLine()->text, "Gut gesagt.");
    // What others say waits behind the button, so the claim can be seen only after the jump.
    run("tap jump\nwait 0.3");
    EXPECT_TRUE(showsText(lang("redEnvelop_claimed", "Gunther", lang("redEnvelope.title"), 1, 5)));
}

/// Screens of both shapes, with and without insets.
struct ChatPageButtonsTest : ChatTest, testing::WithParamInterface<std::pair<Size, Insets>> {
    ChatPageButtonsTest()
        : ChatTest({.screen = GetParam().first, .insets = GetParam().second, .scenario = "veteran"}) {}

    /// Each kind of row that these pages show, as wide as it comes: a text of many words in a plain bubble and in an
    /// ornamented one from a sender of the longest name, the cards, and a claim that names someone at length.
    static std::vector<Value> widestRows(int first) {
        // Long enough to fill a bubble to its greatest width, which is the case that could reach
        // under the buttons.
        const std::string words = "Gather at the north gate at dawn with every hero you have and bring plenty of food";
        Value framed = message(first + 1, words);
        framed["user"].update(
            {{"chatframe", 42}, {"level", 13}, {"name", "云中鹤云中鹤云中鹤云中鹤云中鹤云中鹤云中鹤云中鹤"}});
        // An hour ahead on the game's own clock, so that the cards which carry a time have not run
        // out.
        const double later = dorv().getProxy<TimeProxy>().getTime() + 3600;
        return {message(first, words),
                framed,
                message(first + 2, Value{{"key", 1}, {"status", 2}}.dump(), ChatKind::envelope),
                message(first + 3, Value{{"x_y_z", "2_-3_1"}, {"time", later}}.dump(), ChatKind::mapShare),
                message(first + 4, Value{{"cpoto", 1}, {"name", "Aldric"}, {"sex", 1}, {"honor", 2}, {"e1", 9}}.dump(),
                        ChatKind::child),
                message(first + 5, Value{{"timeOut", later}}.dump(), ChatKind::grandFeast),
                message(first + 6, "101", ChatKind::invitation),
                message(first + 7, Value{{"fname", words}, {"num", 1}, {"count", 5}}.dump(), ChatKind::claimLog),
                message(first + 8, words)};
    }
};

TEST_P(ChatPageButtonsTest, NoMessageLiesUnderAButtonAtTheTopOfItsPage) {
    for (const auto& [page, button] : {std::pair(ChatPage::World, "blackBtn"), {ChatPage::Alliance, "newsBtn"}}) {
        open(page);
        const Rect listBox = list(page).worldBox();
        const Rect buttonBox = node(button).worldBox();
        EXPECT_TRUE(node(button).isShown()) << button;
        // The y axis points up, so the list's top edge has to stay below the button's bottom edge,
        // and by less than 10.
        EXPECT_LT(listBox.y + listBox.height, buttonBox.y) << button;
        EXPECT_GT(listBox.y + listBox.height, buttonBox.y - 10) << "and no lower than need be";
        dorv().hide(kChatView);
        step();
    }

    // Without its button the world page's list reaches up to the tabs, as the system page's does.
    setSwitches(Value::object());
    open(ChatPage::World);
    const Rect world = list(ChatPage::World).worldBox();
    const Rect system = list(ChatPage::System).worldBox();
    EXPECT_FALSE(node("blackBtn").isShown());
    EXPECT_EQ(world.y + world.height, system.y + system.height);
}

/// The parts of rows that one sees or taps, and the buttons that float over the right of the world's and the
/// alliance's lists.
constexpr const char* kRowParts[] = {"nameBg", "tBg1", "tBg2", "boxBg", "plate", "btnBad", "btnR", "child/btn"};
constexpr const char* kColumn[] = {"redBox", "reportBox", "batchBox"};

TEST_P(ChatPageButtonsTest, NoRowLiesUnderTheColumnOfFloatingButtonsAtAnyScroll) {
    arrive("sev", widestRows(900));
    arrive("club", widestRows(900));
    // The cross-server page gets the same rows, to be measured at the end without a column beside
    // them.
    arrive("kuafu", widestRows(900));
    for (const auto& [page, channel] : {std::pair(ChatPage::World, "sev"), {ChatPage::Alliance, "club"}}) {
        open(page);
        // The player's own words come after, so that the lowest of those rows and the client's notice rise as far.
        arrive(channel, {message(950, "hi", ChatKind::text, kPlayer), message(951, "hi", ChatKind::text, kPlayer),
                         message(952, "hi", ChatKind::text, kPlayer), message(953, "hi", ChatKind::text, kPlayer)});
        wait(0.3);
        std::vector<Rect> column;  // the buttons and the titles below them
        for (const char* button : kColumn) {
            if (!node(button).isShown()) continue;
            column.push_back(node(button).worldBox());
            for (const Node* title : node(button).children()) column.push_back(title->worldBox());
        }
        // Each button brings one title: the world has the envelope alone, which makes 2, and the
        // alliance all three, which makes 6. Were the column missing, nothing could overlap it and
        // the test would pass for no reason.
        EXPECT_EQ(column.size(), page == ChatPage::World ? 2u : 6u);
        const float columnLeft =
            std::min_element(column.begin(), column.end(), [](Rect a, Rect b) { return a.x < b.x; })->x;

        // From the bottom of the list to its top, a little at a time, each step's rows built.
        ScrollView& view = list(page);
        float rightmost = 0;
        // From 0 down to the top of the list in steps of 60: for a view of 800 on contents of 2000
        // the offsets run to -1200.
        for (float offset = 0; offset >= view.height() - view.innerSize().height; offset -= 60) {
            view.setInnerPosition({0, offset});
            wait(0.1);
            for (ChatRow* row : rows(page)) {
                for (const char* name : kRowParts) {
                    const Node* part = UITools::findChild(*row, name);
                    if (!part || !part->isShown()) continue;
                    const Rect box = part->worldBox();
                    rightmost = std::max(rightmost, box.right());
                    for (const Rect& button : column)
                        EXPECT_FALSE(box.intersects(button)) << name << " of " << row->mData()->id << " at " << offset;
                }
            }
        }
        // If the column starts at 660, some part must reach beyond 644. Rows made narrow all round
        // would pass the check above but fail here.
        EXPECT_GT(rightmost, columnLeft - 16) << "and no narrower than need be";
        dorv().hide(kChatView);
        step();
    }

    // Where nothing floats over the list, the widest bubble is as wide as ever.
    open(ChatPage::Cross);
    // The last of the widest rows is many words in a plain bubble, so that is the one at the
    // bottom.
    EXPECT_EQ(UITools::getChild(*rows(ChatPage::Cross).front(), "tBg1").width(), 530);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChatPageButtonsTest,
                         testing::Values(std::pair(Size{750, 1334}, Insets{}),
                                         std::pair(Size{750, 1334}, Insets{88, 68}),
                                         std::pair(Size{750, 1624}, Insets{}),
                                         std::pair(Size{750, 1624}, Insets{88, 68})),
                         [](const auto& info) {
                             // GoogleTest needs names that are unique and free of spaces and
                             // signs: 750 by 1624 with insets becomes TallWithInsets.
                             const std::string shape = info.param.first.height > 1334 ? "Tall" : "Short";
                             return shape + (info.param.second.top > 0 ? "WithInsets" : "");
                         });

TEST_F(ChatPagesTest, AnAllianceNoticeStandsAtTheSideItReadsFrom) {
    const std::pair<const char*, bool> cases[] = {
        {"המצור מתחיל ביום שישי. תרמו כל יום ושמרו על הגיבורים שלכם נחים, כי הקרב יהיה ארוך", true},
        {"The siege begins on Friday. Donate daily and keep your heroes rested, for it will be long.", false},
    };
    int id = 1;
    for (const auto& [words, fromRight] : cases) {
        SCOPED_TRACE(words);
        // A new id each time, so the second notice counts as another message and not as the first
        // again.
        arrive("clubNotice", {message(++id, words)});
        open(ChatPage::Alliance);
        const Text& notice = node<Text>("unionBg/notice");
        ASSERT_TRUE(notice.isVisible());
        // One line alone could not show at which side a shorter last line stands.
        ASSERT_GE(notice.lineCount(), 2u);
        // The first line starts at its side of the banner; the last, shorter, ends clear of the other side.
        const Rect first = notice.glyphRect(0);
        const Rect last = notice.glyphRect(notice.glyphCount() - 1);
        // Glyph 0 is the first one read. In Hebrew its right edge meets the right side of the
        // banner, in English its left edge meets the left side.
        EXPECT_NEAR(fromRight ? notice.width() - first.right() : first.x, 0, 1);
        EXPECT_GT(fromRight ? last.x : notice.width() - last.right(), 20);
        dorv().hide(kChatView);
    }
}

// Stands on ClientTest directly, so the speakers' script and the alliance's news stay as the
// scenario has them.
struct ChatPagesInRussianTest : ClientTest {
    ChatPagesInRussianTest() : ClientTest({.locale = "ru", .scenario = "veteran"}) {}
};

TEST_F(ChatPagesInRussianTest, TheNoticeButtonsTitleIsScaledToFit180) {
    dorv().show(kChatView, static_cast<int>(ChatPage::Alliance));
    wait(0.3);
    const Text& title = UITools::getChild<Button>(dorv().views().find(kChatView.path)->root(), "newsBtn").title();
    EXPECT_LT(title.scaleX(), 1) << "on one line, and scaled down";
    // The title keeps its full width and is shrunk by its scale: one 240 wide gets 0.75, which
    // makes 180.
    EXPECT_FLOAT_EQ(title.width() * title.scaleX(), 180);
}

}  // namespace
}  // namespace kingdom
