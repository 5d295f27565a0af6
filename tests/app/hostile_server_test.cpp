// A whole client against a server whose answers parse but are wrong: it must neither enter the game on them nor show
// the player what was meant for the program.

#include <algorithm>
#include <functional>
#include <tuple>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "catalog/lang.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"
#include "services/commands/servant_command.h"
#include "services/login.h"
#include "shell/login/login_view.h"
#include "support/app/game.h"
#include "support/app/spoiling_line.h"
#include "support/base/log_capture.h"
#include "support/offline/loopback_listener.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

using nlohmann::json;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

/// Runs `change` on the player's record in the answer, wherever the answer holds it.
Spoil changePlayer(const std::function<void(json&)>& change) {
    return [change](const std::string& meant, const std::string&) {
        json answer = json::parse(meant);
        for (const char* part : {"set", "update"}) {
            if (answer.contains(part) && answer[part].contains("user")) change(answer[part]["user"]["user"]);
        }
        return answer.dump();
    };
}

const Spoil kBare = bareAnswer;
const Spoil kPrevious = previousAnswer;

struct LoginCase {
    const char* name;
    const char* request;
    Spoil spoil;
};

class LoginAnswer : public testing::TestWithParam<LoginCase> {};

TEST_P(LoginAnswer, WithoutAnAccountEntersNothingAndLeavesTheWayBackOpen) {
    const LogCapture log;
    SpoilingLine line;
    line.spoils[GetParam().request] = GetParam().spoil;
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});

    EXPECT_TRUE(dorv().isActivate(kLoginView));
    EXPECT_TRUE(game.showsText(lang("login.failed")));
    EXPECT_FALSE(hasAccount(dorv().state()));
    EXPECT_THAT(line.unsignedRequests(), IsEmpty());
    EXPECT_THAT(log.lines(), Contains(HasSubstr("The login answer brought no")));

    line.spoils.clear();
    ASSERT_TRUE(game.tap("retry"));
    game.settle();
    EXPECT_FALSE(dorv().isActivate(kLoginView));
    EXPECT_TRUE(hasAccount(dorv().state()));
    EXPECT_THAT(line.unsignedRequests(), IsEmpty());
    EXPECT_THAT(log.missing(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    HostileServer, LoginAnswer,
    testing::Values(LoginCase{"BareOkToEverything", "*", kBare}, LoginCase{"BareOkToEntering", "guide.login", kBare},
                    LoginCase{"AnotherRequestsAnswer", "guide.login", kPrevious},
                    LoginCase{"AnotherPlayer", "guide.login", changePlayer([](json& user) { user["uid"] = 2e9; })},
                    // A number as a text ("5") is read as the number, but a word is not one.
                    LoginCase{"PlayerIdOfTheWrongKind", "guide.login",
                              changePlayer([](json& user) { user["uid"] = "Ann"; })}),
    [](const auto& info) { return std::string(info.param.name); });

// A server may send any number of the right kind. One that no player can have leaves the value before it on every
// screen, and is logged once however often it comes.
TEST(HostileServer, AnImpossiblePlayerNumberLeavesTheOneBeforeStanding) {
    const LogCapture log;
    SpoilingLine line;
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});
    const SCT_UserInfo before = dorv().state().get(sc::user.user);
    ASSERT_TRUE(game.showsText(lang("home.level", before.level)));

    line.spoils["user.adok"] = [](const std::string& meant, const std::string&) {
        json answer = json::parse(meant);
        answer["update"]["user"]["user"] = {{"level", 1e308}, {"coin", 1e308}, {"cash", -1e308},
                                            {"vip", -5},      {"exp", 1e-9},   {"food", 7}};
        return answer.dump();
    };
    for (int answer = 0; answer < 2; ++answer) {
        send(cs::user::adok, {});
        game.settle();
    }
    const SCT_UserInfo& after = dorv().state().get(sc::user.user);
    EXPECT_EQ((std::vector{after.level, after.coin, after.cash, after.vip, after.exp}),
              (std::vector{before.level, before.coin, before.cash, before.vip, before.exp}));
    EXPECT_EQ(after.food, 7) << "the sound numbers of the answer are taken";
    EXPECT_TRUE(game.showsText(lang("home.level", before.level)));
    EXPECT_FALSE(game.showsText("e+")) << "no number is shown in powers of ten";
    EXPECT_THAT(log.lines(), Contains(HasSubstr(R"("SCT_UserInfo.level" is no rank from 0 to 10000)")));
    EXPECT_EQ(
        std::ranges::count_if(
            log.lines(), [](const std::string& line) { return line.find("SCT_UserInfo.coin") != std::string::npos; }),
        1)
        << "once";
}

struct OwnRecordCase {
    const char* name;
    const char* part;  ///< "set" or "update"
    json record;       ///< what the answer holds as the player's own record
};

