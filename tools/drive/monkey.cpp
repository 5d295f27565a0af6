#include "drive/monkey.h"

#include <algorithm>
#include <chrono>
#include <map>

#include <fmt/format.h>

#include "base/file_io.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/string_tools.h"
#include "catalog/lang.h"
#include "catalog/text_key.h"
#include "drive/driver.h"
#include "drive/save_edits.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/ui/widget.h"
#include "offline/scenario.h"
#include "protocol/in_process_transport.h"
#include "services/login.h"
#include "shell/login/login_view.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr double kCoarseFrame = 0.1;  // seconds; waits run in long frames to get through more events
constexpr double kLongestBlock = 60;  // several time-outs in a row, but less than the longest block that is set
constexpr std::uint64_t kEventsPerPicture = 5000;
/// Of the clock on the wall, for one event and the frame after it, which take milliseconds even under the sanitizers:
/// longer, the game has hung, on a loop that a server's number has sent through billions of steps, say.
constexpr double kLongestEvent = 30;
constexpr double kElsewhereWeight = 1;  // that of a control never tapped
constexpr std::size_t kQuotedCharacters = 80;
constexpr std::string_view kGuideHole = "guideHole";  // where a guide's step lets touches through

constexpr std::string_view kTexts[] = {
    "hello",     "Привет, мир", "天下太平", "{3}{99}", "#A[1]", "<div fontcolor=#ff0000>%s<1>",
    "../../etc", "  ",          "12",       "-1",
};

/// A catalogue key shown as it stands: names that begin with letters, joined by dots ("login.failed"). Numbers
/// ("12.5K") and versions ("v1.2") do not pass for one.
bool isRawKey(std::string_view text) {
    if (!isTextKey(text) || text.find('.') == std::string_view::npos) return false;
    const auto beginsWithLetter = [](std::string_view part) {
        return !part.empty() && !isDigit(part.front()) && part.front() != '_';
    };
    const std::vector<std::string_view> parts = split(text, '.');
    return std::all_of(parts.begin(), parts.end(), beginsWithLetter);
}

/// Whether a missing picture or texture is named after the largest `int`: of the impossible numbers that a hostile
/// server sends and an edited save holds, the only one that is written as an id, and for which no art is made. The
/// client hides such a picture as it should, and the art lacks nothing.
bool namesArtOfTheLargestInt(std::string_view message) {
    const bool isArt = message.starts_with("Texture file ") || message.starts_with("Picture ");
    return isArt && message.find("2147483647.png") != std::string_view::npos;
}

/// What the player should never see, or "".
std::string wrongOnScreen(const Driver& driver) {
    if (!dorv().isActivate(kLoginView) && !hasAccount(dorv().state())) return "the game was entered without an account";
    int guideHoles = 0;
    for (const VisibleNode& seen : driver.visible()) {
        const std::string text = seen.node->shownText();
        if (isRawKey(text)) return fmt::format("a text key is shown: {}", text.substr(0, kQuotedCharacters));
        if (seen.node->name() == kGuideHole) ++guideHoles;
    }
    // Each keeps the touches from what the other points at, so that neither can be followed.
    if (guideHoles > 1) return fmt::format("two guides at once in {}", dorv().viewPool().back());
    return "";
}

class Monkey {
public:
    Monkey(Driver& driver, std::uint64_t seed) : driver_(driver), random_(seed) {}

    void act() {
        struct Move {
            int weight;  // of a thousand
            void (Monkey::*make)();
        };
        static constexpr Move kMoves[] = {
            {600, &Monkey::tapControl}, {90, &Monkey::tapAnywhere}, {150, &Monkey::drag}, {100, &Monkey::wait},
            {15, &Monkey::goBack},      {44, &Monkey::type},        {1, &Monkey::sleep},
        };
        int roll = random_.between(0, 999);
        for (const Move& move : kMoves) {
            roll -= move.weight;
            if (roll < 0) return (this->*move.make)();
        }
    }

    /// Waits for a touch block to lift; false when it does not.
    bool outlastBlock() {
        for (double waited = 0; input().isTouchBlocked(); waited += kCoarseFrame) {
            if (waited > kLongestBlock) return false;
            driver_.frame(kCoarseFrame);
        }
        return true;
    }

private:
    Input& input() const { return driver_.client().director().input(); }

    Vec2 pointIn(const Rect& rect) {
        return rect.origin() + Vec2(rect.width * random_.unit(), rect.height * random_.unit());
    }
    Vec2 anywhere() { return pointIn({Vec2(), driver_.client().director().size()}); }

    struct Control {
        Rect rect;
        std::string key;  ///< the view and the node path, which outlast the node
    };

    /// Those of the layers from the top down to the first screen or dialog, which keeps touches from the rest.
    static std::vector<Control> reachableControls() {
        std::vector<Control> controls;
        for (const View* view : dorv().views().topFirst()) {
            for (const VisibleNode& seen : visibleNodes(view->root())) {
                const auto* widget = dynamic_cast<const Widget*>(seen.node);
                if (widget && widget->isTouchEnabled())
                    controls.push_back({seen.rect, view->path() + seen.node->path()});
            }
            if (view->isModal()) break;
        }
        return controls;
    }

    /// Null for a point elsewhere. A control is chosen the less often the more it has been tapped, and the rest of
    /// the screen keeps a share of its own: one button (a restart, say) cannot keep a board from being played, and
    /// controls not tapped yet come first.
    const Control* chooseControl(const std::vector<Control>& controls) {
        const auto weightOf = [this](const Control& control) {
            const auto found = taps_.find(control.key);
            return 1.0 / (1 + (found == taps_.end() ? 0 : found->second));
        };
        double total = kElsewhereWeight;
        for (const Control& control : controls) total += weightOf(control);
        double roll = random_.unit() * total;
        for (const Control& control : controls) {
            roll -= weightOf(control);
            if (roll < 0) return &control;
        }
        return nullptr;
    }

