/*
 * Plays a client against an offline server and checks that both keep the same progress. A test
 * starts or opens a server from a scenario, sends a request and compares the reply's text key, the
 * client's `state`, the server's own state, the log and the save file. The requests either belong
 * to real features or run a rule that the test hands over for that one call. Tests that look at
 * saves point `dataDir` at a temporary folder before they start, and start again to see what was
 * kept. The last third feeds in scenarios and saves with values that must be refused, and looks
 * for the place of the value in the message.
 */
#include "support/offline/server_test.h"

#include <filesystem>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/temp_dir.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/codec.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/hero.h"
#include "protocol/records/item.h"
#include "protocol/records/login.h"
#include "protocol/records/payment.h"
#include "protocol/records/popups.h"
#include "protocol/records/rank_race.h"
#include "protocol/records/system.h"
#include "protocol/records/user.h"
#include "protocol/records/wife.h"
#include "protocol/wire.h"
#include "support/base/log_capture.h"

namespace kingdom::offline {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Adds to `ServerTest` one request whose rule a test may swap from call to call, so that spending,
// granting and saving can be tried without a real feature's conditions in the way.
class BuiltInServer : public ServerTest {
protected:
    /// Has `rule` handle one request, under a name that no feature uses. It may keep a flag `claimed` in the store
    /// "test".
    std::string askFor(Rulebook::Hook rule) {
        // The rule is stored before the request goes out, because the registered handler reads
        // `rule_` only when it runs.
        rule_ = std::move(rule);
        // Registers once per rulebook. A second call on the same server only swaps `rule_`, while
        // a server that was started since, whose rulebook lacks the request, gets the handler and
        // the store declared.
        if (!server->rules().find(cs::user::qzam)) {
            server->rules().on(cs::user::qzam, [this](Context& context) { rule_(context); });
            // Without a declared shape the store could not be saved, and a request that writes to
            // it would end in "server.notSaved".
            server->rules().declareStore("test", shape::fields({{"claimed", shape::flag()}}));
        }
        return ask(cs::user::qzam);
    }

    std::string askToSpend(double cash) {
        // `cash` is captured by value because the rule stays in `rule_` after this call has
        // returned.
        return askFor([=](Context& context) { spend(context, {.id = ItemId::cash, .count = cash}); });
    }

    // What the client believes, as opposed to `serverCash()`. The two differ after an answer was
    // lost, so a test must choose the side it means.
    double cash() { return state.get(sc::user.user).cash; }
    double serverCash() { return server->state().get(sc::user.user).cash; }

    // A known start: 100 cash, two of item 51 and five of item 77. The list comes under "replace",
    // so the scenario's own items are gone and a test can compare the whole bag.
    static constexpr std::string_view kPurse = R"({"state": {"user": {"user": {"cash": 100}},
        "item": {"itemList": {"replace": [{"id": 51, "count": 2}, {"id": 77, "count": 5}]}}}})";

    // Saves go here only in tests that set `dataDir` to it; others use it for scenario files or a
    // package of their own.
    TempDir folder;

private:
    Rulebook::Hook rule_;
};

TEST_F(BuiltInServer, EveryPackagedScenarioLogsInWithoutComplaint) {
    // Walks the folder instead of a list of names, so a scenario that is added later is covered as
    // well.
    for (const auto& entry : std::filesystem::directory_iterator(packagedDataDir() + "/scenarios")) {
        SCOPED_TRACE(entry.path());
        // The switches mix flags, a number and a nested list, so that a conversion which flattens
        // or drops a kind shows up below.
        start(entry.path().filename(), R"({"switches": {"on": true, "off": false, "zero": 0, "areas": [1, [5, 9]]}})");
        EXPECT_NE(state.get(sc::user.user).name, "");
        EXPECT_FALSE(state.get(sc::hero.heroList).empty());
        EXPECT_TRUE(state.has(sc::item.itemList));
        EXPECT_FALSE(state.has(sc::user.fuser));
        EXPECT_EQ(state.get(sc::system.sys).time, clocks.device);

        // The client receives the switches as one value that it has to parse again. "off" must
        // still be there as false, not missing, and the inner list must keep its nesting.
        const ParsedValue switches = parseValue(state.get(sc::derail.list).switch_);
        EXPECT_EQ(switches.view()["off"].flag(), false);
        EXPECT_EQ(switches.view()["areas"].json(), "[1,[5,9]]");
        // The log gathers over the whole loop, so a complaint from one scenario also fails those
        // after it; the first trace that fails names the culprit.
        EXPECT_THAT(log.lines(), IsEmpty());
    }
}

TEST_F(BuiltInServer, ServesOnlyTheCurrentSession) {
    // Opened but not logged in: an ordinary request has no session yet, and a login without its
    // parameters is turned away for another reason, hence the two different keys.
    open();
    EXPECT_EQ(ask(cs::item::itemlist), "server.noSession");
    EXPECT_EQ(ask(cs::login::loginAccount), kNotAllowed);

    logIn();
    // A copy, since the second login overwrites the record in the state and the old one is needed
    // again at the end.
    const SCT_SC_LoginAccount first = state.get(sc::loginMod.loginAccount);
    logIn();
    // A reference, so that the edits below change what the client's next request says about its
    // session.
    SCT_SC_LoginAccount& account = state.get(sc::loginMod.loginAccount);
    EXPECT_EQ(ask(cs::item::itemlist), kDone);
    // Only the uid is off by one here, which shows that the rest of a valid session does not help
    // another player.
    ++account.uid;
    EXPECT_EQ(ask(cs::item::itemlist), "server.noSession");
    // Puts back the account of the first login. It was good once, but the second login has ended
    // that session.
    account = first;
    EXPECT_EQ(ask(cs::item::itemlist), "server.noSession");
}

