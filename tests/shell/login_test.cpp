/*
 * Checks that the client recovers its session after a failed login or a stale token, fetches the
 * new day, and stacks its toasts. Tests change the line's conditions, let the client settle, and
 * then look at views, recorded requests or state.
 */
#include "shell/login/login_view.h"

#include "catalog/lang.h"
#include "engine/scene/node.h"
#include "protocol/in_process_transport.h"
#include "protocol/records/login.h"
#include "protocol/records/system.h"
#include "protocol/records/user.h"
#include "services/commands/home_command.h"
#include "services/time_proxy.h"
#include "support/app/client_test.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

using LoginTest = ClientTest;

TEST_F(LoginTest, AFailedLoginCanBeTriedAgain) {
    setLine(LineConditions::silent());
    dorv().show(kLoginView);
    settle();
    EXPECT_TRUE(showsText(lang("login.failed")));

    setLine({});
    ASSERT_TRUE(tap("retry"));
    settle();
    EXPECT_FALSE(dorv().isActivate(kLoginView));
    EXPECT_TRUE(dorv().isActivate(kHomeView));
}

TEST_F(LoginTest, AnEndedSessionLogsInAgain) {
    // Spoils only the client's copy of the token, so the next request no longer matches the
    // session and has to lead to a new login.
    dorv().state().get(sc::loginMod.loginAccount).token = "stale";
    send(cs::user::adok, {});
    settle();
    EXPECT_THAT(requests, Contains(StartsWith("guide.login")));

    bool answered = false;
    send(cs::user::adok, {}, [&] { answered = true; });
    settle();
    EXPECT_TRUE(answered);
}

TEST_F(LoginTest, TheNewDayIsFetchedAtTheServersMidnightEvenAfterAFailure) {
    // Read before the skip, because the fetch replaces this value.
    const double midnight = dorv().state().get(sc::system.sys).nextTime;
    setLine(LineConditions::refusing());
    skip(midnight - dorv().getProxy<TimeProxy>().getTime());
    settle();
    setLine({});
    // The fetch at midnight was refused; this leaves time for another attempt on the restored
    // line.
    skip(60);
    settle();
    EXPECT_EQ(dorv().state().get(sc::system.sys).nextTime, midnight + kSecondsPerDay);
}

TEST_F(LoginTest, ToastsStackWithoutRepeatsAndGoAway) {
    // Four different texts in five calls: the repeated "third toast" moves to the end, and "first
    // toast" drops out, leaving three.
    for (const char* text : {"first toast", "second toast", "third toast", "fourth toast", "third toast"}) {
        dorv().command(GameKey::TIP, text);
    }
    std::vector<std::string> shown;
    // Path indexes start at 1, and the loop ends at the first index that finds nothing.
    for (int n = 1; const auto toast = find("toast/text[" + std::to_string(n) + "]"); ++n) {
        shown.push_back(toast->node->shownText());
    }
    EXPECT_THAT(shown, ElementsAre("second toast", "fourth toast", "third toast"));
    wait(4);
    EXPECT_FALSE(find("toast"));
}

}  // namespace
}  // namespace kingdom
