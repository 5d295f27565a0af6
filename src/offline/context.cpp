/*
 * Passes a rule's calls on to the objects behind them: state and stores to the world, extra output
 * to the answer draft, deeds to the rulebook. What it works out itself is the time, read once at
 * construction, and the session token.
 */
#include "offline/context.h"

#include <cmath>
#include <random>
#include <utility>

#include <fmt/core.h>

#include "base/clocks.h"
#include "base/number.h"
#include "offline/answer_draft.h"
#include "offline/rulebook.h"

namespace kingdom::offline {

// The offset is looked up for now_, so now_ must stay declared before utcOffset_ in the class, as
// members are initialised in that order.
Context::Context(World& world, AnswerDraft& answer, const Rulebook& rules, const Clocks& clocks, Random& random)
    : world_(world),
      answer_(answer),
      rules_(rules),
      random_(random),
      now_(std::floor(clocks.deviceTime())),
      utcOffset_(clocks.utcOffset(now_)) {}

ValueView Context::stored(std::string_view feature) const {
    // world_ is a plain reference and stays mutable even in a const method; as_const selects the
    // read-only access.
    return std::as_const(world_).stores()[feature];
}

Value& Context::store(std::string_view feature) {
    return world_.editStore(feature);
}

double Context::startOfDay() const {
    return offline::startOfDay(now_, utcOffset_);
}

int Context::day() const {
    // With an offset of 7200, the stamp 82800 (23:00 UTC) gives 90000 / 86400, hence day 1.
    return toInt(std::floor((now_ + utcOffset_) / kSecondsPerDay));
}

void Context::report(const Deed& deed) {
    rules_.tell(*this, deed);
}

const std::string& Context::issueToken() {
    // Not from the game's random numbers, which anyone with the seed can repeat.
    std::random_device source;
    return token_ = fmt::format("{:08x}{:08x}{:08x}{:08x}", source(), source(), source(), source());
}

const void* Context::address(StatePlace place) const {
    return world_.state().address(place);
}

bool Context::has(StatePlace place) const {
    return world_.state().has(place);
}

void* Context::edit(StatePlace place) {
    return world_.edit(place);
}

void Context::send(StatePlace place) {
    answer_.send(place);
}

void* Context::reply(StatePlace place, bool adds) {
    return answer_.reply(place, adds);
}

double startOfDay(double stamp, int utcOffset) {
    // For stamp 100000 and offset 7200 the remainder is 107200 - 86400 = 20800, so the result is
    // 79200: 22:00 UTC, which is midnight in that zone.
    return stamp - flooredMod(stamp + utcOffset, kSecondsPerDay);
}

}  // namespace kingdom::offline