TEST_F(BuiltInServer, RefusesWhatItHasNoRuleForOrCannotRead) {
    start();
    // The request is known to the protocol but has no rule, which is told apart from one that
    // cannot be read.
    EXPECT_EQ(ask(cs::user::modifyPwd), kNotAvailable);
    for (const char* request :
         {"", "[", R"({"group": "login", "name": "nothing", "params": {}})",
          R"({"group": "login", "name": "loginAccount", "params": {"openid": "a", "parm1": 7}})"}) {
        // Calls `answer` directly, because the typed `ask` could not form such texts: nothing at
        // all, broken JSON, an unknown name, and parameters that do not fit their record. The
        // server must still reply with a well-formed refusal.
        EXPECT_THAT(server->answer(request), HasSubstr(R"("ok":false)")) << request;
    }
}

TEST_F(BuiltInServer, CostsAndRewardsReachTheClient) {
    start("new", kPurse);
    double gemsSpent = 0;
    // Counts only what was spent of id 1, so the 30 cash count and the two pieces of item 51 add
    // nothing.
    server->rules().onDeed(kItemSpent,
                           [&](Context&, const Deed& deed) { gemsSpent += deed.id == 1 ? deed.amount : 0; });
    // Holds the client's row of item 77, the second in the purse. That its count reads 9
    // afterwards shows that the answer changed the row in place instead of putting a new one
    // there.
    const auto kept = state.get(sc::item.itemList).share(1);

    // Item 77 goes from 5 to 9, as a grant without a count gives one: 5 + 1 + 3. Item 51 falls
    // from 2 to 0 and its row disappears from the list. Hero 52 is granted twice but joins only
    // once.
    EXPECT_EQ(askFor([](Context& context) {
                  spendAll(context, {{.id = ItemId::cash, .count = 30}, {.id = 51, .count = 2}});
                  grantAll(context, {{.id = 77}, {.id = 77, .count = 3}, {ThingKind::hero, 52}, {ThingKind::hero, 52}});
                  // A quiet grant still counts at once: `owned` sees the 4 within the same
                  // request.
                  grantQuietly(context, {ThingKind::counter, 110, 4});
                  EXPECT_EQ(owned(context, 110, ThingKind::counter), 4);
              }),
              kDone);
    EXPECT_EQ(cash(), 70);
    EXPECT_EQ(gemsSpent, 30);
    EXPECT_EQ(toJson(state.get(sc::item.itemList)), R"([{"kind":1,"id":77,"count":9}])");
    EXPECT_EQ(kept->count, 9);
    EXPECT_EQ(state.get(sc::msgwin.items).size(), 2u);
    EXPECT_TRUE(state.get(sc::msgwin.newnpc).find(52));
    const auto& heroes = state.get(sc::hero.heroList);
    EXPECT_EQ(std::count_if(heroes.begin(), heroes.end(), [](const auto& hero) { return hero.id == 52; }), 1);
    // The reward window belongs to the reply alone. If the server kept it, old rewards would lie
    // in its state and in the save.
    EXPECT_FALSE(server->state().has(sc::msgwin));
}

TEST_F(BuiltInServer, ARefusedRequestChangesNothing) {
    start("new", kPurse);
    // Taken as text, so that later changes to the server's records cannot alter the value compared
    // against.
    const auto bag = toJson(server->state().get(sc::item));
    // Each cost of 60 would fit into 100, but together they make 120, so they have to be checked
    // as a sum. The flag and the grant come first on purpose: both have already been made when the
    // refusal falls and must be taken back.
    EXPECT_EQ(askFor([](Context& context) {
                  context.store("test")["claimed"] = true;
                  grant(context, {.id = 54});
                  spendAll(context, {{.id = ItemId::cash, .count = 60}, {.id = ItemId::cash, .count = 60}});
              }),
              kNotEnough);
    // A negative cost would add cash if it were simply subtracted.
    EXPECT_EQ(askToSpend(-5), kNotAllowed);
    // `at` demands that the key exists. Had the flag from the first refused request been kept,
    // this one would succeed, so the refusal shows that the store was rolled back too.
    EXPECT_EQ(askFor([](Context& context) { context.store("test").at("claimed") = false; }), kNotAllowed);

    EXPECT_EQ(serverCash(), 100);
    EXPECT_EQ(toJson(server->state().get(sc::item)), bag);
    // The refused grant of item 54 must not show the client a reward either.
    EXPECT_FALSE(state.has(sc::msgwin));
}

