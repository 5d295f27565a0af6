/*
 * Checks how JSON texts become records in a `StateTree` and how records become JSON again. Most
 * tests feed a tree with `set`, which replaces the groups' records it names, with `update`, which
 * merges into them, or with `apply`, whose flag picks one of the two; whole server answers go
 * through `wire::applyAnswer`. They then look at the values, at the identity of rows that someone
 * still holds, and at the log, since a value that cannot be read is logged and passed over instead
 * of failing the answer.
 */
#include "protocol/codec.h"

#include <limits>

#include <gmock/gmock.h>

#include "protocol/decoder.h"
#include "protocol/encoder.h"
#include "protocol/number_ranges.h"
#include "protocol/records/chat.h"
#include "protocol/records/hero.h"
#include "protocol/records/item.h"
#include "protocol/records/ranking.h"
#include "protocol/records/robber_attack.h"
#include "protocol/records/son.h"
#include "protocol/records/user.h"
#include "protocol/records/war_order_season.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"
#include "support/base/log_capture.h"
#include "support/protocol/full_state.h"

namespace kingdom {
namespace {

using namespace tolmData;
using testing::SizeIs;

/// "id:level id:level"
std::string heroesOf(const StateTree& state) {
    std::string text;
    // Each hero ends with a space, the last one included, so the expected texts do too. A level
    // that was not sent shows as 1, its default.
    for (const auto& hero : state.get(sc::hero.heroList)) text += fmt::format("{}:{} ", hero.id, hero.level);
    return text;
}

TEST(Codec, TheWholeStateSurvivesARoundTrip) {
    const LogCapture log;
    const std::string answer = fullStateAnswer();
    StateTree state;
    ASSERT_EQ(wire::applyAnswer(answer, state).defect, "");
    // Equal texts show that no field was lost, added or reordered between reading and writing.
    EXPECT_TRUE(wire::writeAnswer(recordToJson(stateRootType(), state.root()), "{}") == answer);
    EXPECT_THAT(log.lines(), SizeIs(0));

    // Fields that were not received are not written, so a reset tree leaves an empty object.
    state.reset();
    EXPECT_EQ(recordToJson(stateRootType(), state.root()), "{}");
}

TEST(Codec, EachTextIsCheckedAfreshWhateverWasReadBefore) {
    const std::string deep = R"({"user": {"user": )" + std::string(100, '[') + std::string(100, ']') + "}}";
    const std::string small = R"({"hero": {"heroList": [{"id": 3}]}})";
    StateTree state;
    // Starts with the large answer, so anything a reader keeps from one text to the next is sized
    // and filled by it.
    ASSERT_EQ(wire::applyAnswer(fullStateAnswer(), state).defect, "");
    // Good and bad texts alternate: one nested 100 deep, one cut off, and the small one after
    // each. A failure must not spoil the next text, nor a success let a bad one through.
    for (const std::string& text : {deep, small, deep, std::string(R"({"hero": )"), small}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(state.set(text), text == small);
    }
    EXPECT_EQ(heroesOf(state), "3:1 ");

    // One text read while another is still open.
    const Document outer(small);
    // Both documents are open at once, so the second must not take over the memory that the first
    // still reads from.
    const Document inner(R"({"user": 1})");
    EXPECT_TRUE(outer.member("hero").has_value());
    EXPECT_TRUE(inner.member("user").has_value());
}

TEST(Codec, AnAnswerEndsAtItsLengthWhereverItLies) {
    const std::string answer = wire::writeAnswer(R"({"hero": {"heroList": [{"id": 3, "level": 2}]}})", "{}");
    // simdjson reads a little past the end of its input and needs spare room there. An answer from
    // `writeAnswer` has that room, while the plain copy below loses it.
    ASSERT_TRUE(hasPadding(answer));
    for (const bool roomy : {false, true}) {
        for (const std::size_t cut : {0, 2}) {
            SCOPED_TRACE(fmt::format("roomy {}, cut {}", roomy, cut));
            std::string text = answer;
            // Reserves well beyond the padding, so both ways of reading are met: in place, and
            // from a text without room behind it.
            if (roomy) text.reserve(answer.size() + 2 * simdjson::SIMDJSON_PADDING);
            // Shortens the length but not the buffer, so bytes of the whole answer may still lie
            // behind the end. A reader that went by the memory could take the cut answer for a
            // complete one.
            text.erase(text.size() - cut);
            ASSERT_EQ(hasPadding(text), roomy);
            StateTree state;
            EXPECT_EQ(wire::applyAnswer(text, state).defect.empty(), cut == 0);
            EXPECT_EQ(heroesOf(state), cut == 0 ? "3:2 " : "");
        }
    }
}

TEST(Codec, ALongNameMatchesOnlyItself) {
    const LogCapture log;
    StateTree state;
    // After the group before it, where it is the first name tried.
    for (const char* name : {"robberAtXackFight", "robberAttackFighX", "XobberAttackFight"}) {
        // The wrong letter stands in the middle, at the end and at the start, with the length
        // unchanged, so comparing the length or only a part of the name would let one of them
        // through.
        state.update(fmt::format(R"({{"robberAttackForge": {{}}, "{}": {{}}}})", name));
    }
    EXPECT_FALSE(state.has(sc::robberAttackFight));
    EXPECT_THAT(log.lines(), SizeIs(3));
    state.update(R"({"robberAttackFight": {}})");
    EXPECT_TRUE(state.has(sc::robberAttackFight));
}

TEST(Codec, ARowThatIsSharedOutlivesItsList) {
    StateTree state;
    state.set(R"({"hero": {"heroList": [{"id": 1, "level": 10}, {"id": 2, "level": 20}]}})");
    // The shared row keeps itself alive; a plain reference would dangle once the list is replaced
    // and the tree reset.
    const auto first = state.get(sc::hero.heroList).share(0);
    state.set(R"({"hero": {"heroList": [{"id": 5}]}})");
    state.reset();
    EXPECT_EQ(first->level, 10);
}

TEST(Codec, RowsOfOneAnswerOutliveItAndEachOther) {
    // The rows of the three lists lie in the memory of one answer, which each shared row must keep.
    StateTree state;
    state.set(R"({"bag": {"bag_list": [{"id": 1, "num": 10}, {"id": 2, "num": 20}], "bagList1": [{"id": 3}],
                          "bagList2": [{"id": 4, "num": 40}, {"id": 5, "num": 50}]}})");
    // Not const, unlike `last`, because it is let go further down.
    auto first = state.get(sc::bag.bag_list).share(1);
    const auto last = state.get(sc::bag.bagList2).share(0);
    state.set(R"({"bag": {"bag_list": [{"id": 6}]}})");
    state.reset();
    EXPECT_EQ(first->num, 20);
    // Giving up one row must not free the memory that the other one still lies in.
    first.reset();
    EXPECT_EQ(last->num, 40);
    EXPECT_EQ(last->id, 4);
}

