#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/temp_dir.h"
#include "table_baker/rules.h"

namespace kingdom {
namespace {

// What sound rules give is seen in the shipped tables; a faulty one must stop the build and say where it stands.
TEST(TableRules, AFaultIsNamedWithTheRowThatItSpoils) {
    const TempDir shared;
    shared.write("loop.json", R"({"@include": "loop"})");
    const std::pair<const char*, const char*> cases[] = {
        {R"j([{"@for": {"n": "1..5"}, "need": "=line($n, 1, 10, 3, 30)"}])j", "position 3: formula \"line("},
        {R"([{"@for": {"n": "1..2"}, "id": "=$n"}, {"id": "=$n"}])", "position 2: formula \"$n\""},
        {R"([{"@fro": {"n": "1..5"}}])", "unknown keyword \"@fro\""},
        {R"([{"rwd": {"@for": {"n": "1..5"}}}])", "element of a list"},
        {R"([{"name": "key_{$_id"}])", "\"}\" is missing"},
        {R"([{"@include": "none"}])", "none.json"},
        {R"([{"@include": "loop"}])", "include itself"},
    };
    for (const auto& [rules, message] : cases) {
        const Rule rows = Rule::parse(rules);
        EXPECT_THAT([&] { RuleExpander(shared.path()).expandRows(rows); },
                    testing::ThrowsMessage<RuleError>(testing::HasSubstr(message)));
    }
}

}  // namespace
}  // namespace kingdom