TEST_F(BuiltInServer, AStoreThatWouldNotLoadAgainIsNeverKept) {
    // Has to be set before the start, which opens or creates the save there.
    dataDir = folder.path();
    start("new", kPurse);
    // The save exists right after the login; its bytes are the reference for all the refused
    // requests below.
    const std::string saved = readFile(folder.path("server/new.json")).value();
    // Values that their shape refuses, a field that it does not name, at the top or deeper, a store without one to
    // check it by, and a number of the state beyond its range.
    for (const Rulebook::Hook write : {+[](Context& context) { context.store("clock")["day"] = "today"; },
                                       +[](Context& context) { context.edit(sc::user.user).bmap = 2147483647; },
                                       +[](Context& context) { context.store("test")["claimed"] = 1; },
                                       +[](Context& context) { context.store("test")["unnamed"] = true; },
                                       +[](Context& context) { context.store("chat")["reply"]["unnamed"] = true; },
                                       +[](Context& context) { context.store("unshaped")["claimed"] = true; }}) {
        // Spends before the bad write, so every round would cost 10 if the refusal took back the
        // store alone. After six rounds the cash must still be 100.
        EXPECT_EQ(askFor([&write](Context& context) {
                      spend(context, {.id = ItemId::cash, .count = 10});
                      write(context);
                  }),
                  "server.notSaved");
    }
    EXPECT_EQ(serverCash(), 100);
    // Compared inside `EXPECT_TRUE`, so a failure does not print two whole saves.
    EXPECT_TRUE(readFile(folder.path("server/new.json")) == saved) << "the save is as it was";
    // The messages carry the full path to the value, down to nested fields such as
    // "chat.reply.unnamed", because the reply itself says only that saving failed.
    EXPECT_THAT(log.lines(), testing::Contains(HasSubstr(R"("clock.day" is no number)")));
    EXPECT_THAT(log.lines(), testing::Contains(HasSubstr(R"("test.unnamed" has no shape)")));
    EXPECT_THAT(log.lines(), testing::Contains(HasSubstr(R"("chat.reply.unnamed" has no shape)")));
    EXPECT_THAT(log.lines(), testing::Contains(HasSubstr(R"(the store "unshaped" has no shape)")));
    EXPECT_THAT(log.lines(), testing::Contains(HasSubstr(R"("user.user.bmap" is no count)")));
}

TEST_F(BuiltInServer, AFieldThatTheClientLacksComesWholeAndRepliesAreNotKept) {
    start("new", R"({"state": {"item": {"sellLog": [{"id": 1}]}}})");
    // The login leaves this field out although the server holds a row of it, so the client has
    // nothing to which a mere change could be applied.
    EXPECT_FALSE(state.has(sc::item.sellLog));
    const auto addLine = [](Context& context) { context.edit(sc::item.sellLog).add({.id = 2}); };
    // The first answer must bring the whole list, rows 1 and 2, since the client lacks it; the
    // second needs to add only one row. Sending just the change both times would leave the client
    // with two rows instead of three.
    askFor(addLine);
    askFor(addLine);
    EXPECT_EQ(state.get(sc::item.sellLog).size(), 3u);

    // `replyMore` writes to the reply and not to the state: the client now shows four rows while
    // the server still has three.
    askFor([](Context& context) { context.replyMore(sc::item.sellLog).add({.id = 9}); });
    EXPECT_EQ(state.get(sc::item.sellLog).size(), 4u);
    // After this the server has the ids 1, 2, 2, 2. Appending to the client's 1, 2, 2, 9 would
    // leave it with five rows, so the field has to be brought back in line with the server's.
    askFor(addLine);
    EXPECT_EQ(toJson(state.get(sc::item.sellLog)), toJson(server->state().get(sc::item.sellLog)));
}

TEST_F(BuiltInServer, ALostAnswerIsMadeUpForAndNotRepeated) {
    start("new", kPurse);
    // The request is carried out and only its answer is lost: the server goes down to 90 and
    // grants item 54, while the client sees a timeout.
    transport->setConditions(LineConditions::losingAnswers());
    EXPECT_EQ(askToSpend(10), wire::kTimedOutText);
    EXPECT_EQ(askFor([](Context& context) { grant(context, {.id = 54}); }), wire::kTimedOutText);
    // Here the server must not act at all. The client gets the same text as for a lost answer, so
    // only the final cash tells the two cases apart.
    transport->setConditions(LineConditions::silent());
    EXPECT_EQ(askToSpend(10), wire::kTimedOutText);
    transport->setConditions(LineConditions::refusing());
    EXPECT_EQ(askToSpend(10), wire::kBusyText);
    // Nothing has reached the client so far, whatever the server did.
    EXPECT_EQ(cash(), 100);

    transport->setConditions({});
    // Even with a refusal as the first answer that gets through, the changes from the lost ones
    // must not be forgotten.
    EXPECT_EQ(askToSpend(1000), kNotEnough);
    EXPECT_EQ(ask(cs::user::adok), kDone);
    // 90 means that the one spend which reached the server counts once. It would be 80 if the
    // silent line had carried its request or the lost one had been repeated.
    EXPECT_EQ(cash(), 90);
    EXPECT_TRUE(state.get(sc::item.itemList).find(54));
}

