/*
 * Tests the hub with working views, a scheduler and a network whose server gives broken answers.
 * The views write what happens to them into one trace in ScoreProxy, and the tests take that trace
 * and compare it in order, so the expected lists fix the sequence across views as well as the
 * content. Time moves on in whole frames through wait, which polls the network, updates the
 * director and frees closed views.
 */
#include "tolmmvc/hub.h"

#include <gmock/gmock.h>

#include "catalog/catalog.h"
#include "engine/scheduler.h"
#include "protocol/in_process_transport.h"
#include "protocol/records/user.h"
#include "support/engine/stage_test.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/request.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr Event<int> upScore{"upScore"};
// Only the amount has to be given; the tests leave out the recipient and the Done.
constexpr Command<int, std::optional<std::string>, Done> pay{"game.test.TestCommand.pay"};

struct ScoreProxy : Proxy {
    static constexpr std::string_view kPath = "game.test.ScoreProxy";
    std::vector<std::string> trace;
};

/// Writes what happens to it into the proxy's trace; `onScore` lets a test act from inside a handler.
template <ViewStyle Style>
class TracingView : public View {
public:
    static constexpr ViewStyle kStyle = Style;

    TracingView(std::string name, std::function<void(View&)> onScore)
        : name_(std::move(name)), onScore_(std::move(onScore)) {}

    void using_(ScoreProxy&) {
        on(upScore, [this](int score) {
            // Noted before the callback runs, so a view that closes itself there shows its score
            // first and "closed" after it.
            note(std::to_string(score));
            if (onScore_) onScore_(*this);
        });
        // The listener lets touches pass on, so when a single view reports a tap, it was not this
        // listener that kept the touch from the views below.
        root().addTouchListener({.ended = [this](const Touch&) { note("tapped"); }, .swallows = false});
    }

private:
    void used() override { note("closed"); }
    void note(const std::string& what) { dorv().getProxy<ScoreProxy>().trace.push_back(name_ + " " + what); }

    std::string name_;
    std::function<void(View&)> onScore_;
};

using TracingKey = ViewKey<std::string, std::function<void(View&)>>;
constexpr TracingKey kHome{"game.test.HomeView"};
constexpr TracingKey kScreen{"game.test.ScreenView"};
constexpr TracingKey kDialog{"game.test.DialogView"};

// Breaks off in the middle of a JSON object, so that each request ends in failure.
struct BrokenServer : Endpoint {
    std::string answer(std::string_view) override { return "{\"set\": {"; }
    std::optional<std::string> file(std::string_view) override { return std::nullopt; }
};

class HubTest : public StageTest {
protected:
    HubTest() {
        hub.defineView<TracingView<ViewStyle::Home>>(kHome);
        hub.defineView<TracingView<ViewStyle::Screen>>(kScreen);
        hub.defineView<TracingView<ViewStyle::Dialog>>(kDialog);
    }

    // Closed views are freed last in a frame, so one that is closed from a callback is not freed
    // here before that callback has returned.
    void wait(double seconds) {
        for (double passed = 0; passed < seconds; passed += kFrameInterval) {
            network.poll(kFrameInterval);
            director.update(kFrameInterval);
            hub.views().freeClosed();
        }
    }
    void tap() { Stage::tap(Vec2{1, 1}); }
    // Empties the trace while handing it over, so each check sees only what happened since the one
    // before.
    std::vector<std::string> takeTrace() { return std::exchange(scores.trace, {}); }

    // The order of these members counts: the transport is built from the server, the network from
    // the state and the transport, the hub from the network and the state, and scores refers into
    // the hub. They are destroyed in reverse.
    Catalog catalog;
    StateTree state;
    BrokenServer server;
    InProcessTransport transport{server};
    Network network{state, transport};
    Hub hub{director, network, state};
    ScoreProxy& scores = hub.getProxy<ScoreProxy>();
};

TEST_F(HubTest, CommandsFillInOmittedArgumentsAndReadThemFromText) {
    std::vector<std::string> calls;
    hub.define(pay, [&](int amount, const std::optional<std::string>& to, const Done& done) {
        calls.push_back(std::to_string(amount) + " " + to.value_or("nobody"));
        done();
    });

    hub.command(pay, 3);
    EXPECT_TRUE(hub.command(pay.path, std::vector<std::string>{"7", "Ada"}));
    // "seven" cannot be read as an int, so the handler does not run and the log gets a line.
    EXPECT_FALSE(hub.command(pay.path, std::vector<std::string>{"seven"}));
    EXPECT_FALSE(hub.command("game.test.TestCommand.steal"));
    // The same path with another argument type is refused as declared twice; the handler, which
    // wants an int, is not called.
    hub.command(Command<std::string>{pay.path}, "other arguments");

    EXPECT_THAT(calls, ElementsAre("3 nobody", "7 Ada"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("does not take"), HasSubstr("steal"), HasSubstr("declared twice")));
}

