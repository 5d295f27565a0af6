/*
 * Drives a Network against a server that the fixture plays itself, with no real connection. A test
 * queues answer texts, sends requests and calls poll, during which answers are merged into the
 * state tree and callbacks run. Outcomes are collected in one list of event strings, so a single
 * comparison checks both what happened and in which order. Other checks read the recorded request
 * texts, the state tree, the failure snapshot or the log.
 */
#include "protocol/network.h"

#include <deque>

#include <gmock/gmock.h>

#include "protocol/in_process_transport.h"
#include "protocol/records/club.h"
#include "protocol/records/exile.h"
#include "protocol/records/hero.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class NetworkTest : public testing::Test, Endpoint {
protected:
    // The handler belongs to the network as a whole, so a failure leaves its "toast" event beside
    // the "failed" event of the request's own callback, and a test can check the order of the two.
    NetworkTest() {
        network.setFailureHandler([this](const RequestFailure& failure) {
            events.push_back("toast " + failure.message);
            snapshot = failure.snapshot;
        });
    }

    // The callbacks copy `label`, because they run in a later poll, when the referenced argument
    // may be gone.
    void send(const std::string& label) {
        network.send(
            cs::user::adok, {.label = label}, [=, this] { events.push_back(label + " done"); },
            [=, this](const RequestFailure&) { events.push_back(label + " failed"); });
    }

    // Answers are used up from the front, one for each request. With none queued the request
    // plainly succeeds, so a test queues answers only where their content matters.
    std::string answer(std::string_view request) override {
        requests.emplace_back(request);
        if (answers.empty()) return R"({"ok": true})";
        std::string next = answers.front();
        answers.pop_front();
        return next;
    }

    std::optional<std::string> file(std::string_view) override { return std::nullopt; }

    LogCapture log;
    StateTree state;
    InProcessTransport transport{*this};
    Network network{state, transport};
    std::deque<std::string> answers;
    std::vector<std::string> requests;
    std::vector<std::string> events;
    std::string snapshot;
};

TEST_F(NetworkTest, EncodesEveryKindOfTemplateAndCarriesTheSession) {
    // The session arrives with the first answer. All five requests are queued before the poll, yet
    // the later ones carry uid 7 and token "t", so a request is encoded only once the answers
    // before it are merged.
    answers = {R"({"ok": true, "set": {"loginMod": {"loginAccount": {"uid": 7, "token": "t"}}}})"};
    network.send(cs::hero::upgrade, {.id = 3});
    network.send(cs::hero::heroExileOneTapStart, {.hidIds = {{.hid = 1}, {.hid = 2}}});
    network.send(cs::fapei::info, {});
    network.send(cs::club::clubInfo, {.cid = 5});
    network.send(cs::user::saveNewGuideUiLog, {});
    network.poll(0);

    // The first request is compared whole, to show that it has no session fields. Empty parameters
    // keep the kind of their template: "" for one request, [] for another.
    EXPECT_THAT(requests, ElementsAre(R"({"group":"hero","name":"upgrade","params":{"id":3}})",
                                      HasSubstr(R"("params":{"hidIds":[{"hid":1},{"hid":2}]},"uid":7,"token":"t"})"),
                                      HasSubstr(R"("params":"",)"), HasSubstr(R"("params":{"cid":5},)"),
                                      HasSubstr(R"("params":[],)")));
    for (const std::string& request : requests) EXPECT_TRUE(wire::readRequest(request)) << request;
}

TEST_F(NetworkTest, ALateAnswerHoldsBackLaterRequests) {
    transport.setConditions(LineConditions::late(1));
    send("first");
    send("second");
    network.poll(0.6);
    // The first request is already under way and stays late; the lifted delay benefits only the
    // second.
    transport.setConditions({});
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_THAT(events, ElementsAre());
    // The two polls add up to 1.2, past the delay of 1. The second request then goes out and is
    // answered within the same poll.
    network.poll(0.6);
    EXPECT_THAT(events, ElementsAre("first done", "second done"));
}