TEST_F(BuiltInServer, ANewDayComesOnceAtLocalMidnight) {
    // Two hours off UTC, so a day that turned at UTC midnight would miss the time checked below.
    clocks.offset = 2 * 3600;
    start();
    // One cash for each new day makes the number of days that came readable from the purse.
    server->rules().at(Moment::NewDay, [](Context& context) { grantQuietly(context, {.id = ItemId::cash}); });
    const double before = cash();
    const double midnight = state.get(sc::system.sys).nextTime;
    EXPECT_EQ(clocks.localDate(midnight, "%d %H:%M"), "08 00:00");

    // The clock runs to one second before midnight, to midnight, back by a minute, on again, and
    // then three days ahead. The day comes at midnight, does not come again when the clock
    // returns, and comes once, not three times, after the long gap: 0, 1, 1, 1, 2.
    std::vector<double> days;
    for (const double time : {midnight - 1, midnight, midnight - 60, midnight + 60, midnight + 3 * kSecondsPerDay}) {
        clocks.device = time;
        // The refusal rolls back all that its request did, the new day included, so the next
        // request has to bring the day again. If the day were marked as done regardless, the
        // player would lose it.
        EXPECT_EQ(askToSpend(1e9), kNotEnough);  // takes the day's change back with it
        ask(cs::user::adok);
        days.push_back(cash() - before);
    }
    EXPECT_THAT(days, ElementsAre(0, 1, 1, 1, 2));
}

TEST_F(BuiltInServer, SavesBeforeItAnswersAndKeepsScenariosApart) {
    dataDir = folder.path();
    start("new", kPurse);
    askFor([](Context& context) { context.store("test")["claimed"] = true; });
    // Spends the whole purse, so a later 0 can come only from the save and not from a purse set up
    // afresh.
    askToSpend(100);

    // The other scenario must neither read nor overwrite the save of "new".
    start("veteran");
    EXPECT_GT(cash(), 100);
    // Started without the purse this time, so what follows rests on the save alone.
    start("new");
    EXPECT_EQ(cash(), 0);
    // `require` refuses the request when the flag is not set, so `kDone` shows that the store was
    // saved along with the state.
    EXPECT_EQ(askFor([](Context& context) { require(context.stored("test")["claimed"].isSet()); }), kDone);
    EXPECT_FALSE(server->takeProblem());
}

TEST_F(BuiltInServer, WhatCannotBeSavedIsRefused) {
    dataDir = folder.path();
    start("new", kPurse);
    // Saving goes through this name. A folder that is not empty stands there, so the file cannot
    // be written and the save fails on the disk, not on a value.
    std::filesystem::create_directories(folder.path("server/new.json.new/in the way"));
    EXPECT_EQ(askToSpend(10), "server.notSaved");
    // The spend was made before the save failed; an unsaved change must not live on in memory, or
    // the next good save would write it after all.
    EXPECT_EQ(serverCash(), 100);

    std::filesystem::remove_all(folder.path("server/new.json.new"));
    // With the way clear, this request saves, and what it writes must hold the full 100 and no
    // trace of the failed spend.
    askFor([](Context& context) { grant(context, {.id = 54}); });
    start();
    EXPECT_EQ(cash(), 100);
}

TEST_F(BuiltInServer, ADamagedSaveIsSetAside) {
    dataDir = folder.path();
    int count = 0;
    // Values of the wrong kind would be read as defaults, and the next save would write those over the progress.
    for (const char* damaged :
         {R"({"version": 1, "state": {"user": {"us)", R"({"version": 1, "state": {}, "store": {}})",
          R"({"version": 1, "state": {"user": {"user": {"coin": "plenty"}}}, "store": {}})",
          R"({"version": 1, "state": {"user": {"user": {}}, "hero": {"heroList": [1, 2]}},
                                    "store": {}})",
          R"({"version": 1, "state": {"user": {"user": {}}, "hero": {"heroList": [{"id": 1,
                                    "level": [3]}]}}, "store": {}})",
          R"({"version": 1, "state": {"user": {"user": {}}}, "store": {"hero": 5}})",
          // The server's own records of progress, of a player who is whole.
          R"({"version": 1, "state": {"user": {"user": {"uid": 1000001}}},
                                    "store": {"gameBox": {"failures": {"12": {"2": [3]}}}}})",
          R"({"version": 1, "state": {"user": {"user": {"uid": 1000001}}},
                                    "store": {"chat": {"people": [{"uid": 1000101, "level": "high"}]}}})",
          R"({"version": 1, "state": {"user": {"user": {"uid": 1000001}}},
                                    "store": {"mergeEvent": {"chests": {"1109": {"id": "two"}}}}})",
          // A round that, once open, would leave a state that could never be saved.
          R"({"version": 1, "state": {"user": {"user": {"uid": 1000001}}},
                                    "store": {"activities": {"upcoming": {"4242": {"id": 4242, "sTime": 1,
                                                                                   "eTime": 1e308}}}}})"}) {
        // The cases go from a text cut off in the middle, over a state without a player, to single
        // values of the wrong kind ever deeper in the state and the stores.
        SCOPED_TRACE(damaged);
        // Written before the start, in place of the save that the round before has left.
        folder.write("server/new.json", damaged);
        start();
        const auto problem = server->takeProblem();
        // Ends the test here if there is no problem to look into, as the lines below dereference
        // it.
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->textKey, "server.saveDamaged");
        // A problem is handed out once; asking again finds none, so the player is told a single
        // time.
        EXPECT_FALSE(server->takeProblem());
        // The number grows with each damaged save in the folder: ".damaged-1", then ".damaged-2".
        // Earlier ones are not overwritten, and the bytes stay as they were found.
        const std::string setAside = folder.path("server/new.json.damaged-" + std::to_string(++count));
        EXPECT_EQ(problem->path, setAside);
        EXPECT_EQ(readFile(setAside), damaged);
        EXPECT_NE(state.get(sc::user.user).name, "") << "the scenario serves";
    }
}

