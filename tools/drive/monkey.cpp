#include "drive/monkey.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "base/log.h"
#include "base/string_tools.h"
#include "catalog/lang.h"
#include "catalog/text_key.h"
#include "drive/driver.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/ui/widget.h"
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

class Monkey : public Tracked {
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

}  // namespace

MonkeyReport runMonkey(Driver& driver, std::uint64_t events, std::uint64_t seed) {
    MonkeyReport report;
    std::uint64_t event = 0;
    const auto fault = [&](const std::string& what) {
        if (report.faults.insert(what).second) printLogLine(LogLevel::Error, fmt::format("event {}: {}", event, what));
    };
    // The unreliable line fills the log with warnings, and they are no faults.
    const LogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Missing) fault(std::string(message));
    });

    Director& director = driver.client().director();
    Monkey monkey(driver, seed);
    // The player is told of a save that fails, and what the game had acknowledged may then be lost.
    const std::set<std::string> failedSaves{lang("server.notSaved"), lang("settings.notSaved")};
    dorv().getProxy<PopupProxy>().subscribe(monkey, showTip, [&](const std::string& toast) {
        if (failedSaves.contains(toast)) fault("a save failed: " + toast);
    });
    driver.setLine(LineConditions::unreliable());
    while (++event <= events) {
        monkey.act();
        director.buildDrawList();
        if (event % kEventsPerPicture == 0) director.capture();
        if (const std::string wrong = wrongOnScreen(driver); !wrong.empty()) fault(wrong);
        if (event % 2 == 0 && !monkey.outlastBlock()) {
            fault(fmt::format("touches stay blocked in {}", dorv().viewPool().back()));
        }
    }
    const auto& shown = dorv().everShown();
    report.views.insert(shown.begin(), shown.end());
    return report;
}

}  // namespace kingdom