TEST(Codec, AChangeTurnsAnyStateIntoAnyOther) {
    // A fixed seed, so a failing round comes again in the same way.
    Random random(7);
    const RecordFiller filler{random, 0, 3, 4};
    // `before` always mirrors what the client should hold, and `after` is where it has to get.
    StateTree client, before, after;
    for (int round = 0; round < 4; ++round) {
        filler.fill(stateRootType(), after.root());
        std::string change;
        // Writes only the difference between the two states; the client must reach `after` from
        // that alone.
        writeChange(change, {.type = TYPE::Record, .record = &stateRootType()}, before.root(), after.root());
        ASSERT_TRUE(client.update(change));
        for (const Field& group : stateRootType().fields) {
            ASSERT_TRUE(sameValue(group, group.in(client.root()), group.in(after.root()))) << group.name;
        }
        // Moves the base on to what the client has now. Without it the next change would be worked
        // out from a state that the client has already left.
        copyRecord(stateRootType(), before.root(), after.root());
    }
}

TEST(Codec, AKeyedListIsEditedByKeyAndKeepsItsRows) {
    const struct {
        // True replaces what was there, as `set` does; false merges, as `update` does.
        bool whole;
        const char* list;
        const char* expected;
    } cases[] = {
        {false, R"([{"id": 3}, {"id": "2", "exp": 1}])", "1:10 2:20 3:1 "},
        {false, R"([{"id": 2, "level": 5}, {"id": 2, "level": 6}])", "1:10 2:5 2:6 "},
        {false, R"({"remove": [{"id": 1}], "merge": [{"id": 2, "level": 21}]})", "2:21 "},
        {false, R"({"append": [{"id": 1}]})", "1:10 2:20 1:1 "},
        {false, R"({"replace": [{"id": 4}, {"id": 2}]})", "4:1 2:1 "},
        {true, R"([{"id": 2, "exp": 1}])", "2:1 "},
        {false, R"({"remove": [{"id": 1}], "merge": [7]})", "1:10 2:20 "},
        {false, R"({"remove": [{"level": 10}]})", "1:10 2:20 "},
        {true, R"([{"id": 1}, null])", "1:10 2:20 "},
    };
    // The first cases edit by key: the text "2" finds row 2, and of two rows with the same new
    // content's key the second is added as a row of its own, "1:10 2:5 2:6 ". In the last three
    // one entry cannot be used, and then the whole edit is dropped, even its valid removal.
    const LogCapture log;
    StateTree state;
    for (const auto& [whole, list, expected] : cases) {
        SCOPED_TRACE(list);
        state.set(R"({"hero": {"heroList": [{"id": 1, "level": 10}, {"id": 2, "level": 20}]}})");
        const auto second = state.get(sc::hero.heroList).share(1);
        state.apply(fmt::format(R"({{"hero": {{"heroList": {}}}}})", list), whole);
        EXPECT_EQ(heroesOf(state), expected);
        // Wherever a row with id 2 remains it must be the same object, also after a replacement,
        // so that whoever holds the row sees its new values.
        EXPECT_EQ(state.get(sc::hero.heroList).find(2), second.get());
    }
}