TEST_F(BuiltInServer, AHandEditedSaveIsSetAsideOrPlaysOnAndSaves) {
    dataDir = folder.path();
    const std::string save = folder.path("server/veteran.json");
    // `place` is a JSON pointer into the save and `value` what is written there. `sound` marks the
    // edits that must not be set aside. The others may go either way: set aside with the text
    // intact, or played on and saved like a sound one.
    const struct {
        const char* place;
        double value;
        bool sound;
    } edits[] = {
        // Numbers within their own ranges, from which the login or a recharge works out one beyond its own: a hero's
        // attributes from its level and its horse, their sum over the heroes, and the gems that the player has bought.
        {"/state/hero/heroList/0/level", 2147483647, false},
        {"/state/warHorse/user/list/0/sl/e1", 1e-9, false},
        {"/state/order/rshop/0/diamond", 1e308, false},
        // The same of ordinary size, which must play on.
        {"/state/hero/heroList/0/level", 150, true},
        {"/state/warHorse/user/list/0/sl/e1", 12, true},
        {"/state/order/rshop/0/diamond", 6480, true},
    };
    int setAside = 0;
    for (const auto& [place, value, sound] : edits) {
        SCOPED_TRACE(fmt::format("{} set to {}", place, value));
        // Drops the save of the round before, so the next start writes a clean one from the
        // scenario and just one edit is under test.
        std::filesystem::remove(save);
        start("veteran");
        Value edited = Value::parse(readFile(save).value());
        edited.at(Value::json_pointer(place)) = value;
        folder.write("server/veteran.json", edited.dump(2));
        // Read back after the edit: this text, not the one before it, must turn up in the file
        // that is set aside.
        const std::string text = readFile(save).value();

        start("veteran");
        if (const auto problem = server->takeProblem()) {
            EXPECT_FALSE(sound);
            EXPECT_EQ(problem->textKey, "server.saveDamaged");
            EXPECT_EQ(readFile(problem->path), text) << "the damaged save is kept as it was";
            // Counts only the saves really set aside, so an edit that plays on leaves no gap in
            // the numbers.
            EXPECT_EQ(problem->path, save + ".damaged-" + std::to_string(++setAside));
            continue;
        }
        const double cashBefore = cash();
        // The second request needs the order's id that the first one puts into the state, so the
        // test stops if no order is given.
        ASSERT_EQ(ask(cs::order::getOrderId, {.id = 1}), kDone);
        ASSERT_EQ(ask(cs::order::orderBack, {.id = state.get(sc::order.rorder).id}), kDone);
        EXPECT_GT(cash(), cashBefore);
        const double cashAfter = cash();
        // Starts once more, as a total that went out of range in the recharge would show only when
        // the save is read again.
        start("veteran");
        EXPECT_FALSE(server->takeProblem());
        EXPECT_EQ(cash(), cashAfter) << "the recharge was saved";
    }
}

TEST_F(BuiltInServer, PlayThatReachesALimitIsToldAndTheNextStartPlaysOn) {
    dataDir = folder.path();
    // Only 42 below 9007199254740992, a value that amounts refuse, so the count of bought gems
    // still loads but has no room for the recharge.
    start("veteran", R"({"state": {"user": {"user": {"cashbuy": 9007199254740950}}}})");
    ASSERT_EQ(ask(cs::order::getOrderId, {.id = 1}), kDone);
    EXPECT_EQ(ask(cs::order::orderBack, {.id = state.get(sc::order.rorder).id}), "server.notSaved");

    // The refused recharge left the save at its last good state. It must load without being set
    // aside, or a player at the limit would lose all progress.
    start("veteran");
    EXPECT_FALSE(server->takeProblem());
    EXPECT_EQ(state.get(sc::user.user).cashbuy, 9007199254740950);
    // Only what passes the limit is refused; ordering itself goes on working.
    EXPECT_EQ(ask(cs::order::getOrderId, {.id = 1}), kDone);
}

