/*
 * Checks the spoiler that turns good server answers into bad ones. One test shows that it passes
 * answers through until a share is set; the other sets the share to 1 and counts, over many
 * rounds, how often each known kind of damage appears. Each spoiled answer must still parse as
 * JSON.
 */
#include "offline/hostile_answers.h"

#include <functional>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace kingdom::offline {
namespace {

using nlohmann::json;

// Holds a number, a text, a record and a list with an id, so that each kind of damage below has
// something to act on.
constexpr const char* kAnswer = R"({"ok":true,"set":{"user":{"user":{"uid":5,"name":"Ann"},"heroes":[{"id":1}]}}})";
constexpr const char* kOtherAnswer = R"({"ok":true,"update":{"chat":{"unread":2}}})";

/// Null where there is nothing.
json at(const json& value, const char* pointer) {
    // The lookup is guarded because `at` throws on a missing path, and the checks below look for
    // paths that most kinds of damage do not leave behind.
    const json::json_pointer place(pointer);
    return value.contains(place) ? value.at(place) : json();
}

TEST(HostileAnswers, LeaveAnswersAsTheyAreWithoutAShare) {
    Random random(1);
    HostileAnswers hostile(random);
    for (int round = 0; round < 100; ++round) EXPECT_EQ(hostile.spoil(kAnswer), kAnswer);
}

TEST(HostileAnswers, SpoilEveryAnswerInEachWayAndStillWriteJson) {
    struct Way {
        const char* name;
        std::function<bool(const json& spoiled)> shows;
        int seen = 0;
    };
    Way ways[] = {
        {"bare",
         [](const json& spoiled) {
             // The nested braces build the object {"ok": true}, not a list.
             return spoiled == json{{"ok", true}};
         }},
        {"another answer", [](const json& spoiled) { return spoiled == json::parse(kOtherAnswer); }},
        {"refused with an unknown key",
         [](const json& spoiled) { return at(spoiled, "/error/type") == 1 && at(spoiled, "/error/msg") != ""; }},
        {"session ended", [](const json& spoiled) { return at(spoiled, "/error/type") == 2; }},
        {"a number as a text", [](const json& spoiled) { return at(spoiled, "/set/user/user/uid") == "5"; }},
        {"a text as a number", [](const json& spoiled) { return at(spoiled, "/set/user/user/name").is_number(); }},
        {"a list for a record", [](const json& spoiled) { return at(spoiled, "/set/user/user").is_array(); }},
        {"a record for a list", [](const json& spoiled) { return at(spoiled, "/set/user/heroes").is_object(); }},
        {"a record left out", [](const json& spoiled) { return at(spoiled, "/set/user/user").size() == 1; }},
        {"the id too large to count",
         [](const json& spoiled) { return at(spoiled, "/set/user/heroes/0/id") == 1e308; }},
        {"the uid a sliver", [](const json& spoiled) { return at(spoiled, "/set/user/user/uid") == 1e-9; }},
        {"the uid not a number", [](const json& spoiled) { return at(spoiled, "/set/user/user/uid") == "NaN"; }},
    };

    Random random(3);
    HostileAnswers hostile(random);
    hostile.setShare(1);
    for (int round = 0; round < 1000; ++round) {
        // Makes this answer known to `hostile` first; otherwise it could not turn up in place of
        // `kAnswer`.
        hostile.spoil(kOtherAnswer);
        const std::string spoiled = hostile.spoil(kAnswer);
        ASSERT_NE(spoiled, kAnswer);
        // With exceptions turned off, a parse failure gives a discarded value, so the assertion
        // can print the offending text.
        const json parsed = json::parse(spoiled, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << spoiled;
        for (Way& way : ways) way.seen += way.shows(parsed) ? 1 : 0;
    }
    // The ways come up by chance, hence the many rounds before each is required to have been seen
    // once.
    for (const Way& way : ways) EXPECT_GT(way.seen, 0) << way.name;
}

}  // namespace
}  // namespace kingdom::offline
