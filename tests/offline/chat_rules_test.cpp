/*
 * Checks chat messages and shared gem envelopes by sending requests to the offline server and
 * comparing its answers, the client's state and the stored save. Envelopes are either posted by
 * request or patched straight into the stored chat log. Other players' claims come in as a test
 * moves the device clock and then asks again, so both steps are needed.
 */
#include <nlohmann/json.hpp>

#include "offline/context.h"
#include "offline/refusal.h"
#include "protocol/records/activity_requests_2.h"
#include "protocol/records/chat.h"
#include "protocol/records/friends.h"
#include "protocol/records/red_envelope.h"
#include "protocol/records/user.h"
#include "support/offline/server_test.h"

namespace kingdom::offline {
namespace {

using ChatRulesTest = ServerTest;

TEST_F(ChatRulesTest, RefusesWhatMayNotBeSaid) {
    start("new");
    EXPECT_EQ(ask(cs::chat::sev, {.msg = "  "}), "chat.kong");
    EXPECT_EQ(ask(cs::chat::sev, {.msg = "two\nlines"}), kNotAllowed);
    EXPECT_EQ(ask(cs::chat::sev, {.msg = std::string(151, 'a')}), kNotAllowed);
    EXPECT_EQ(ask(cs::chat::club, {.msg = "hi"}), "union.notMember");
    EXPECT_EQ(ask(cs::chat::kuafu, {.msg = "hi"}), "chat.no_laba");
    EXPECT_EQ(ask(cs::friends::fschat, {.fuid = 5, .msg = "hi"}), "friend.pChatNoUid");
    // The same numbers are accepted from the veteran in the next test, so it is the new player who
    // is refused, not the amounts.
    EXPECT_EQ(ask(cs::huodong2::hd1309send, {.id = 1, .num = 5, .total = 100, .type = 1}), kNotAllowed);
}

TEST_F(ChatRulesTest, AnEnvelopePaysOutExactlyWhatWasPutIn) {
    // A message with a field that no version has written, which a posted envelope leaves where it was.
    start("veteran", R"({"store": {"chat": {"sev": [{"id": 1, "uid": 1000101, "msg": "kept", "replaced": 0}]}}})");
    const SCT_UserInfo& player = state.get(sc::user.user);
    const double gems = player.cash;
    // One gem cannot give five shares. The balance was read before this, so the sum checked after
    // the claim also shows that the refusal cost nothing.
    EXPECT_EQ(ask(cs::huodong2::hd1309send, {.id = 1, .num = 5, .total = 1, .type = 1}), kNotAllowed);
    ASSERT_EQ(ask(cs::huodong2::hd1309send, {.id = 1, .num = 5, .total = 100, .type = 1}), kDone);

    const SCT_hd1309getRewardsParams posting{.uid = player.uid, .key = 1, .type = 1};
    // The key is text here but a number in the posting, and the text finds no envelope.
    EXPECT_EQ(ask(cs::huodong2::hd1309Info, {.uid = player.uid, .key = "1", .type = 1}), "redEnvelope.gone");
    ASSERT_EQ(ask(cs::huodong2::hd1309getRewards, posting), kDone);
    const SCT_redEnvelopeList& info = state.get(sc::redEnvelope.info);
    EXPECT_EQ(player.cash, gems - 100 + info.content[0].total);
    EXPECT_EQ(ask(cs::huodong2::hd1309resetMsg, posting), kDone);
    // Posting the envelope again does not open it to a player who has already claimed.
    EXPECT_EQ(ask(cs::huodong2::hd1309getRewards, posting), kAlreadyClaimed);
    EXPECT_EQ(state.get(sc::chat.sev)[0].msg, "kept");

    // Ten steps of a minute are enough for the four shares left. The info reference leads into the
    // state, so it shows the claims as they come.
    for (int speech = 0; speech < 10; ++speech) {
        clocks.device += 60;
        ask(cs::huodong2::hd1309Info, posting);
    }
    double paid = 0;
    for (const SCT_redEnvelopeContent& claim : info.content) paid += claim.total;
    EXPECT_EQ(info.content.size(), 5u);
    EXPECT_EQ(paid, 100);
    EXPECT_EQ(info.status, 1);
    EXPECT_EQ(ask(cs::huodong2::hd1309resetMsg, posting), "redEnvelope.gone");
}

TEST_F(ChatRulesTest, AnEnvelopeOverdrawnByHandGrantsNothing) {
    start("veteran");
    const SCT_UserInfo& player = state.get(sc::user.user);
    // Each claim is a count that an `int` holds; together they are beyond one, and beyond what was put in.
    const Value claims =
        Value::parse(R"([{"id": 1000101, "total": 2147483647}, {"id": 1000102, "total": 2147483647}])");
    // Two of five shares are taken, but the claims add up to 4294967294 against a total of 100.
    // Counting shares alone would find three left, so the sum has to decide.
    const Value card{{"key", 1}, {"status", 2}, {"total", 100}, {"num", 5}, {"content", claims}};
    const Value entry{{"id", 1}, {"uid", player.uid}, {"type", 1309}, {"card", card}};
    ASSERT_EQ(server->patch(Value{{"store", {{"chat", {{"sev", {entry}}}}}}}.dump()), "");

    const double gems = player.cash;
    EXPECT_EQ(ask(cs::huodong2::hd1309getRewards, {.uid = player.uid, .key = 1, .type = 1}), "redEnvelope.gone");
    EXPECT_EQ(ask(cs::huodong2::hd1309Info, {.uid = player.uid, .key = 1, .type = 1}), kDone);
    EXPECT_EQ(state.get(sc::redEnvelope.info).status, 1) << "used up";
    clocks.device += 3600;
    EXPECT_EQ(ask(cs::user::adok), kDone) << "the speakers pass it by";
    EXPECT_EQ(player.cash, gems);
    // Looks at the stored save itself, where a claim added by the speakers would make three.
    server->act([](Context& context) { EXPECT_EQ(context.stored("chat")["sev"][0]["card"]["content"].size(), 2u); });
}

TEST_F(ChatRulesTest, AnEnvelopePostedAgainToAFullLogLeavesItsOldPlace) {
    constexpr std::size_t kFull = 300;
    constexpr std::size_t kPlace = 5;
    start("veteran");
    const double player = state.get(sc::user.user).uid;
    Value log = Value::array();
    for (std::size_t id = 1; id <= kFull; ++id) log.push_back({{"id", id}, {"uid", 1000101}, {"msg", "line"}});
    log[kPlace] = {{"id", kPlace + 1},
                   {"uid", player},
                   {"type", 1309},
                   {"card", {{"key", 1}, {"total", 100}, {"num", 5}, {"content", Value::array()}}}};
    server->patch(Value{{"store", {{"chat", {{"sev", log}}}}}}.dump());

    ASSERT_EQ(ask(cs::huodong2::hd1309resetMsg, {.uid = player, .key = 1, .type = 1}), kDone);
    server->act([](Context& context) {
        const std::vector<ValueView> kept = context.stored("chat")["sev"].items();
        // The new copy makes 301 lines, dropping the oldest leaves 300, and taking out the old
        // envelope leaves 299. Removing the old envelope first would have kept the oldest line.
        ASSERT_EQ(kept.size(), kFull - 1) << "the oldest line made room, and the envelope left its place";
        EXPECT_EQ(kept.front()["id"].number(), 2);
        // The ids now run 2, 3, 4, 5, 7, so index 4 holds the plain line that followed the
        // envelope, and a plain line has no type.
        EXPECT_EQ(kept[kPlace - 1]["type"].number(), std::nullopt);
        EXPECT_EQ(kept.back()["type"].number(), 1309);
    });
}

TEST_F(ChatRulesTest, AMessageWhoseAnswerWasLostComesWithTheNext) {
    start("veteran");
    // The server still takes the message and only its answer is lost. The next request goes out on
    // a restored line and has to bring the message along.
    transport->setConditions(LineConditions::losingAnswers());
    ask(cs::chat::sev, {.msg = "unheard"});
    transport->setConditions({});
    ask(cs::user::adok);
    EXPECT_EQ(state.get(sc::chat.sev).back().msg, "unheard");
}

}  // namespace
}  // namespace kingdom::offline