TEST_F(BuiltInServer, ASaveOfEveryScenarioLoadsAgainAsDoLooseButReadableValues) {
    dataDir = folder.path();
    for (const auto& entry : std::filesystem::directory_iterator(packagedDataDir() + "/scenarios")) {
        SCOPED_TRACE(entry.path());
        start(entry.path().filename());
        // The first start writes the save and the second has to read it, so whatever the server
        // writes must pass its own checks.
        start(entry.path().filename());
        EXPECT_FALSE(server->takeProblem());
        // It plays on, and what is played is saved.
        const double coin = state.get(sc::user.user).coin;
        EXPECT_EQ(askFor([](Context& context) { grant(context, {.id = ItemId::coin}); }), kDone);
        start(entry.path().filename());
        EXPECT_FALSE(server->takeProblem());
        // The grant without a count gives one coin, and that coin must come through another save
        // and load.
        EXPECT_EQ(state.get(sc::user.user).coin, coin + 1);
    }
    // A number may come as the text that spells it, and a field of `any` kind holds what it is given. A store's field
    // that no shape names, such as an older version left, stays; one that is null starts afresh. Rewards come in either
    // of the forms of a table's.
    folder.write("server/new.json", R"({"version": 1, "state": {"user": {"user": {"uid": 1000001, "coin": "12"}},
        "cbhuodong": {"cbTask": [{"id": 1, "task": [{"id": 2}]}]}},
        "store": {"mainTask": {"1": " 7"}, "clock": {"day": null, "zone": [2]}, "retired": {"x": [1]},
                  "mergeEvent": {"chests": {"1109": {"id": 2, "count": 5}, "1117": [{"id": 77}]}}}})");
    start();
    EXPECT_FALSE(server->takeProblem());
    EXPECT_EQ(state.get(sc::user.user).coin, 12);
    EXPECT_EQ(server->state().get(sc::cbhuodong.cbTask)[0].task.json(), R"([{"id":2}])");
    // The store spells the number as " 7", with a leading space, and it still reads as 7. `act`
    // runs a function on the server's context without a request from the client.
    server->act([](Context& context) { EXPECT_EQ(context.stored("mainTask")["1"].number(), 7); });
    // Parsed after the start, so it shows what the login has written back, with the unnamed fields
    // still in it.
    const Value saved = Value::parse(readFile(folder.path("server/new.json")).value());
    EXPECT_EQ(saved["store"]["clock"]["zone"], Value::parse("[2]"));
    EXPECT_TRUE(saved["store"]["clock"]["day"].is_number()) << "written afresh at the login";
    EXPECT_EQ(saved["store"]["retired"], Value::parse(R"({"x": [1]})"));
}

TEST_F(BuiltInServer, AScenarioFileBuildsOnAnotherWithTimesFromNow) {
    // Only the differences stand in the file; everything else comes from "veteran", the same way a
    // patch is laid over a scenario.
    start(folder.write("mine.json", R"({"basedOn": "veteran", "state": {
        "user": {"user": {"regtime": "@today-1d+90m"}, "pvb2": {"next": "@now+30s"}},
        "hero": {"heroList": [{"id": 1, "level": 7}]}}})"));
    // The device's day is the 7th, as the next midnight falls on the 8th. One day back from its
    // start is the 6th at 00:00, and 90 minutes on makes 01:30.
    EXPECT_EQ(clocks.localDate(state.get(sc::user.user).regtime, "%d %H:%M"), "06 01:30");
    EXPECT_EQ(state.get(sc::user.pvb2).next, clocks.device + 30);
    EXPECT_EQ(state.get(sc::hero.heroList).find(1)->level, 7);
    // The file lists a single hero. More than one in the state shows that the row was merged into
    // the base's list by its id and did not replace the list.
    EXPECT_GT(state.get(sc::hero.heroList).size(), 1u);

    server->patch(R"({"state": {"user": {"user": {"cash": 3}}}})");
    // A patch changes the server's state only; the client learns of it with the next answer.
    ask(cs::user::adok);
    EXPECT_EQ(cash(), 3);
}

TEST_F(BuiltInServer, ABadScenarioSaysWhatIsWrong) {
    // Opens a server directly instead of through `start`, since here the opening is meant to fail
    // and only its error counts.
    const auto errorOf = [&](const std::string& scenario) {
        return Server::open({.scenario = scenario}, clocks, random).error;
    };
    // The message also names the scenarios there are, so a new one in the package changes this
    // line.
    EXPECT_THAT(errorOf("nowhere"), testing::AllOf(HasSubstr(R"(there is no scenario "nowhere")"),
                                                   HasSubstr("new, new-set1, new-set2, veteran")));
    // All the texts go to the same file "bad.json", which is how the third one comes to be based
    // on itself. For a value deep in a store the message must give the whole path, with the index
    // in a list, as in "chat.replies[2]".
    for (const auto& [text, error] :
         {std::pair{"{", "bad.json"},
          {"{}", "has no player"},
          {R"({"basedOn": "bad.json"})", "based on itself"},
          {R"({"user": {}})", R"(unexpected "user")"},
          {R"({"store": {"x": "@now+3"}})", "is no time"},
          {R"({"store": {"x": 5}})", R"(the store "x" is no object)"},
          {R"({"store": {"clock": {"day": "x"}}})", R"(the store "clock.day" is no number)"},
          {R"({"store": {"chat": {"replies": [1, 2, "x"]}}})", R"(the store "chat.replies[2]" is no number)"},
          {R"({"store": {"gameBox": {"failures": {"3": {"7": "x"}}}}})",
           R"(the store "gameBox.failures.3.7" is no number)"}}) {
        EXPECT_THAT(errorOf(folder.write("bad.json", text)), HasSubstr(error));
    }
    // However large, it is refused from its size before it is read.
    const std::string huge = folder.write("huge.json", "");
    // Stretches the empty file to one byte over the limit without writing that much. The content
    // is no JSON, so the message about bytes shows that the size was judged first.
    std::filesystem::resize_file(huge, limitOf(FileKind::Scenario).mostBytes + 1);
    EXPECT_THAT(errorOf(huge), testing::AllOf(HasSubstr(huge), HasSubstr("bytes, more than the")));
}