TEST(Codec, RowsMergeByBothOfTwoKeys) {
    StateTree state;
    state.update(R"({"warOrder": {"tasks": [{"week": 1, "id": 1}, {"week": 2, "id": 1}]}})");
    state.update(R"({"warOrder": {"tasks": [{"week": 2, "id": 1}, {"week": 1, "id": 2}]}})");
    // Of the two new rows, week 2 with id 1 meets an old one and week 1 with id 2 is new, which
    // makes three. Going by the id alone would give two.
    EXPECT_EQ(state.get(sc::warOrder.tasks).size(), 3u);
}

TEST(Codec, AListWithoutAUsableKeyIsReplacedWhole) {
    int lists = 0;
    StateTree state;
    for (const Field& group : stateRootType().fields) {
        for (const Field& field : group.record->fields) {
            // Finds these lists by their record type in all the groups, so a list that is added
            // later is tested too.
            if (field.record != &SCT_Scblist::kType || field.type != TYPE::RecordList) continue;
            for (const char* rows : {R"([{"uid": 1}, {"uid": 2}, {"uid": 3}])", R"([{"uid": 3}, {"uid": 4}])"}) {
                state.update(fmt::format(R"({{"{}": {{"{}": {}}}}})", group.name, field.name, rows));
            }
            // Three rows came first and then two. Merging by uid would have left four, so two
            // means that the list was replaced.
            ASSERT_EQ(as<RecordListBase>(field.in(group.in(state.root()))).size(), 2u) << group.name;
            // Counts the lists that do declare a key; the check after the loop makes sure that
            // this case, a key which cannot be used, was met at all.
            lists += field.keys[0] != nullptr;
        }
    }
    EXPECT_GT(lists, 0);

    state.update(R"({"hero": {"heroList": [{"id": 1}]}})");
    state.update(R"({"hero": {"heroList": [{"level": 2}, {"level": 3}]}})");
    // Rows that come without their key replace the list, and both stay although their ids are 0.
    EXPECT_EQ(heroesOf(state), "0:2 0:3 ");
}

TEST(Codec, AFieldIsReadUnderItsSecondNameWhereItsOwnIsMissing) {
    // One row, kept by its key, through answers in turn.
    const struct {
        bool whole;
        // The user object inside the chat row. The field's own name wins over the second one in
        // either order, and when neither comes in a whole replacement the field falls back to 0
        // and counts as not received.
        const char* card;
        double chatframe;
        bool received;
    } cases[] = {
        {true, R"({"chatframe": 5})", 5, true},
        {true, R"({"chatFrame": 7})", 7, true},
        {true, R"({"chatframe": 3, "chatFrame": 8})", 3, true},
        {true, R"({"chatFrame": 8, "chatframe": 4})", 4, true},
        {false, R"({"uid": 2, "chatFrame": 9})", 9, true},
        {true, R"({"uid": 2})", 0, false},
    };
    const LogCapture log;
    StateTree state;
    for (const auto& [whole, card, chatframe, received] : cases) {
        SCOPED_TRACE(card);
        state.apply(fmt::format(R"({{"chat": {{"sev": [{{"id": 1, "user": {}}}]}}}})", card), whole);
        // Checked before the row is indexed, and it also shows that the row with id 1 was reused
        // and not added again.
        ASSERT_THAT(state.get(sc::chat.sev), SizeIs(1));
        const SCT_fUserInfo& sender = state.get(sc::chat.sev)[0].user;
        EXPECT_EQ(sender.chatframe, chatframe);
        EXPECT_EQ(wasReceived(sender, &SCT_fUserInfo::chatframe), received);
    }
    EXPECT_THAT(log.lines(), SizeIs(0));
}

TEST(Codec, AValueOfTheWrongKindKeepsTheOldOne) {
    const LogCapture log;
    StateTree state;
    state.set(R"({"user": {"user": {"name": "Ada", "cash": 5, "food": 6, "army": 7, "vip": 3}}})");
    wire::applyAnswer(R"({"ok": true, "set": {"novel": {}, "hero": 1, "user": {"ep": [], "user":
        {"novel": [1], "name": 9, "coin": " 12.5", "cash": "many", "food": null, "army": true}}}})",
                      state);

    const SCT_UserInfo& user = state.get(sc::user.user);
    // Only the coin changes, read from a text with a leading space. The vip is back at its default
    // because the set did not name it, whereas fields that came with an unreadable value keep
    // their old one.
    EXPECT_TRUE(sameContent(user, {.name = "Ada", .cash = 5, .coin = 12.5, .food = 6, .army = 7}));
    EXPECT_THAT(log.lines(), SizeIs(6));
    EXPECT_FALSE(state.has(sc::hero));
    EXPECT_FALSE(state.find(sc::user.ep));
    // A field that came counts as received even if its value was refused.
    EXPECT_TRUE(wasReceived(user, &SCT_UserInfo::cash));
    EXPECT_FALSE(wasReceived(user, &SCT_UserInfo::vip));
}

