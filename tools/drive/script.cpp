/*
 * Runs one line of a drive script against the driver. The line is split into a step name and its
 * arguments, the name is looked up in a table, and the function found there acts on the driver or
 * checks what it shows. Each step function answers with an Outcome, which runStep() turns into the
 * plain string its caller reads, empty for success. Most expectations wait for their condition, so
 * that a script need not time the frames itself.
 */
#include "drive/script.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/file_io.h"
#include "base/number.h"
#include "base/string_tools.h"
#include "catalog/lang.h"
#include "drive/driver.h"
#include "engine/input/input.h"
#include "offline/hostile_answers.h"
#include "protocol/in_process_transport.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

/// Why a step failed; "" when it did not, and nothing when its arguments do not have the step's form.
using Outcome = std::optional<std::string>;

// This holds an empty string, which is not the same as an empty optional: returning std::nullopt
// instead would report a step that worked as badly written.
const Outcome kPassed = "";
// The bound on the magnitude of each number in a script, coordinates and seconds alike.
constexpr double kLargestNumber = 1e7;

Outcome check(bool passed, std::string_view failure, std::string_view subject) {
    return passed ? "" : fmt::format("{} {}", failure, subject);
}

// Runs of spaces leave empty pieces in the split, which are dropped, so "10  20" still gives two
// words.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (const std::string_view word : split(text, ' ')) {
        if (!word.empty()) words.emplace_back(word);
    }
    return words;
}

/// Empty unless `text` is exactly `count` numbers.
std::vector<double> numbersOf(std::string_view text, std::size_t count) {
    std::vector<double> numbers;
    for (const std::string& word : wordsOf(text)) {
        const auto number = parseNumber(word);
        if (!number || std::abs(*number) > kLargestNumber) return {};
        numbers.push_back(*number);
    }
    return numbers.size() == count ? numbers : std::vector<double>();
}

// Exactly one number, zero or more; a negative one is refused here, so that the steps which pass
// time never get it.
std::optional<double> secondsOf(std::string_view text) {
    const std::vector<double> numbers = numbersOf(text, 1);
    return numbers.empty() || numbers[0] < 0 ? std::nullopt : std::optional(numbers[0]);
}

// Two numbers make a point, and anything else is taken for a node path. So "10 20" taps a place,
// while "10 20 30" fails with the message about a path, not with the step's form.
Outcome tap(Driver& driver, std::string_view target) {
    const std::vector<double> point = numbersOf(target, 2);
    if (point.empty()) return check(driver.tap(target), "nothing on the screen has the path", target);
    driver.tap(Vec2(point[0], point[1]));
    return kPassed;
}

Outcome dragNode(Driver& driver, std::string_view arguments) {
    const std::string_view path = arguments.substr(0, arguments.find(' '));
    const std::vector<double> n = numbersOf(arguments.substr(path.size()), 3);
    // A number in the place of the path means a point drag with a wrong count: "10 20 30 40" is
    // not five numbers, so it lands here with "10" as its path. Showing the form helps more than
    // saying that no node is called "10".
    if (n.empty() || n[2] < 0 || parseNumber(path)) return std::nullopt;
    const std::optional<VisibleNode> target = driver.find(path);
    if (target) driver.drag(target->rect.center(), target->rect.center() + Vec2(n[0], n[1]), n[2]);
    return check(target.has_value(), "nothing on the screen has the path", path);
}

Outcome drag(Driver& driver, std::string_view arguments) {
    const std::vector<double> n = numbersOf(arguments, 5);
    if (n.empty()) return dragNode(driver, arguments);
    if (n[4] < 0) return std::nullopt;
    driver.drag({n[0], n[1]}, {n[2], n[3]}, n[4]);
    return kPassed;
}

Outcome type(Driver& driver, std::string_view text) {
    if (!driver.client().director().input().focus()) return "no input box has the focus";
    driver.type(text);
    return kPassed;
}

Outcome back(Driver& driver, std::string_view) {
    // The result of the wait is not looked at: the step goes back and passes even if touches are
    // still blocked by then.
    driver.waitUntil([&] { return !driver.client().director().input().isTouchBlocked(); });
    driver.back();
    return kPassed;
}

// The driver's method is a template argument, so that wait and skip share the check of the seconds
// and still fit the plain function pointer in the table.
template <void (Driver::*Pass)(double)>
Outcome passTime(Driver& driver, std::string_view argument) {
    const auto seconds = secondsOf(argument);
    if (!seconds) return std::nullopt;
    (driver.*Pass)(*seconds);
    return kPassed;
}

Outcome open(Driver& driver, std::string_view arguments) {
    const std::vector<std::string> words = wordsOf(arguments);
    // The first word exists because runStep() does not call a step that has a form with empty
    // arguments. The remaining words are passed to the view as its arguments.
    const bool opened = dorv().show(words.front(), std::span(words).subspan(1));
    driver.frame();
    return check(opened, "cannot open", arguments);
}

Outcome expectView(Driver& driver, std::string_view path) {
    if (driver.waitUntil([path] { return dorv().isActivate(path); })) return kPassed;
    return fmt::format("{} is not open, only {}", path, fmt::join(dorv().viewPool(), ", "));
}

// Waits for the view to go, so a view that was never open passes as well.
Outcome expectNoView(Driver& driver, std::string_view path) {
    return check(driver.waitUntil([path] { return !dorv().isActivate(path); }), "still open:", path);
}

Outcome expectText(Driver& driver, std::string_view text) {
    return check(driver.waitUntil([&] { return driver.showsText(text); }), "nothing on the screen says", text);
}