TEST_F(BuiltInServer, ADownloadFarLargerThanAnyIsNotServed) {
    // A package of its own, which holds what the packaged one does but for the files to download.
    for (const auto& entry : std::filesystem::directory_iterator(packagedDataDir())) {
        // Links everything but the downloads into the new package, so the scenario still finds its
        // tables while the test supplies the files to serve.
        if (entry.path().filename() != "downloads") {
            std::filesystem::create_symlink(entry.path(), folder.path(entry.path().filename().string()));
        }
    }
    folder.write("downloads/figures/small.atlas", "parts");
    const std::string huge = folder.write("downloads/figures/huge.png", "");
    std::filesystem::resize_file(huge, limitOf(FileKind::Download).mostBytes + 1);
    // A log of its own for this test, which hides the fixture's, so that the single line expected
    // at the end is not mixed with others.
    const LogCapture log;
    const auto opened = Server::open({.scenario = "new", .packagedDir = folder.path()}, clocks, random);
    ASSERT_TRUE(opened.server) << opened.error;

    EXPECT_EQ(opened.server->file("figures/small.atlas"), "parts");
    EXPECT_FALSE(opened.server->file("figures/huge.png"));
    // Exactly one line: the small file is served without a word, and the huge one is named with
    // its size.
    EXPECT_THAT(log.lines(), ElementsAre(testing::AllOf(HasSubstr(huge), HasSubstr("bytes, more than the"))));
}

TEST_F(BuiltInServer, AScenarioWithANumberOutOfItsRangeIsRefusedWithItsPlace) {
    const auto errorOf = [&](const std::string& text) {
        return Server::open({.scenario = folder.write("mine.json", text)}, clocks, random).error;
    };
    // A period too short to move the clock would hold the first request in a loop; a day beyond any date would keep
    // a new day from ever coming; a count at the top of an `int` would overflow when it is added to.
    const struct {
        // `part` is set into a scenario built on "veteran", and `place` is a piece of the message
        // expected. Where a row lies in a list, the piece starts after the index, so the test does
        // not hang on the row's position.
        const char* part;
        const char* place;
    } cases[] = {
        {R"("store": {"activities": {"every": {"1329": 1e-7}}})", R"(store "activities.every.1329" is no period)"},
        {R"("store": {"activities": {"every": {"1329": 0}}})", R"(store "activities.every.1329" is no period)"},
        {R"("store": {"activities": {"every": {"1329": -1}}})", R"(store "activities.every.1329" is no period)"},
        {R"("store": {"activities": {"every": {"1329": "NaN"}}})", R"(store "activities.every.1329" is no number)"},
        {R"("store": {"clock": {"day": 1e308}})", R"(store "clock.day" is no day from 0 to 2932896)"},
        {R"("store": {"clock": {"day": 1e-9}})", R"(store "clock.day" is no day)"},
        {R"("store": {"gameBox": {"failures": {"12": {"2": 2147483648}}}})", R"("gameBox.failures.12.2" is no count)"},
        {R"("store": {"gameBox": {"failures": {"1": {"2": 9007199254740992}}}})", R"("gameBox.failures.1.2" is no)"},
        {R"("store": {"chat": {"sev": [{"type": 1309, "card": {"key": 1, "num": -1e308, "total": 100}}]}})",
         R"(store "chat.sev[0].card.num" is no count)"},
        {R"("store": {"chat": {"sev": [{"type": 1309, "card": {"key": 1, "num": 5, "total": -1e308}}]}})",
         R"(store "chat.sev[0].card.total" is no count)"},
        {R"("store": {"mainTask": {"1": -1}})", R"(store "mainTask.1" is no count)"},
        {R"("store": {"chat": {"nextSpeech": 1e308}})", R"(store "chat.nextSpeech" is no time stamp)"},
        {R"("store": {"mergeEvent": {"chests": {"1109": {"id": 1e308}}}})", R"("mergeEvent.chests.1109.id" is no)"},
        {R"("state": {"user": {"user": {"bmap": 2147483647}}})", R"(state "user.user.bmap" is no count)"},
        {R"("state": {"user": {"user": {"smap": -1e308}}})", R"(state "user.user.smap" is no count)"},
        {R"("state": {"user": {"user": {"smap": 1e308}}})", R"(state "user.user.smap" is no count)"},
        // The player's own numbers, which screens show and rules count with.
        {R"("state": {"user": {"user": {"level": 1e300, "coin": 1e308, "cash": -1e308}}})",
         R"(state "user.user.level" is no rank from 0 to 10000)"},
        {R"("state": {"user": {"user": {"coin": 1e308}}})", R"(state "user.user.coin" is no amount)"},
        {R"("state": {"user": {"user": {"cash": -1e308}}})", R"(state "user.user.cash" is no amount)"},
        {R"("state": {"user": {"user": {"food": 9007199254740992}}})", R"(state "user.user.food" is no amount)"},
        {R"("state": {"user": {"user": {"vip": -5}}})", R"(state "user.user.vip" is no VIP level)"},
        {R"("state": {"user": {"user": {"exp": 1e-9}}})", R"(state "user.user.exp" is no amount)"},
        {R"("state": {"user": {"ep": {"e1": 1e308}}})", R"(state "user.ep.e1" is no amount)"},
        {R"("state": {"user": {"vip": {"vip": 1e308}}})", R"(state "user.vip.vip" is no VIP level)"},
        {R"("state": {"wife": {"wifeList": [{"id": 1, "love": -1}]}})", R"(].love" is no amount)"},
        {R"("state": {"item": {"itemList": [{"id": 1, "count": 1e308}]}})", R"(].count" is no amount)"},
        {R"("state": {"hero": {"heroList": [{"id": 1, "aep": {"e1": 1e308}}]}})", R"(].aep.e1" is no amount)"},
        {R"("state": {"hero": {"heroList": [{"id": 1, "zz": {"e4": -1}}]}})", R"(].zz.e4" is no amount)"},
        {R"("state": {"arena": {"myUser": {"rid": 1e308}}})", R"(state "arena.myUser.rid" is no count)"},
        {R"("state": {"arena": {"listUser": [{"rid": 1, "score": 1e-9}]}})", R"(].score" is no score)"},
        // A level to which adding one adds nothing, which levelling ten times over would never get past.
        {R"("state": {"hero": {"heroList": [{"id": 1, "level": -18014398509481984}]}})", R"(].level" is no count)"},
        {R"("state": {"jingYing": {"exp": {"type": -1}}})", R"(state "jingYing.exp.type" is no count from 0 to 3)"},
        // Prices and rewards that a request takes from the state or a store, as many times over as it may: the goods of
        // an affair, the experience of a wife's flowers, a gift, a spin of the wheel, and a daily chest.
        {R"("state": {"jingYing": {"exp": {"count": 1e-9}}})", R"(state "jingYing.exp.count" is no amount)"},
        {R"("state": {"wife": {"wifeList": [{"id": 1, "flower": 1801439850948199}]}})",
         R"(].flower" is no amount from 0 to 1.8014398509482e+15)"},
        {R"("state": {"CombinedSevXG": {"cfg": {"giftCfg": [{"id": 1, "need": -1}]}}})", R"(].need" is no amount)"},
        {R"("state": {"CombinedSevZP": {"cfg": {"itemCost": 900719925474100}}})", R"(.itemCost" is no amount)"},
        {R"("store": {"mergeEvent": {"chests": {"1109": {"id": 2, "count": 1e-9}}}})",
         R"(store "mergeEvent.chests.1109.count" is no amount)"},
        {R"("state": {"huodonglist": {"all": [{"id": 1, "eTime": 1e308}]}})", R"(].eTime" is no time stamp)"},
        // The same record waiting in a store to open: once open, no request could be saved again.
        {R"("store": {"activities": {"upcoming": {"1329": {"id": 1329, "sTime": 1, "eTime": 1e308}}}})",
         R"(store "activities.upcoming.1329.eTime" is no time stamp)"},
    };
    for (const auto& [part, place] : cases) {
        SCOPED_TRACE(part);
        // The doubled braces are the literal ones of the JSON for `fmt::format`; the third pair
        // takes the part.
        EXPECT_THAT(errorOf(fmt::format(R"({{"basedOn": "veteran", {}}})", part)), HasSubstr(place));
    }
    EXPECT_THAT(errorOf(R"({"store": {"clock": {"day": 1e308}}})"), HasSubstr("mine.json"));
    // An empty error means that the scenario opened. The same field refuses "NaN" above, so a text
    // is judged by the number that it spells.
    EXPECT_EQ(errorOf(R"({"basedOn": "veteran", "store": {"activities": {"every": {"1329": "86400"}}}})"), "")
        << "a number spelt as a text is read";
}