// The player's own record names the session's player whatever an answer holds there: one that names no player, or
// another, leaves the one before standing, and the rest of the answer is taken.
TEST(HostileServer, APlayerRecordOfNoPlayerOrAnotherLeavesTheOwnOneStanding) {
    const OwnRecordCase cases[] = {
        {"set without an id", "set", {{"name", "Stranger"}, {"coin", 1}, {"level", 3}}},
        {"an id of none", "update", {{"uid", 0}, {"coin", 1}}},
        {"another player's id", "update", {{"uid", 2e9}, {"name", "Stranger"}, {"coin", 1}}},
    };
    const LogCapture log;
    SpoilingLine line;
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});
    const SCT_UserInfo before = dorv().state().get(sc::user.user);
    ASSERT_TRUE(hasAccount(dorv().state()));

    double strength = 1000;
    for (const OwnRecordCase& spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        line.spoils["user.adok"] = [&](const std::string& meant, const std::string&) {
            json answer = json::parse(meant);
            answer[spoilt.part]["user"]["user"] = spoilt.record;
            answer["update"]["user"]["ep"] = {{"e1", ++strength}};
            return answer.dump();
        };
        send(cs::user::adok, {});
        game.settle();
        const SCT_UserInfo& after = dorv().state().get(sc::user.user);
        EXPECT_EQ(std::tie(after.uid, after.name, after.coin, after.level),
                  std::tie(before.uid, before.name, before.coin, before.level));
        EXPECT_TRUE(hasAccount(dorv().state()));
        EXPECT_FALSE(dorv().isActivate(kLoginView));
        EXPECT_EQ(dorv().state().get(sc::user.ep).e1, strength) << "the rest of the answer is taken";
    }
    EXPECT_THAT(log.lines(), Contains(HasSubstr("The player's own record came naming another player")));
    EXPECT_THAT(log.missing(), IsEmpty());
}

const Spoil kSessionEnded = [](const std::string&, const std::string&) {
    return wire::writeRefusal({wire::Refusal::kNoSession, "server.noSession"});
};

// After a session ends the state still holds the last login's records: an answer to the new login that brings none
// must not pass for one on the strength of those.
TEST(HostileServer, ALoginAgainNeedsItsOwnAnswerToBringTheAccount) {
    for (const char* request : {"login.loginAccount", "guide.login"}) {
        const LogCapture log;
        SpoilingLine line;
        const LoopbackListener listener(line);
        Game game({.serverUrl = listener.url()});
        ASSERT_TRUE(hasAccount(dorv().state()));
        line.spoils["user.adok"] = kSessionEnded;
        line.spoils[request] = kBare;

        send(cs::user::adok, {});
        game.settle();
        EXPECT_TRUE(dorv().isActivate(kLoginView)) << request;
        EXPECT_TRUE(game.showsText(lang("login.failed"))) << request;
        EXPECT_THAT(log.lines(), Contains(HasSubstr("The login answer brought no"))) << request;

        line.spoils.clear();
        ASSERT_TRUE(game.tap("retry"));
        game.settle();
        EXPECT_FALSE(dorv().isActivate(kLoginView)) << request;
    }
}

// A guide step may open a screen while the title screen waits for another try; that screen then hid the title, and
// the player played on without a session.
TEST(HostileServer, ASessionEndedUnderAnotherScreenBringsTheTitleBackOnTop) {
    const LogCapture log;
    SpoilingLine line;
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});
    line.spoils["user.adok"] = kSessionEnded;
    line.spoils["login.loginAccount"] = kBare;

    send(cs::user::adok, {});
    game.settle();
    ASSERT_TRUE(game.showsText(lang("login.failed")));
    dorv().show(kServantView);
    game.step();
    ASSERT_FALSE(game.showsText(lang("login.failed")));

    send(cs::user::adok, {});
    game.settle();
    EXPECT_TRUE(game.showsText(lang("login.failed")));
    line.spoils.clear();
    ASSERT_TRUE(game.tap("retry"));
    game.settle();
    EXPECT_FALSE(dorv().isActivate(kLoginView));
    EXPECT_TRUE(dorv().isActivate(kServantView));
    EXPECT_THAT(log.missing(), IsEmpty());
}

struct RefusalCase {
    const char* name;
    std::string message;
    std::string shown;  ///< a catalogue key, or the text itself
};

constexpr std::size_t kLongestLogLine = 200;

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, ShowsItsTextOrAGeneralOneButNeverAKey) {
    const LogCapture log;
    SpoilingLine line;
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});
    line.spoils["user.adok"] = [&](const std::string&, const std::string&) {
        return wire::writeRefusal({.message = GetParam().message});
    };

    send(cs::user::adok, {});
    game.settle();
    EXPECT_THAT(game.toasts, testing::ElementsAre(tools::setLangForConf(GetParam().shown)));
    EXPECT_THAT(log.missing(), IsEmpty());
    if (GetParam().shown == "network.refused") {
        EXPECT_THAT(log.lines(), Contains(testing::AllOf(HasSubstr("unknown text key"),
                                                         testing::SizeIs(testing::Le(kLongestLogLine)))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    HostileServer, Refusal,
    testing::Values(RefusalCase{"UnknownKey", "server.rule42Refused", "network.refused"},
                    RefusalCase{"UnknownKeyOfAnyLength", "server." + std::string(100'000, 'x'), "network.refused"},
                    RefusalCase{"Blank", " \n ", "network.refused"},
                    RefusalCase{"KnownKey", "network.busy", "network.busy"},
                    RefusalCase{"Sentence", "Come back after the festival.", "Come back after the festival."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kingdom