TEST_F(NetworkTest, ACallbacksRequestWaitsAFrameAndAResetDropsTheRest) {
    // The request sent from inside the callback must not be finished by the poll that runs the
    // callback, or a chain of such requests could keep one poll busy without end.
    network.send(cs::user::adok, {}, [&] { send("next"); });
    network.poll(0);
    EXPECT_THAT(events, ElementsAre());

    answers = {R"({"ok": true, "set": {"hero": {}}})"};
    network.send(cs::user::adok, {}, [&] { network.reset(); });
    send("dropped");
    network.poll(0);
    EXPECT_THAT(events, ElementsAre("next done"));
    EXPECT_EQ(network.pending(), 0u);
    // The hero group came with an answer before the reset, so its absence shows that the reset
    // empties the state tree as well as the queue.
    EXPECT_FALSE(state.has(sc::hero));
}

TEST_F(NetworkTest, SubscribersHearOnceOfTheWholeAnswerBeforeTheCallback) {
    Lifetime owner;
    auto shortLived = std::make_unique<Lifetime>();
    // This subscriber runs first and tries three things: it reads a part of the state that the
    // same answer changes, ends the lifetime of the next subscriber, and subscribes anew in the
    // middle of the round. The second must then stay silent, and the new one must not hear of this
    // answer.
    state.subscribe(sc::hero.heroList, owner, [&] {
        events.push_back("heroes of " + state.get(sc::user.user).name);
        shortLived.reset();
        state.subscribe(sc::hero, owner, [&] { events.push_back("subscribed too late"); });
    });
    state.subscribe(sc::hero, *shortLived, [&] { events.push_back("gone"); });
    state.subscribe(sc::hero.skin, owner, [&] { events.push_back("not sent"); });
    state.subscribe(sc::user, owner, [&] { events.push_back("user"); });

    // The hero list is touched by both "set" and "update" but is told of once, after both are
    // merged; otherwise the name "Ada" could not be read yet.
    answers = {R"({"ok": true, "set": {"hero": {"heroList": []}},
                   "update": {"hero": {"heroList": [{"id": 1}]}, "user": {"user": {"name": "Ada"}}}})"};
    send("request");
    network.poll(0);
    EXPECT_THAT(events, ElementsAre("heroes of Ada", "user", "request done"));
}

TEST_F(NetworkTest, ABadAnswerChangesNothingAndFails) {
    // The outermost brace is left open on purpose: alone this is a cut-off answer, and the cases
    // below close it after adding a part of the wrong type or one nested 100 deep.
    const std::string start = R"({"ok": true, "set": {"user": {"user": {"cash": 5}}})";
    const std::string broken(wire::kBrokenAnswerText);
    const std::pair<std::string, std::string> cases[] = {
        {"", broken},
        {"<html>", broken},
        {start, broken},
        {start + R"(, "update": []})", broken},
        {start + R"(, "x": )" + std::string(100, '[') + std::string(100, ']') + "}", broken},
        {R"({"set": {"user": {}}})", broken},
        {R"({"ok": false, "error": {"msg": "no.way"}, "set": {"user": {}}})", "no.way"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        events.clear();
        answers = {text};
        send("request");
        network.poll(0);
        EXPECT_THAT(events, ElementsAre("toast " + message, "request failed"));
        // Several cases hold a well-formed "set" for the user group, so nothing may be merged
        // before the whole answer has been accepted.
        EXPECT_FALSE(state.has(sc::user));
    }
}

TEST_F(NetworkTest, TheSnapshotHoldsNoSecrets) {
    state.set(R"({"loginMod": {"loginAccount": {"token": "SECRET0"}}})");
    // The text ends inside a string, which makes the request fail and yields a snapshot, so
    // masking has to work on text that does not parse. "echo" has a harmless key and can be
    // recognised only by its value, the session token set above; the others include an escaped
    // quote, a bare number, a URL parameter and JSON within a string.
    answers = {
        R"({"echo": "SECRET0", "name": "Ada", "pfToken" : "a\"SECRET1", "password":12345, "url": "?pwd=SECRET2&a=b",
                   "inner": "{\"openkey\":\"SECRET3\"}", "useraccount": "SECRET5", "token": "SECRET4)"};
    send("request");
    network.poll(0);
    EXPECT_THAT(snapshot, HasSubstr("user.adok"));
    // An ordinary value has to survive, so blanking the whole answer would not pass.
    EXPECT_THAT(snapshot, HasSubstr("Ada"));
    EXPECT_THAT(snapshot, Not(testing::ContainsRegex("SECRET|12345")));
    EXPECT_THAT(log.lines(), testing::Each(Not(HasSubstr("SECRET"))));
}

}  // namespace
}  // namespace kingdom