TEST_F(BuiltInServer, ANumberHoldsToTheRangeOfEveryRuleThatCountsWithIt) {
    start();
    // Declares a wider range for a field that already has a narrower one. The narrower must still
    // hold, as the message below gives its upper end; if the last declaration won, the patch would
    // pass.
    server->rules().declareNumber<SCT_WifeInfo>("flower", whole::amount);
    EXPECT_THAT(server->patch(R"({"state": {"wife": {"wifeList": [{"id": 1, "flower": 1801439850948199}]}}})"),
                HasSubstr(R"(].flower" is no amount from 0 to 1.8014398509482e+15)"));
}

TEST_F(BuiltInServer, AFullCountOfFailuresStaysFull) {
    start("new", R"({"store": {"gameBox": {"failures": {"1": {"2": 2147483647}}}}})");
    // The stage and the failure mode are the two keys of the stored count, "1" and then "2". That
    // count already stands at the top of an `int`, so one more failure is accepted and leaves it
    // there instead of overflowing or refusing the request.
    EXPECT_EQ(ask(cs::user::saveFailLog, {.GamesType = 3, .FailureMode = 2, .StageID = 1}), kDone);
    server->act(
        [](Context& context) { EXPECT_EQ(context.stored("gameBox")["failures"]["1"]["2"].number(), 2147483647); });
}

TEST_F(BuiltInServer, ARoundAfterTheLastTimeThatCanBeKeptNeverComes) {
    // The longest period there is, after a round that has ended: the next one would lie beyond the year 9999.
    start("veteran", R"({"store": {"activities": {"every": {"1329": 253402300799}}},
                         "state": {"huodonglist": {"all": [{"id": 1329, "sTime": 500, "eTime": 1000, "showTime": 1000}]}}})");
    // A plain request is enough to make the server look at its rounds; it must succeed even though
    // no next round can be set.
    EXPECT_EQ(ask(cs::item::itemlist), kDone);
    server->act([](Context& context) {
        // The ended round is gone from the list, and no successor waits in the store, where a time
        // out of range would keep all later requests from being saved.
        EXPECT_FALSE(context.get(sc::huodonglist.all).find(1329));
        EXPECT_FALSE(context.stored("activities")["upcoming"]["1329"].exists());
    });
}

}  // namespace
}  // namespace kingdom::offline