TEST_F(HubTest, EveryDefinedViewThatWasAskedForIsNotedAlsoOneThatShowsAnotherInItsPlace) {
    constexpr ViewKey<> elsewhere{"game.test.ElsewhereView"};
    hub.redirectView(elsewhere, [this] { hub.show(kDialog, "instead"); });

    hub.show(elsewhere);
    EXPECT_TRUE(hub.show(kScreen.path, std::vector<std::string>{"by name"}));
    EXPECT_FALSE(hub.show("game.test.UnknownView"));

    // The redirected key and the dialog shown in its place are both noted, while the unknown view
    // is not.
    EXPECT_THAT(hub.everShown(), ElementsAre(kDialog.path, elsewhere.path, kScreen.path));
    EXPECT_THAT(hub.definedViews(), testing::IsSupersetOf(hub.everShown()));
}

TEST_F(HubTest, AnEventSurvivesHandlersThatCloseAndOpenViews) {
    // The handler acts in the middle of the event. The screen is closed before its turn and gets
    // no score, and the dialog, opened during the event, does not receive it either; it first
    // hears the 2.
    hub.show(kHome, "home", [this](View& home) {
        home.hideSelf();
        hub.hide(kScreen);
        hub.show(kDialog, "dialog");
    });
    hub.show(kScreen, "screen");

    scores.update(upScore, 1);
    EXPECT_THAT(takeTrace(), ElementsAre("home 1", "home closed", "screen closed"));
    wait(0.1);
    scores.update(upScore, 2);
    EXPECT_THAT(takeTrace(), ElementsAre("dialog 2"));
}

TEST_F(HubTest, AClosedViewsTimersAndCallbacksDoNothing) {
    hub.show(kScreen, "first");
    View& view = *hub.views().find(kScreen.path);
    int calls = 0;
    director.scheduler().every(view, 0.1, [&] { ++calls; });
    nodeDelayCall(view.root(), 0.1, [&] { ++calls; });
    // Both ends are counted, because with this server it is the failure that would arrive.
    send(cs::user::adok, {}, view.whileOpen([&] { ++calls; }, [&] { ++calls; }));

    // The second view has the same key as the first, so asking whether a view of that key is open
    // would not be enough to silence the first one's callbacks.
    hub.show(kScreen, "second");
    // Long enough for both delays of 0.1 s to run out and for the answer to come.
    wait(1);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(takeTrace(), ElementsAre("first closed"));
    EXPECT_THAT(hub.viewPool(), ElementsAre(kScreen.path));
}

TEST_F(HubTest, TheTopViewTakesTouchesAndTheBackKeyAndHomeStaysBelow) {
    hub.show(kScreen, "screen");
    hub.show(kDialog, "dialog");
    // Home is shown last and still goes to the bottom, where it is hidden; the screen under the
    // dialog stays visible.
    hub.show(kHome, "home");
    EXPECT_FALSE(hub.views().find(kHome.path)->root().isShown());
    EXPECT_TRUE(hub.views().find(kScreen.path)->root().isShown());

    // Each round taps the top view and then closes it with the back key. In the third round home
    // takes the tap but stays open, as the trace has no "home closed".
    for (int round = 0; round < 3; ++round) {
        tap();
        director.input().keyPressed(Key::Back);
    }
    EXPECT_THAT(takeTrace(),
                ElementsAre("dialog tapped", "dialog closed", "screen tapped", "screen closed", "home tapped"));
}

TEST_F(HubTest, ANewTouchBlockReplacesTheRunningOneAndLetsATouchFinish) {
    hub.show(kScreen, "screen");
    director.input().touchBegan({1, 1});
    hub.command(GameKey::ka, 0.2);
    hub.command(GameKey::ka, 1);
    director.input().touchEnded({1, 1});
    EXPECT_THAT(takeTrace(), ElementsAre("screen tapped"));

    // After 0.5 s a block of 0.2 s would be over, but the later one of 1 s still holds and the tap
    // is lost. After 1.1 s the next tap gets through.
    wait(0.5);
    tap();
    EXPECT_THAT(takeTrace(), IsEmpty());
    wait(0.6);
    tap();
    hub.command(GameKey::ka, 99);
    // Zero lifts the block of 99 s at once, which makes the second of the two taps counted below.
    hub.command(GameKey::ka, 0);
    tap();
    EXPECT_EQ(takeTrace().size(), 2u);
}

TEST_F(HubTest, ABrokenAnswerToastsLeavesASnapshotAndReleasesTheLock) {
    std::vector<std::string> steps;
    hub.getProxy<PopupProxy>().subscribe(hub, showTip, [&](const std::string&) { steps.push_back("toast"); });
    const Done done([&] { steps.push_back("succeeded"); }, [&] { steps.push_back("failed"); });

    send(cs::user::adok, {}, done.releasing([&] { steps.push_back("released"); }));
    wait(0.1);
    // The lock is released before the failure is reported, so a failure handler already finds it
    // open.
    EXPECT_THAT(steps, ElementsAre("toast", "released", "failed"));
    EXPECT_THAT(Config().HTTP_ERROR, HasSubstr("user.adok"));
}

}  // namespace
}  // namespace kingdom