    Vec2 onControl() {
        const std::vector<Control> controls = reachableControls();
        const Control* control = chooseControl(controls);
        return control ? pointIn(control->rect) : anywhere();
    }

    void tapControl() {
        const std::vector<Control> controls = reachableControls();
        const Control* control = chooseControl(controls);
        if (!control) return tapAnywhere();
        ++taps_[control->key];
        driver_.tap(pointIn(control->rect));
    }
    void tapAnywhere() { driver_.tap(anywhere()); }
    void goBack() { driver_.back(); }
    void sleep() { driver_.skip(random_.unit() * kSecondsPerHour); }

    void drag() {
        const Vec2 from = random_.chance(0.5) ? onControl() : anywhere();
        const float reach = random_.chance(0.5) ? 150 : 600;
        const Vec2 to = from + pointIn({-reach, -reach, 2 * reach, 2 * reach});
        driver_.drag(from, to, random_.chance(0.9) ? random_.unit() * 0.15 : 0.6);
    }

    void wait() {
        for (int frames = random_.between(1, 15); frames > 0; --frames) driver_.frame(kCoarseFrame);
    }

    void type() {
        if (!input().focus()) return tapControl();
        driver_.type(kTexts[random_.next() % std::size(kTexts)]);
        if (random_.chance(0.3)) input().keyPressed(random_.chance(0.5) ? Key::Enter : Key::Backspace);
    }

    Driver& driver_;
    Random random_;
    std::map<std::string, int, std::less<>> taps_;  // by `Control::key`
};

/// Owns the subscription to one client's toasts.
struct ToastWatch : Tracked {};

/// Plays the stretches of a run and keeps its report. Each stretch plays on a client of its own.
class MonkeyRun {
public:
    MonkeyRun(Driver& driver, std::uint64_t seed) : driver_(driver), monkey_(driver, seed), edits_(~seed) {}

    void play(std::uint64_t events) {
        Director& director = driver_.client().director();
        // The player is told of a save that fails, and what the game had acknowledged may then be lost.
        const std::set<std::string> failedSaves{lang("server.notSaved"), lang("settings.notSaved")};
        ToastWatch watch;
        dorv().getProxy<PopupProxy>().subscribe(watch, showTip, [&](const std::string& toast) {
            if (failedSaves.contains(toast)) fault("a save failed: " + toast);
        });
        driver_.setLine(LineConditions::unreliable());
        for (const std::uint64_t last = event_ + events; event_ < last;) {
            ++event_;
            const auto began = std::chrono::steady_clock::now();
            monkey_.act();
            director.buildDrawList();
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() > kLongestEvent)
                fault(fmt::format("an event took over {} s in {}", kLongestEvent, dorv().viewPool().back()));
            if (event_ % kEventsPerPicture == 0) director.capture();
            if (const std::string wrong = wrongOnScreen(driver_); !wrong.empty()) fault(wrong);
            if (event_ % 2 == 0 && !monkey_.outlastBlock()) {
                fault(fmt::format("touches stay blocked in {}", dorv().viewPool().back()));
            }
        }
        const auto& shown = dorv().everShown();
        report_.views.insert(shown.begin(), shown.end());
    }

    /// Quits, changes a number of the save as a player with a text editor might, and starts again. The game must
    /// either set the save aside, tell the player and keep the file as it was left, or play on with it.
    void restartWithEditedSave() {
        const std::string save = savePath();
        std::optional<SaveEdit> edit;
        const std::string error = driver_.restart([&] { edit = editSave(save, edits_); });
        if (!edit) return fault("there was no save to edit at " + save);
        const std::string edited = fmt::format("{} set to {}", edit->place, edit->value);
        printLogLine(LogLevel::Info, fmt::format("event {}: the save's {}", event_, edited));
        if (!error.empty()) return fault(fmt::format("the game did not start with {}: {}", edited, error));
        if (!driver_.showsText(lang("server.saveDamaged"))) return;
        const std::string setAside = fmt::format("{}.damaged-{}", save, ++setAside_);
        if (readFile(setAside) != edit->text)
            fault(fmt::format("with {}, {} is not the save as it was left", edited, setAside));
    }

    void fault(const std::string& what) {
        if (report_.faults.insert(what).second)
            printLogLine(LogLevel::Error, fmt::format("event {}: {}", event_, what));
    }

    MonkeyReport& report() { return report_; }

private:
    std::string savePath() const {
        const ClientOptions& options = driver_.options();
        return options.dataDir + "/server/" + offline::saveNameOf(options.scenario, packagedDataDir() + "/scenarios");
    }

    Driver& driver_;
    Monkey monkey_;
    Random edits_;  ///< apart from the monkey's, so that editing the save leaves the play as it was
    MonkeyReport report_;
    std::uint64_t event_ = 0;
    int setAside_ = 0;  ///< saves set aside so far, which numbers the next one
};

}  // namespace

MonkeyReport runMonkey(Driver& driver, std::uint64_t events, std::uint64_t seed, std::uint64_t restarts) {
    MonkeyRun run(driver, seed);
    // The unreliable line fills the log with warnings, and they are no faults.
    const LogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Missing && !namesArtOfTheLargestInt(message)) run.fault(std::string(message));
    });
    const std::uint64_t stretch = events / (restarts + 1);
    for (std::uint64_t restart = 0; restart < restarts; ++restart) {
        run.play(stretch);
        run.restartWithEditedSave();
    }
    run.play(events - stretch * restarts);
    return std::move(run.report());
}

}  // namespace kingdom
