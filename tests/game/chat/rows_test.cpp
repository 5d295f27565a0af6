/*
 * Puts made-up messages into the chat, opens its view and checks what the rows show, how large
 * they are, and what a tap on them sends or opens. Most tests hand messages over with openWith;
 * those that need a certain page or channel call forgetMessages, arrive and open themselves.
 * Script lines given to run then tap, wait and expect, while toasts and requests record what came
 * of it. Rows count from the bottom up, so rows()[0] is the newest message and the one that part()
 * reads.
 */
#include "base/utf8.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/files.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_library.h"
#include "engine/ui/text.h"
#include "game/chat/card_payload.h"
#include "game/chat/chat_test.h"
#include "gameui/kit/rich_label.h"
#include "services/commands/activity_command.h"
#include "services/commands/home_command.h"
#include "services/commands/social_command.h"
#include "services/time_proxy.h"
#include "support/engine/stage.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct ChatRowsTest : ChatTest {
    // Payload times are built on the game's own clock, so that a countdown can be checked to the
    // second.
    static double now() { return dorv().getProxy<TimeProxy>().getTime(); }
    // The payload of a card that runs out the given number of seconds from now. It is fixed when
    // called, so time spent before the row is read comes off the countdown.
    static std::string until(double seconds) { return Value{{"timeOut", now() + seconds}}.dump(); }
    // A claim log carries its name inside the JSON text of the message, not in the sender's data,
    // so a test can vary the name's length alone.
    static Value claim(int id, const std::string& name) {
        return message(id, Value{{"fname", name}, {"num", 12}, {"count", 3}}.dump(), ChatKind::claimLog);
    }
    /// Of the lowest row.
    template <class T = Node>
    T& part(std::string_view path) {
        // Looks the row up anew at each call, so after another openWith it reads the new lowest
        // row. There must be at least one row.
        return UITools::getChild<T>(*rows().front(), path);
    }
};

// The key holds three numbers, the label two. In these cases the label's second number is y, and
// its first is x plus half of y, rounded up: 2_-3_1 gives 2 + (-1) = 1, and 0_3_-3 gives 0 + 2 =
// 2.
TEST(CardPayload, LabelsMapPositions) {
    const std::pair<const char*, const char*> cases[] = {
        {"2_-3_1", "(1,-3)"}, {"3_-2_-1", "(2,-2)"}, {"0_3_-3", "(2,3)"}, {"", ""}};
    for (const auto& [key, position] : cases) EXPECT_EQ(readMapShare(Value{{"x_y_z", key}}.dump())->position, position);
    // Refused as a whole: a key with too few parts, one with a part that is no number or no whole
    // number, and one with anything before the first number.
    for (const char* key : {"1_2", "1_2_x", "1_2_3.5", "../1_2_3"})
        EXPECT_FALSE(readMapShare(Value{{"x_y_z", key}}.dump()));
}

TEST_F(ChatRowsTest, MarkupInAMessageOrANameIsShownAsTyped) {
    const std::string typed = "<div fontSize=900><img src='res/emoji/2.png' />&lt;";
    // The same markup goes in by both ways a player's text reaches a label: as a name inside a
    // claim log's payload, and as the text of a message.
    openWith({message(1, Value{{"fname", typed}, {"num", 1}, {"count", 2}}.dump(), ChatKind::claimLog),
              message(2, typed + " {3} {27} {} {../1}")});
    EXPECT_TRUE(showsText(typed + " opened"));

    // Message 2 came last, so it is the lowest row. The text's label is the last child of its
    // panel.
    const auto& label = dynamic_cast<RichLabel&>(*part("mes").children().back());
    std::vector<std::string> pictures;
    for (const RichElement& element : label.elements()) {
        if (!element.image.empty()) pictures.push_back(element.image);
    }
    // One picture, and it comes from {3}. The img tag is text, {27} and {} name no picture, and
    // {../1} must not become part of a path.
    EXPECT_THAT(pictures, ElementsAre("res/emoji/3.png"));
    // Wrapping puts line breaks into the shown text, so they are taken out first. Two spaces stand
    // together where {3} was, one from either side of it.
    EXPECT_EQ(replaceAll(label.shownText(), "\n", ""), typed + "  {27} {} {../1}");
}

