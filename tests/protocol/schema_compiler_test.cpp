/*
 * Feeds small schema texts to the schema compiler and checks the faults it reports and the code it
 * generates. The helper supplies the two root records, parses the text under the file name "a" and
 * checks the result, so a test writes only the records it is about.
 */
#include <gmock/gmock.h>

#include "schema_compiler/generator.h"

namespace kingdom::schema {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/// `text` must define `Group`, the one state group.
Schema compile(std::string_view text) {
    Schema schema;
    parse(schema, "roots", "record SC {\n  group: Group\n}\nrecord CS {}\n");
    parse(schema, "a", text);
    // References are checked only after a clean parse. A record lost to a syntax fault would
    // otherwise also be reported as missing, and the tests expect exactly one error.
    if (schema.errors.empty()) check(schema);
    return schema;
}

TEST(SchemaCompiler, NamesFileAndLineOfEachFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"record Group {}\n\nrecord Group {}", "a:3: `Group` is already defined at a:1"},
        {"record Group {\n  id\n  id = 1\n}", "a:3: `Group` has the field `id` twice"},
        {"record Group {\n  rows: [Row]\n}", "a:2: there is no record `Row`"},
        {"record Group {}\nrecord Spare {}", "a:2: neither root reaches `Spare`"},
        {"record Group {\n  row: Row\n}\nrecord Row {\n  more: [Group]\n}", "a:5: `Group` contains itself"},
        {"record Group {\n  name = \"open\n}", "a:2: expected a field"},
        {"record Group {\n  ids: [number by a, b, c]\n}", "a:2: expected a field"},
        {"# comment\nrecord Group {\n  id", "a:2: this record is never closed"},
        {"recrod Group {}", "a:1: expected `record"},
        {"record Group {\n  a\n  b also a\n}", "a:3: `a` already names another field of `Group`"},
        {"record Group {\n  a also c\n  b also c\n}", "a:3: `c` already names another field of `Group`"},
        {"record Group {\n  a also\n}", "a:2: expected a field"},
    };
    for (const auto& [text, error] : cases) EXPECT_THAT(compile(text).errors, ElementsAre(StartsWith(error)));
}

TEST(SchemaCompiler, CommentsAndPlacesDoNotReachTheOutput) {
    // The second text swaps the two records and adds comments and blank lines, none of which may
    // show in the output. The "#" inside the quotes must not start a comment, and `new`, a C++
    // keyword, gets an underscore.
    const Schema plain = compile("record Group {\n  new = \"#1\"\n  row: Row\n}\nrecord Row {}");
    const Schema commented =
        compile("record Row {}\n\n# Why.\nrecord Group {  # so\n  new = \"#1\"  # how\n  row: Row\n}");
    EXPECT_THAT(generateHeader(plain, "a"), HasSubstr(R"(std::string new_ = "#1";)"));
    EXPECT_EQ(generateHeader(plain, "a"), generateHeader(commented, "a"));
    EXPECT_EQ(generateDescriptors(plain), generateDescriptors(commented));
}

}  // namespace
}  // namespace kingdom::schema
