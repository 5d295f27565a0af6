/*
 * Replaces some of the server's answers with broken ones. `HostileAnswers` remembers each answer
 * as it was meant and draws whether to spoil it; a short-lived `Spoiler` then picks one of its
 * ways at random. Some ways swap the whole text, while the others parse it, gather the values of
 * its state, alter one that fits and write the answer out again.
 */
#include "offline/hostile_answers.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/number.h"
#include "protocol/wire.h"

namespace kingdom::offline {
namespace {

using nlohmann::json;

constexpr std::string_view kBareAnswer = R"({"ok":true})";
constexpr double kTextForNumber = 7;
constexpr std::size_t kLongKeyCharacters = 4000;
constexpr double kLargestExactWhole = 9007199254740992;  // 2^53

/// A value inside the state of an answer, and where it sits.
struct Spot {
    json* value;
    json* parent;     ///< the record or list that holds it
    std::string key;  ///< its name in a record; empty in a list
};

// Goes depth first and lists a record or list before what it holds. A plain value has no children
// and adds nothing.
void collect(json& parent, std::vector<Spot>& spots) {
    if (parent.is_object()) {
        for (auto& [key, value] : parent.items()) {
            spots.push_back({&value, &parent, key});
            collect(value, spots);
        }
    } else if (parent.is_array()) {
        for (json& value : parent) {
            spots.push_back({&value, &parent, ""});
            collect(value, spots);
        }
    }
}

/// Every value below the groups of "set" and "update", the groups' fields included.
std::vector<Spot> spotsOf(json& answer) {
    std::vector<Spot> spots;
    for (const char* part : {"set", "update"}) {
        // `contains` is asked first because `[]` on a mutable json object would insert a null
        // under a missing name.
        if (!answer.contains(part) || !answer[part].is_object()) continue;
        // The groups themselves are no spots: in {"set":{"user":{"level":5}}} `level` can be
        // spoilt, but `user` cannot be dropped whole.
        for (auto& [group, fields] : answer[part].items()) collect(fields, spots);
    }
    return spots;
}

/// A key that looks like a catalogue's and is in none: one of a later version, or one of any length.
std::string unknownKey(Random& random) {
    if (random.chance(0.5)) return fmt::format("server.rule{}Refused", random.between(0, 9999));
    return "server." + std::string(kLongKeyCharacters, 'x');
}

// Works on the caller's string in place and holds references only, so it must not outlive the call
// that made it.
class Spoiler {
public:
    Spoiler(Random& random, std::string& answer, const std::string& previous)
        : random_(random), answer_(answer), previous_(previous) {}

    void run() {
        using Way = void (Spoiler::*)();
        // The draw follows the size of this table, so a new way needs only its entry here.
        static constexpr Way kWays[] = {
            &Spoiler::bare,         &Spoiler::anotherAnswer,  &Spoiler::dropRecord,    &Spoiler::numberAsText,
            &Spoiler::textAsNumber, &Spoiler::listForRecord,  &Spoiler::recordForList, &Spoiler::unknownRefusal,
            &Spoiler::endSession,   &Spoiler::impossibleSize,
        };
        (this->*kWays[random_.next() % std::size(kWays)])();
    }

private:
    void bare() { answer_ = kBareAnswer; }
    // The first answer remembered has none before it, so the bare one stands in.
    void anotherAnswer() { answer_ = previous_.empty() ? std::string(kBareAnswer) : previous_; }
    void unknownRefusal() { answer_ = wire::writeRefusal({.message = unknownKey(random_)}); }
    void endSession() { answer_ = wire::writeRefusal({wire::Refusal::kNoSession, "server.noSession"}); }

    // Takes out any named field, a number or text as well as a record. Items of a list do not
    // qualify, as they have no key to erase by.
    void dropRecord() {
        change([](const Spot& spot) { return spot.parent->is_object(); },
               [](const Spot& spot) { spot.parent->erase(spot.key); });
    }
    void numberAsText() {
        change([](const Spot& spot) { return spot.value->is_number(); },
               [](const Spot& spot) { *spot.value = numberText(spot.value->get<double>()); });
    }
    void textAsNumber() {
        change([](const Spot& spot) { return spot.value->is_string(); },
               [](const Spot& spot) { *spot.value = kTextForNumber; });
    }
    // The new value may also be the text "NaN", so the kind can change along with the size.
    void impossibleSize() {
        change([](const Spot& spot) { return spot.value->is_number(); },
               [this](const Spot& spot) { *spot.value = impossibleNumber(random_); });
    }
    void listForRecord() {
        change([](const Spot& spot) { return spot.value->is_object(); },
               [](const Spot& spot) {
                   *spot.value = json::array({1, 2, 3});
               });
    }
    void recordForList() {
        change([](const Spot& spot) { return spot.value->is_array(); },
               [](const Spot& spot) {
                   *spot.value = json::object({{"id", "1"}});
               });
    }

    /// Changes one value that `fits`, chosen at random; an answer without one is left bare.
    void change(const std::function<bool(const Spot&)>& fits, const std::function<void(const Spot&)>& spoil) {
        json parsed = json::parse(answer_, nullptr, false);
        // Text that does not parse, and an answer without a true "ok" such as a refusal, go out
        // unchanged.
        if (parsed.is_discarded() || !parsed.value("ok", false)) return;
        std::vector<Spot> spots = spotsOf(parsed);
        // Filtered before the draw, so that the choice falls only on values this way can spoil.
        std::erase_if(spots, [&](const Spot& spot) { return !fits(spot); });
        if (spots.empty()) return bare();
        spoil(spots[random_.next() % spots.size()]);
        // Invalid UTF-8 is written as replacement characters; the default handler would throw
        // instead.
        answer_ = parsed.dump(-1, ' ', false, json::error_handler_t::replace);
    }

    Random& random_;
    std::string& answer_;
    const std::string& previous_;
};

}  // namespace

json impossibleNumber(Random& random) {
    // One more outcome than there are numbers: seven numbers and the text make eight, and the
    // index past the end means the text.
    const std::size_t choice = random.next() % (std::size(kImpossibleNumbers) + 1);
    if (choice == std::size(kImpossibleNumbers)) return kNotANumberText;
    const double number = kImpossibleNumbers[choice];
    // Written as a server or a hand writes a whole number, with no decimal point: "2147483647", not "2147483647.0".
    if (number == std::trunc(number) && std::abs(number) <= kLargestExactWhole)
        return static_cast<std::int64_t>(number);
    // Left for 1e-9, which has a fraction, and for 1e308 and -1e308, which count as whole but
    // would overflow a 64-bit integer in the cast above.
    return number;
}

std::string HostileAnswers::spoil(std::string answer) {
    // Answers that pass while the share is 0 are not remembered, so `previous_` can be older than
    // the last answer once the share is raised.
    if (share_ <= 0) return answer;
    // Stored before any spoiling and whether or not it happens: after answers A and B, a swap for
    // B gives A as it was meant.
    const std::string meantBefore = std::exchange(previous_, answer);
    if (random_.chance(share_)) Spoiler(random_, answer, meantBefore).run();
    return answer;
}

}  // namespace kingdom::offline