TEST_F(ChatRowsTest, NoMessageOrNameTurnsItsTextRoundOrBreaksIt) {
    // Both texts hold a character that turns the direction of writing and one that ends a line or
    // paragraph. Left in, they could reorder or break the text around them.
    Value turned = message(1, "\u202Eolleh\u2029 {3}");
    turned["user"]["name"] = "\u2067Odo\u2069\u2028";
    openWith({turned});
    const auto& label = dynamic_cast<RichLabel&>(*part("mes").children().back());
    // The direction mark and the paragraph separator are gone and {3} has become a picture, which
    // leaves the space before it. The letters keep the order in which they were sent.
    EXPECT_EQ(replaceAll(label.shownText(), "\n", ""), "olleh ");
    EXPECT_TRUE(showsText("Odo"));
}

// Lengths are counted in code points, 24 for a name and 600 for a message, but a character made of
// several is kept or dropped whole.
TEST(ChatTexts, AreCutOnlyBetweenWholeCharacters) {
    const std::string name(23, 'n');
    // A flag is two code points. After 23 letters it would end at 25, so it goes entirely; after
    // 22 it ends at exactly 24 and stays.
    EXPECT_EQ(shownName(name + "🇩🇪"), name);
    EXPECT_EQ(shownName(name.substr(1) + "🇩🇪"), name.substr(1) + "🇩🇪");
    const std::string text(596, 't');
    // The family is three people and two joiners, five code points, and 596 + 5 is one too many.
    // Cutting at 600 would leave a broken group.
    EXPECT_EQ(shownText(text + "👨‍👩‍👧"), text);

    // Plain ASCII at either side of the lengths, and with what a name or a message loses of it.
    const std::string longest(24, 'n');
    EXPECT_EQ(shownName(longest), longest);
    EXPECT_EQ(shownName(longest + "x"), longest);
    // A name loses its control characters, the tab among them, because it stands on one line. A
    // message keeps them at this step, as the last check shows.
    EXPECT_EQ(shownName("Od\x01o\x7F\t"), "Odo");
    const std::string longestText(600, 't');
    EXPECT_EQ(shownText(longestText), longestText);
    EXPECT_EQ(shownText(longestText + "x"), longestText);
    EXPECT_EQ(shownText("a\tb\nc\x01"), "a\tb\nc\x01");
}

// The name is 32 code points long: a letter, 30 marks and another letter. A plain cut at 24 would
// lose the b, so the marks give way instead.
TEST_F(ChatRowsTest, ANameOfALetterUnderMoreMarksThanANameHoldsKeepsTheLetter) {
    std::string marks;
    for (int mark = 0; mark < 30; ++mark) marks += "\u0301";
    Value marked = message(1, "hi");
    marked["user"]["name"] = "a" + marks + "b";
    openWith({marked});
    const std::string plate = part<Text>("nameBg/txt").string();
    EXPECT_TRUE(plate.starts_with("a\u0301") && plate.ends_with("\u0301b")) << plate;
    // Counted in code points, not bytes: 2 letters and 22 marks make 24.
    EXPECT_EQ(utf8::decode(plate).size(), 24u) << "both letters, and as many marks as a name holds beside them";
}