TEST(Codec, ANumberOutsideItsRangeKeepsTheOldOneAndIsLoggedOnce) {
    const LogCapture log;
    StateTree state;
    // The tree holds on to the ranges through the shared pointer and checks numbers against them
    // in everything read afterwards.
    auto ranges = std::make_shared<NumberRanges>();
    ranges->declare(SCT_UserInfo::kType, "coin", {0, 1000, "amount"});
    ranges->declare(SCT_FourEp::kType, "e1", {0, 1000, "amount"});
    state.holdToRanges(ranges);
    state.set(R"({"user": {"user": {"coin": 5}, "ep": {"e1": 6}}})");
    // A whole number, a fraction, a number spelt as a text, and one in a nested record read by an update and a set.
    for (const char* coin : {"1001", "-1", "2.5", R"("1e308")"}) {
        SCOPED_TRACE(coin);
        wire::applyAnswer(
            fmt::format(R"({{"ok": true, "update": {{"user": {{"user": {{"coin": {}, "food": 3}}}}}}}})", coin), state);
        wire::applyAnswer(R"({"ok": true, "set": {"user": {"ep": {"e1": 1e308, "e2": 2}}}})", state);
        // The refused coin stays at 5 while the food from the same answer is taken, so one bad
        // number does not cost the rest of the record.
        EXPECT_EQ(state.get(sc::user.user).coin, 5);
        EXPECT_EQ(state.get(sc::user.user).food, 3);
        // Even a set, which would clear a field that is left out, keeps the old 6 for one that
        // came out of range.
        EXPECT_EQ(state.get(sc::user.ep).e1, 6);
        EXPECT_EQ(state.get(sc::user.ep).e2, 2);
    }
    // Four rounds refuse eight numbers, but each field is logged only the first time.
    EXPECT_THAT(log.lines(),
                testing::ElementsAre(testing::HasSubstr(R"("SCT_UserInfo.coin" is no amount from 0 to 1000)"),
                                     testing::HasSubstr(R"("SCT_FourEp.e1" is no amount)")));
    state.update(R"({"user": {"user": {"coin": 1000}}})");
    EXPECT_EQ(state.get(sc::user.user).coin, 1000) << "the range holds its ends";
}

TEST(Codec, WritesOnlyWhatJsonCanHold) {
    SCT_UserInfo user{.name = "a\"\\\n\xff", .cash = std::numeric_limits<double>::infinity(), .coin = 9007199254740991};
    ASSERT_TRUE(fromJson(toJson(user), user));
    // Infinity has no form in JSON, so the cash comes back as its default. The stray byte 0xff is
    // no UTF-8 and turns into the replacement character, and the coin keeps all sixteen digits.
    EXPECT_TRUE(sameContent(user, {.name = "a\"\\\n\uFFFD", .coin = 9007199254740991}));
}

TEST(Codec, MembersComeByNameOrPosition) {
    const LogCapture log;
    SCT_SonInfo son;
    for (const auto& [state, expected] :
         {std::pair{R"("Student")", SCT_SomState::Student}, {"2", SCT_SomState::baby}, {"11", SCT_SomState::baby}}) {
        // The cases share one record, so the baby expected after "11" is the value that position 2
        // left there; a position without a member changes nothing.
        fromJson(fmt::format(R"({{"state": {}}})", state), son);
        EXPECT_EQ(son.state, expected);
    }
}

TEST(Codec, AnAnyFieldCarriesEveryKind) {
    const RecordList<SCT_ItemInfo> items{{.id = 4, .count = 2}};
    RecordList<SCT_ItemInfo> read;
    // A typed list goes into an `any` value and is read back as typed rows, so nothing may be lost
    // on the way.
    EXPECT_TRUE(fromJson(anyOf(items).json(), read));
    EXPECT_EQ(read.find(4)->count, 2);
    EXPECT_EQ(anyOf(items).view()[0]["id"].number(), 4);
    // Texts and numbers convert both ways, since a field of this kind may hold either for the same
    // meaning.
    EXPECT_EQ(AnyValue("12").number(), 12);
    EXPECT_EQ(AnyValue(12).text(), "12");
}

}  // namespace
}  // namespace kingdom