Outcome expectKey(Driver& driver, std::string_view arguments) {
    const std::vector<std::string> words = wordsOf(arguments);
    // The words after the key are the values for its text, so a value cannot contain a space. The
    // check is left to expectText(), whose failure quotes the finished text and not the key.
    return expectText(driver, langWith(words.front(), std::vector<TextValue>(words.begin() + 1, words.end())));
}

Outcome expectNoText(Driver& driver, std::string_view text) {
    return check(driver.waitUntil([&] { return !driver.showsText(text); }), "the screen still says", text);
}

Outcome expectNode(Driver& driver, std::string_view path) {
    return check(driver.waitUntil([&] { return driver.find(path).has_value(); }), "nothing on the screen has the path",
                 path);
}

Outcome expectNoNode(Driver& driver, std::string_view path) {
    return check(driver.waitUntil([&] { return !driver.find(path); }), "still on the screen:", path);
}

// Unlike the other expectations this looks once, without waiting, so a script must let the screen
// settle first.
Outcome expectFit(Driver& driver, std::string_view) {
    const std::vector<std::string> texts = driver.overflowingTexts();
    return check(texts.empty(), "too long for its box:", fmt::format("{}", fmt::join(texts, ", ")));
}

Outcome shot(Driver& driver, std::string_view file) {
    return check(driver.client().director().saveScreenshot(std::string(file)), "cannot write", file);
}

Outcome dump(Driver& driver, std::string_view file) {
    const std::string json = describeAsJson(visibleNodes(driver.client().director().scene()));
    // A file name of "-" prints the list to standard output.
    if (file == "-") return check(std::fputs(json.c_str(), stdout) >= 0, "cannot write", "the output");
    return check(writeFileAtomically(std::string(file), json), "cannot write", file);
}

std::optional<LineConditions> lineConditionsOf(std::string_view name) {
    if (name == "ok") return LineConditions();
    if (name == "refusing") return LineConditions::refusing();
    if (name == "silent") return LineConditions::silent();
    if (name == "losing") return LineConditions::losingAnswers();
    // The rest is cut from the space on, so "late 2.5" hands " 2.5" to secondsOf(), which ignores
    // the leading space. A bare "late" has no space to match and ends as an unknown name.
    const auto seconds = name.starts_with("late ") ? secondsOf(name.substr(name.find(' '))) : std::nullopt;
    return seconds ? std::optional(LineConditions::late(*seconds)) : std::nullopt;
}

/// "hostile" is a sound line to a server that spoils a share of its answers; the other lines lead to a fair one.
Outcome line(Driver& driver, std::string_view name) {
    const bool hostile = name == "hostile";
    const auto conditions = hostile ? LineConditions() : lineConditionsOf(name);
    // The name is checked before the line, so a misspelt one is answered with the form whichever
    // server the client talks to.
    if (!conditions) return std::nullopt;
    if (!driver.client().line()) return "only the line to the built-in server can be changed";
    driver.setLine(*conditions);
    // Set on each change, including to 0, so that leaving "hostile" for another line also stops
    // the spoiling of answers.
    driver.setHostility(hostile ? offline::kHostileShare : 0);
    return kPassed;
}

Outcome restart(Driver& driver, std::string_view) {
    // The driver's error text serves as the outcome as it is: empty when the game started again.
    return driver.restart();
}

struct Step {
    std::string_view name;
    // Besides being shown in messages, this decides whether the step must have arguments or must
    // have none.
    std::string_view form;  ///< of its arguments; empty when it takes none
    Outcome (*run)(Driver&, std::string_view arguments);
};

// Names are compared whole, so the order of the rows does not matter. A new step needs a row here,
// with an empty form only if its function ignores the arguments.
constexpr Step kSteps[] = {
    {"tap", "X Y | NODE/PATH", tap},
    {"drag", "X1 Y1 X2 Y2 SECONDS | NODE/PATH DX DY SECONDS", drag},
    {"type", "TEXT", type},
    {"back", "", back},
    {"wait", "SECONDS", passTime<&Driver::wait>},
    {"skip", "SECONDS", passTime<&Driver::skip>},
    {"open", "DOTTED.VIEW [ARG...]", open},
    {"expect-view", "DOTTED.VIEW", expectView},
    {"expect-no-view", "DOTTED.VIEW", expectNoView},
    {"expect-text", "TEXT", expectText},
    {"expect-no-text", "TEXT", expectNoText},
    {"expect-key", "KEY [VALUE...]", expectKey},
    {"expect-node", "NODE/PATH", expectNode},
    {"expect-no-node", "NODE/PATH", expectNoNode},
    {"expect-fit", "", expectFit},
    {"shot", "FILE.png", shot},
    {"dump", "FILE.json", dump},
    {"line", "ok | late SECONDS | refusing | silent | losing | hostile", line},
    {"restart", "", restart},
};

}  // namespace

// Blank lines and those that begin with "#" pass without doing anything. A "#" further along
// belongs to the arguments, so a remark cannot follow a step on its line.
std::string runStep(Driver& driver, std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.starts_with('#')) return "";
    const std::string_view name = line.substr(0, line.find(' '));
    const std::string_view arguments = trimmed(line.substr(name.size()));

    const Step* step =
        std::find_if(std::begin(kSteps), std::end(kSteps), [&](const Step& s) { return s.name == name; });
    if (step == std::end(kSteps)) return fmt::format("there is no step \"{}\"", name);
    // Arguments must be present exactly when the step has a form; otherwise it is not run. "wait"
    // alone gives "expected: wait SECONDS", and so does "wait soon", which passTime() turns down
    // itself. Functions that take the first word of their arguments depend on this check.
    const Outcome outcome = arguments.empty() == step->form.empty() ? step->run(driver, arguments) : std::nullopt;
    return outcome ? *outcome : fmt::format("expected: {} {}", name, step->form);
}

}  // namespace kingdom