// A message has room for far more marks than a name, so here it is the number on one letter that
// is limited.
TEST_F(ChatRowsTest, ALetterUnderThousandsOfAccentsShowsWithThirty) {
    const auto accents = [](int count) {
        std::string text;
        for (int accent = 0; accent < count; ++accent) text += "\u0301";
        return text;
    };
    openWith({message(1, "e" + accents(10'000) + " a\u0300\uFFFF")});
    // The second letter keeps its single accent, so the limit holds for each letter and not for
    // the whole text. The noncharacter at the end is dropped.
    EXPECT_EQ(part<Text>("tBg1/Text_1").string(), "e" + accents(30) + " a\u0300");
}

// A letter under thirty marks, above and below, in a message and in its sender's name, between two ordinary messages
// on each page that shows what players write: the page looks as it does with the bare letter, but for that row.
TEST_F(ChatRowsTest, NoRowDrawsBeyondItsEdges) {
    std::string marks;
    // Each round adds two marks from two separate runs, so 15 rounds give 30.
    for (char32_t mark = 0; mark < 15; ++mark) marks += utf8::encode(std::u32string{0x300 + mark, 0x316 + mark});
    const std::pair<ChatPage, const char*> pages[] = {
        {ChatPage::World, "sev"}, {ChatPage::Alliance, "club"}, {ChatPage::Cross, "kuafu"}};
    for (const auto& [page, channel] : pages) {
        SCOPED_TRACE(channel);
        // Builds the same three rows from nothing each time, so that two pictures of a page differ
        // in nothing but the letter.
        const auto show = [&](const std::string& letter) {
            Value middle = message(2, letter + " b");
            middle["user"]["name"] = letter;
            setSwitches({{"isOpenCrossChat", 1}});
            forgetMessages();
            arrive(channel, {message(1, "before"), middle, message(3, "after")});
            open(page);
            wait(0.5);
            return director().capture().value();
        };
        // The bare row's box is read before the next show, which replaces the rows.
        const Image bare = show("a");
        const Rect bareRow = rows(page).at(1)->worldBox();
        const Image marked = show("a" + marks);
        const Rect row = rows(page).at(1)->worldBox();
        // The comparison below leaves out one rectangle for both pictures, so the row must stand
        // in the same place in each.
        ASSERT_EQ(row, bareRow) << "the marks take no room of their own";

        const Rect area = list(page).worldBox();
        int spilt = 0;
        // Starts half a point in, so that samples fall on the middle of a pixel and not on the
        // border between two.
        for (float y = area.y + 0.5f; y < area.top(); ++y) {
            for (float x = area.x + 0.5f; x < area.right(); ++x) {
                if (!row.contains({x, y}) && !isNear(bare.colorAt({x, y}), marked.colorAt({x, y}))) ++spilt;
            }
        }
        EXPECT_EQ(spilt, 0) << "pixels beyond the row";
    }
}

TEST_F(ChatRowsTest, ASendersImpossibleVipIsNotShown) {
    Value boasting = message(1, "hi");
    // Neither number fits an int. Were the vip cut to the largest int, 2147483647 would show; it
    // counts as 0 instead.
    boasting["user"].update({{"vip", 1e308}, {"level", 1e30}});
    openWith({boasting});
    EXPECT_FALSE(showsText("2147483647"));
    EXPECT_TRUE(showsText("VIP 0"));
}

TEST_F(ChatRowsTest, ACardThatCannotBeReadIsInert) {
    // Valid JSON, but nested 5000 deep, which could exhaust the stack of a reader that calls
    // itself for each level.
    const std::string deep = R"({"cpoto":1,"x":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
    // Valid JSON again, this time with known fields holding the wrong kind of value or a number
    // beyond reason.
    const std::string wrongKinds =
        R"({"cpoto":1,"name":[],"key":{},"fname":7,"x_y_z":"../x","time":9e99,"timeOut":[]})";
    // Seven kinds with four payloads each. The sender's own fields are out of range as well, so
    // the row's head and frame are tried along with its card.
    for (const int kind : {4, 5, 7, 1309, 1313, 1426, 1520}) {
        for (const std::string& payload : {std::string("not json"), std::string("[1]"), deep, wrongKinds}) {
            Value hostile = message(1, payload, kind);
            hostile["user"].update({{"frame", 999}, {"chatframe", -3}, {"job", 1e9}, {"level", 1e30}, {"sex", 9}});
            forgetMessages();
            arrive("club", {hostile});
            open(ChatPage::Alliance);
            // The message still gets its row. It must be there before it can be tapped.
            ASSERT_EQ(rows(ChatPage::Alliance).size(), 1u);
            tap(rows(ChatPage::Alliance)[0]->toWorld({300, 40}));
            // The chat is still the topmost view, so the tap opened nothing over it.
            EXPECT_EQ(dorv().views().open().back()->path(), kChatView.path) << kind << payload.substr(0, 20);
        }
    }
    // Checked once after the loops, so it covers the taps on each of the 28 cards.
    EXPECT_THAT(requests, IsEmpty());
}

TEST_F(ChatRowsTest, BubblesFitTheirTextAndFollowTheSender) {
    Value framed = message(1, std::string(100, 'w'), 2);
    framed["user"].update({{"chatframe", 42}, {"level", 7}});
    // The player's own short message comes last and is therefore the row that part() reads in the
    // first half of the test.
    openWith({framed, message(2, "hi", ChatKind::text, kPlayer)});
    // Two letters need less than this, so 280 is the least width of a bubble.
    EXPECT_EQ(part("tBg1").width(), 280);
    // The row's height follows the text: the label's height and a fixed 136 around it.
    EXPECT_EQ(rows()[0]->height(), part("Text_1").height() + 60 + 76);
    EXPECT_EQ(part<ImageView>("tBg1").texturePath(), "assetsRes/res/beijing/beijing120.png");
    EXPECT_FALSE(part("nameBg/icon").isVisible());

    // Opened again with the framed message alone, which makes it the lowest row. Its hundred
    // letters wrap, and the bubble stops at 530.
    openWith({framed});
    EXPECT_EQ(part("tBg1").boundingBox().origin(), Vec2(133, 7));
    EXPECT_EQ(part("tBg1").width(), 530);
    EXPECT_EQ(part<Text>("Text_1").textColor(), Color(255, 216, 166));
    EXPECT_EQ(part<ImageView>("nameBg/icon").texturePath(), "assetsRes/res/chat/icon_2.png");
}

TEST_F(ChatRowsTest, AMessageThatReadsFromTheRightStandsAtTheRightOfItsBubble) {
    openWith({message(1, "שלום לכולם, הערב נפגשים בארמון המלך לפני הקרב הגדול. מי שמגיע ראשון מקבל את המקום")});
    const auto& text = part<Text>("Text_1");
    // A single line would not show which side the text is aligned to, so the text has to wrap.
    ASSERT_GE(text.lineCount(), 2u);
    // Glyphs are counted in reading order, so the first stands at the right edge.
    EXPECT_NEAR(text.glyphRect(0).right(), text.width(), 1);
    // The last line is the shortest, and its end, at its left, stands clear of the bubble's left.
    EXPECT_GT(text.glyphRect(text.glyphCount() - 1).x, 20);
}

TEST_F(ChatRowsTest, ACardWithoutAFrameIsNeverTakenForThePlayers) {
    Value others = message(2);
    Value own = message(1, "mine", ChatKind::text, kPlayer);
    // Through pointers, since a loop over copies would leave the two messages as they were.
    for (Value* each : {&others, &own}) (*each)["user"].erase("frame");
    forgetMessages();
    open();
    arrive("club", {own, others});
    // There is one report button to find, on the other player's message. A row mistaken for the
    // player's own would offer none.
    run("tap tab3\nwait 0.2\ntap btnBad\ntap reason1\nwait 0.2");

    const auto nameIn = [](ChatRow* row) { return UITools::getChild(*row, "nameBg/txt").shownText(); };
    EXPECT_EQ(nameIn(rows(ChatPage::Alliance)[0]), "Odo");
    EXPECT_EQ(nameIn(rows(ChatPage::Alliance)[1]), "Aldric");
    // The report names the sender of the other message.
    EXPECT_EQ(sent(R"("bUid":77)"), 1);
}

TEST_F(ChatRowsTest, ABigFaceTakesTheBubblesPlace) {
    openWith({message(1, "#A[123]")});
    // A number with no face leaves the text as it was typed.
    EXPECT_TRUE(showsText("#A[123]"));
    openWith({message(1, "look #A[1] #A[4] here")});
    // With several faces in one message the last one that exists is drawn, 4 here, and the words
    // around it go with the bubble.
    EXPECT_EQ(part<ImageView>("faceBao").texturePath(), "res/faceEmoji/4.png");
    EXPECT_FALSE(find("tBg1"));
    EXPECT_EQ(rows()[0]->height(), 250);
    EXPECT_EQ(part("headBg").y(), 95);

    // Redefines the head's layout with a larger size, to show that the head keeps its lower edge
    // at 95 while it grows upwards.
    Value largerHead = Value::parse(*director().files().read("layouts/chat/senderHead.json", FileKind::Layout));
    largerHead["size"] = 140;
    director().layouts().define("chat.senderHead", largerHead.dump());
    openWith({message(1, "#A[4]")});
    EXPECT_EQ(part("headBg").height(), 140);
    EXPECT_EQ(part("headBg").y(), 95);

    openWith({message(1, "#A[29]")});
    // Face 29 is an animation and not a picture, so it is found as the child of a node of its own.
    const auto& face = dynamic_cast<SkeletonAnimation&>(part("faceBaoNode").childAt(0));
    // Each skin is checked before the wait, so the first is read at once and the fifth after 4 x
    // 0.415 = 1.66 seconds, when the round has begun again.
    for (const char* skin : {"bt_1", "bt_2", "bt_3", "bt_4", "bt_1"}) {
        EXPECT_EQ(face.skin(), skin);
        wait(0.415);
    }
}

TEST_F(ChatRowsTest, AnEnvelopeHandsItsKeyBackAsItCame) {
    const Value card{{"key", "k-31"}, {"status", 2}, {"total", 500}, {"num", 10}, {"content", Value::array()}};
    // The server must know the same envelope under the same id, or the taps on the row would have
    // nothing to open or claim.
    patchServer(
        Value{{"store", {{"chat", {{"sev", {{{"id", 31}, {"uid", 1000101}, {"type", 1309}, {"card", card}}}}}}}}}
            .dump());
    openWith({message(31, card.dump(), ChatKind::envelope, 1000101)});
    run("tap row/Image_1\ntap confirm\nwait 0.3");
    EXPECT_EQ(sent(R"("key":"k-31")"), 2) << "to open it and to claim from it";
    EXPECT_THAT(toasts, IsEmpty());
    const std::vector<ChatRow*> shown = rows();
    // Found by its id, since the envelope need not be the lowest row once it has been claimed.
    const auto envelope = std::find_if(shown.begin(), shown.end(), [](ChatRow* row) { return row->mData()->id == 31; });
    ASSERT_NE(envelope, shown.end());
    EXPECT_TRUE(UITools::getChild<ImageView>(**envelope, "Image_1").texturePath().ends_with("box02.png"));
}

TEST_F(ChatRowsTest, ATranslationIsAskedForOnceAndRestacksTheList) {
    const std::string chinese = "把书留给资质最高的英雄，其余的平均升级。";
    openWith({message(1), message(2, chinese)});
    // The alliance message has the same id as the world message that gets translated. Its text
    // must stay as it is.
    arrive("club", {message(2, "нетронутое")});
    const float before = rows()[0]->height();
    // The translation is longer than the original, so the row grows and the one above has to move
    // up by as much.
    run("tap btnR\nexpect-text Save your books");
    EXPECT_GT(rows()[0]->height(), before);
    // The lowest row starts at 0, so the next one stands exactly at its height.
    EXPECT_EQ(rows()[1]->y(), rows()[0]->height());

    // A second tap brings the original back, and with it the old height.
    run("tap btnR");
    EXPECT_EQ(rows()[1]->y(), before);
    // A third tap shows the translation again without asking the server. The alliance page still
    // shows its original, so translations are kept apart by channel and not by id alone.
    run("tap btnR\ntap tab3\nexpect-text нетронутое");
    EXPECT_EQ(sent("chat.interpret"), 1);

    // When there is no translation the player is told so, and nothing is stored for the message.
    run("tap btnR\nexpect-key chat.noTranslation");
    EXPECT_EQ(chat().getChatTranInfo(chat().clubMes_1.back(), "world"), nullptr);
}

TEST_F(ChatRowsTest, ASwipeThatBeginsOnARowsButtonScrollsTheListAndPressesNothing) {
    setSwitches(Value{{"isPushBadChat", 1}});
    forgetMessages();
    // Enough messages to make the list longer than its area, or a swipe could not move it.
    arrive("sev", messages(1, 30));
    open();
    for (const char* button : {"btnR", "btnBad"}) {
        // Down the list, which shows older messages, then back.
        for (const float rise : {-40.0f, -15.0f, 40.0f}) {
            const float before = list().innerPosition().y;
            // Looked up before each swipe, because the one before has moved the rows and their
            // buttons.
            const Vec2 from = find(button)->node->worldBox().center();
            drag(from, from + Vec2(0, rise), 0.2);
            wait(1);
            if (rise < 0) {
                EXPECT_LT(list().innerPosition().y, before) << button << " by " << rise;
            }
        }
    }
    // Checked after six swipes, three from each button: not one asked for a translation or opened
    // the report view.
    EXPECT_EQ(sent("chat.interpret"), 0);
    EXPECT_FALSE(dorv().isActivate(kChatBadTip));
}

TEST_F(ChatRowsTest, AClaimLogIsAsWideAsItsLabelAndStandsOverItInTheMiddle) {
    // One name that fits on a line and one that has to wrap, for the label's two ways of getting
    // its width.
    openWith({claim(1, "Odo"), claim(2, std::string(40, 'W'))});
    ASSERT_EQ(rows().size(), 2u);
    for (ChatRow* row : rows()) {
        const Node& label = *UITools::getChild(*row, "Panel_1").children().back();
        EXPECT_EQ(row->width(), label.width());
        EXPECT_EQ(row->height(), label.height() + 20);
        EXPECT_FLOAT_EQ(row->worldBox().x, label.worldBox().x);
        // 375 is the middle of a page 750 wide. The row is only as wide as its label, so it has to
        // be placed there.
        EXPECT_FLOAT_EQ(row->x() + row->width() / 2, 375);
        const Rect plate = UITools::getChild(*row, "plate").worldBox();
        EXPECT_LT(plate.x, row->worldBox().x) << "the outline stands round the label";
        EXPECT_GT(plate.x + plate.width, row->worldBox().x + row->width());
    }
    // From the bottom up: the newest first.
    EXPECT_LE(rows()[0]->width(), 730);
    EXPECT_GT(rows()[0]->height(), rows()[1]->height()) << "the long name wraps";
    EXPECT_LT(rows()[1]->width(), 400);
}

TEST_F(ChatRowsTest, AClaimLogBesideTheEnvelopeButtonStaysInTheMiddleAndWrapsShortOfIt) {
    forgetMessages();
    arrive("sev", {claim(1, std::string(60, 'W')), claim(2, "Odo")});
    open();
    // Measured on the page, in the same coordinates as the plates below.
    const Rect button = node("redBox/title").worldBox();
    ASSERT_TRUE(node("redBox").isShown());
    std::vector<Rect> plates;
    for (ChatRow* row : rows()) {
        // Filtered by kind, since the plate is looked for in claim logs and other rows need not
        // have one.
        if (row->mData().kind() == ChatKind::claimLog) plates.push_back(UITools::getChild(*row, "plate").worldBox());
    }
    ASSERT_EQ(plates.size(), 2u);
    for (const Rect& plate : plates) EXPECT_FLOAT_EQ(plate.x + plate.width / 2, 375) << "as on a page without it";
    // From the bottom up: the newest first, then the long name.
    EXPECT_LT(plates[1].right(), button.x);
    // The plate ends less than 16 short of the button, so the long name uses the room there is.
    EXPECT_GT(plates[1].right(), button.x - 16) << "and no shorter than need be";
}

TEST_F(ChatRowsTest, OnesOwnMessageInTheClientsLanguageTranslatesToItself) {
    openWith({message(1, "See you at the gate at eight", ChatKind::text, kPlayer)});
    run("tap btnR\nwait 1");
    EXPECT_THAT(toasts, IsEmpty());
    EXPECT_TRUE(showsText("See you at the gate at eight"));
    // The row looks the same with or without a translation, so the stored entry is what shows that
    // the tap worked.
    ASSERT_NE(chat().getChatTranInfo(chat().publicMes_1.back(), "world"), nullptr);
    EXPECT_EQ(chat().getChatTranInfo(chat().publicMes_1.back(), "world")->msg, "See you at the gate at eight");
}

TEST_F(ChatRowsTest, ALateTranslationIsKeptButLeavesARemovedRowAlone) {
    open(ChatPage::Private);
    // The line is made slow before the other partner is picked, so the translation asked for next
    // comes back after its row has been replaced.
    run("tap partnerHeader\ntap partners/pick[2]\nwait 0.3\nline late 1\ntap partnerHeader\ntap partners/pick");
    run("tap partnerHeader\ntap btnR\nwait 3");
    EXPECT_FALSE(showsText("my feast"));
    // The second partner is opened again without another tap on btnR, so the text can only come
    // from the translation that was kept.
    run("line ok\ntap partnerHeader\ntap partners/pick[2]\nexpect-text my feast");
}

TEST_F(ChatRowsTest, AReportCountsOnceTheServerHasTakenIt) {
    forgetMessages();
    arrive("sev", {message(1, "rude"), message(2, "mine", ChatKind::text, kPlayer), message(3, "other", 2)});
    open();
    // One of the three rows has a report button. The player's own message is among those without.
    EXPECT_FALSE(find("btnBad[2]"));
    // The refused report leaves the button in place, or the second tap would find nothing. Once
    // the server has accepted one, the button goes.
    run("line refusing\ntap btnBad\ntap reason1\nwait 0.2\nline ok\ntap btnBad\ntap reason3\nexpect-no-node btnBad");
    EXPECT_EQ(requests.back(), R"(chat.report {"bUid":77,"msg":"rude","type":3})");
}

TEST_F(ChatRowsTest, ASeatCardCountsDownInTheFormOfTheActivityPages) {
    forgetMessages();
    // Two days less 7 seconds is 1 day 23:59:53. The pattern leaves the last digit open, since a
    // few seconds may pass before the row is read.
    arrive("sev", {message(1, until(2 * 86400 - 7), ChatKind::grandFeast, 1000104)});
    open(ChatPage::System);
    EXPECT_THAT(UITools::getChild(*rows(ChatPage::System)[0], "seats/countdown").shownText(),
                testing::MatchesRegex(lang("feast.find4") + "1D 23:59:5[0-9]"));
}

TEST_F(ChatRowsTest, ASeatCardCountsDownAndIsThenOverForGood) {
    forgetMessages();
    arrive("sev", {message(1, until(3), ChatKind::grandFeast, 1000104), message(2, until(60), ChatKind::desk)});
    open(ChatPage::System);
    // The newer card is the lower one. Both references are used after the wait, so the rows must
    // outlive the countdown.
    Node& desk = *rows(ChatPage::System)[0];
    Node& feast = *rows(ChatPage::System)[1];
    const auto seats = [](Node& card) {
        return UITools::getChild(card, "taken").shownText() + UITools::getChild(card, "max").shownText();
    };
    EXPECT_EQ(seats(feast), "12/50");
    EXPECT_EQ(seats(desk), "3/3");

    wait(4);
    // 60 seconds less the 4 waited: the other card goes on counting.
    EXPECT_TRUE(showsText(lang("government.lastTime") + "00:00:56"));
    EXPECT_EQ(UITools::getChild(feast, "tBg1").color(), Color(191, 191, 191));
    // A refresh must not bring the ended card back to life. It now counts as full, 50 of 50, in
    // place of 12.
    chat().update(refreshAllFeastItems);
    EXPECT_EQ(seats(feast), "50/50");

    // The level is lowered so that the card still running refuses the tap too, for a reason of its
    // own. The ended one is tapped first, which gives the order of the toasts.
    patchServer(R"({"state": {"user": {"user": {"level": 1}}}})");
    run("tap seats/emblem[2]\ntap seats/emblem");
    EXPECT_THAT(toasts, ElementsAre(lang("chat.disGoFeastTip"), lang("iconOpen.errtype2_1", 6, "Council")));
    EXPECT_TRUE(dorv().isActivate(kChatView));
}

TEST_F(ChatRowsTest, AMapShareLeadsToItsCellWhileTheEventIsOpen) {
    std::vector<std::string> visited;
    // Calls done at once, so that whatever waits for the activity's view to open goes on without
    // one.
    dorv().define(ActivityCommand::openActView, [](double, double, Node*, const Done& done, OpenActParams) { done(); });
    dorv().define(Act1520Command::gotoMapFromChat, [&](const std::string& cell) { visited.push_back(cell); });
    // The event ended a day ago. The card still counts down, as it goes by its own time, but the
    // tap leads nowhere.
    patchServer(R"({"state": {"huodonglist": {"all": [{"id": 1520, "sTime": "@now-2d", "eTime": "@now-1d",
                                                       "showTime": "@now-1d"}]}}})");
    openWith({message(1, Value{{"x_y_z", "2_-3_1"}, {"time", now() + 60}}.dump(), ChatKind::mapShare)});
    run("tap tBg1\nwait 2\nexpect-text 00:00:58");
    EXPECT_EQ(part<Text>("Text_1").string(), lang("act1520_sharePos") + "(1,-3)");
    EXPECT_THAT(visited, IsEmpty());

    patchServer(R"({"state": {"huodonglist": {"all": [
        {"id": 1520, "type": 1520, "sTime": "@now-1d", "eTime": "@now+1d", "showTime": "@now+2d"}]}}})");
    run("tap tBg1\nexpect-no-view game.chat.ChatView");
    // The command gets the key as it was sent, not the position on the label.
    EXPECT_THAT(visited, ElementsAre("2_-3_1"));
}

TEST_F(ChatRowsTest, AnInvitationWaitsOutTheTimeAfterLeavingAnAlliance) {
    double joined = 0;
    // Notes the alliance asked for. It starts at 0, so a tap that goes no further is told apart
    // from one that does.
    dorv().define(UnionCommand::openUnionInfo, [&](double alliance, const Done& done) { joined = alliance, done(); });
    dorv().define(UnionCommand::enterUnion, [](const UnionScreenHooks& hooks) { hooks.openBack(); });
    // The player is in no alliance and may join another two seconds from now.
    patchServer(R"({"state": {"club": {"memberInfo": {"cid": 0, "ltime": {"next": "@now+2s"}}}}})");
    openWith({message(1, "102", ChatKind::invitation)});
    run("tap tBg1");
    EXPECT_THAT(toasts, ElementsAre(lang("union.noReachTime")));

    run("wait 2\ntap tBg1");
    // The text of an invitation is the alliance's number.
    EXPECT_EQ(joined, 102);
    EXPECT_FALSE(dorv().isActivate(kChatView) || dorv().isActivate(kHomeView));
}

}  // namespace
}  // namespace kingdom
