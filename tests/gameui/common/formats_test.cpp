/*
 * Checks the helpers that turn numbers, times, records and lists into other forms, and the
 * diagnostics that are saved after a failed request. Most tests loop over a table of inputs and
 * exact results, so a new edge case is usually one more entry. The three suites share the toolkit
 * fixture, from which they take the text catalogue, the clocks, the log, the server and the state.
 * Several list tests also check whether a result shares its objects with the input, since callers
 * may alter what they get.
 */
#include "gameui/common/formats.h"

#include <map>
#include <set>

#include "gameui/common/diagnostics.h"
#include "gameui/common/lists.h"
#include "gameui/common/record_literal.h"
#include "protocol/records/user.h"
#include "services/player_proxy.h"
#include "support/gameui/toolkit_test.h"
#include "tolmmvc/popup_proxy.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;
using testing::UnorderedElementsAre;

// A list of pairs rather than a map: entries run in the written order, and the input type needs
// neither ordering nor hashing.
template <class In, class Out = std::string>
using Cases = std::vector<std::pair<In, Out>>;

using FormatsTest = ToolkitTest;
using ListsTest = ToolkitTest;
using DiagnosticsTest = ToolkitTest;

TEST_F(FormatsTest, Numbers) {
    // Whole numbers show no decimals, positive fractions show two. Rounding comes before grouping,
    // so 999.999 becomes "1,000.00". Negative fractions are cut towards zero instead, and -0.5
    // must not come out as "-0".
    const Cases<double> separated = {{100, "100"},
                                     {1000, "1,000"},
                                     {-100000, "-100,000"},
                                     {0.5, "0.50"},
                                     {12.3456, "12.35"},
                                     {5.001, "5.00"},
                                     {1.999, "2.00"},
                                     {999.999, "1,000.00"},
                                     {-100.5, "-100"},
                                     {-0.5, "0"},
                                     {1e15, "1,000,000,000,000,000"}};
    for (const auto& [number, text] : separated) EXPECT_EQ(formatNum(number), text);
    // Text passes through unchanged, even when it reads as a number.
    EXPECT_EQ(formatNum("1000"), "1000");

    // Eleven is written without a leading one. Zero, fractions and 100 lie outside the range and
    // give "0".
    const Cases<double> numerals = {{1, "一"},      {10, "十"}, {11, "十一"}, {90, "九十"},
                                    {23, "二十三"}, {0, "0"},   {2.5, "0"},   {100, "0"}};
    for (const auto& [number, text] : numerals) EXPECT_EQ(toNumberStr(number), text);
    // Unlike toNumberStr, which writes 11, getChineseNum has no answer for it.
    EXPECT_EQ(getChineseNum(11), std::nullopt);

    // 10000 is still written out, while 12345 / 1000 is cut to 12.3. Text that reads as a number
    // is treated as one, hence "09" gives "9"; other text is kept.
    const Cases<TextValue> counts = {{10000, "10000"}, {12345, "12.3K"}, {"12345", "12.3K"}, {"09", "9"}, {"x", "x"}};
    for (const auto& [count, text] : counts) EXPECT_EQ(transformBagNum(count), text);

    // Values outside 1 to 5 wrap to the opposite end: 0 gives 5, and 6 gives 1.
    EXPECT_THAT((std::vector{numberRound(0, 1, 5), numberRound(6, 1, 5), numberRound(3, 1, 5)}), ElementsAre(5, 1, 3));
    EXPECT_EQ(getMinNum(3, -1.5, 2), -1.5);
    EXPECT_EQ(getMaxNum(3, -1.5, 2), 3);
    EXPECT_EQ(getMaxNum(), std::nullopt);
}

TEST_F(FormatsTest, ANumberFromTheCatalogue) {
    addTexts(R"({"size": "26.5", "word": "big"})");
    EXPECT_EQ(toNumber("size", 1), 26.5);
    // The fallback serves for absent keys. A key whose text is no number gives nullopt, not the 1
    // passed here.
    EXPECT_EQ(toNumber("word", 1), std::nullopt);
    EXPECT_EQ(toNumber("absent", 1), 1);
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(FormatsTest, DurationsShowTheirTwoLargestUnits) {
    // 90061 is a day, an hour, a minute and a second, of which the last two are dropped. Part
    // seconds round up, so 59.2 turns into a full minute and 0.4 into "1s"; negative times count
    // as zero.
    const Cases<double> cases = {{90061, "1d1h"}, {86400, "1d0h"}, {86399, "23h59m"}, {3600, "1h0m"}, {61, "1m1s"},
                                 {59.2, "1m0s"},  {0.4, "1s"},     {0, "0s"},         {-5, "0s"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(showTime(seconds), text);
}

TEST_F(FormatsTest, DatesAreInTheDevicesZone) {
    EXPECT_EQ(reallyTime("20260107", 10), SteppedClocks::kDefaultStart);
    EXPECT_EQ(reallyTime("2026"), std::nullopt);
    // Moving the zone by two hours and leaving the hour to its default must cancel out, as the
    // same instant is expected.
    clocks.offset = 2 * 3600;
    EXPECT_EQ(reallyTime("20260107"), SteppedClocks::kDefaultStart);

    // The result is 8 minus the zone, brought back within a day: for -5 that is 13, which becomes
    // 13 - 24 = -11.
    for (const auto& [zone, offset] : Cases<double, double>{{8, 0}, {0, 8}, {9.5, -1.5}, {-5, -11}}) {
        clocks.offset = static_cast<int>(zone * 3600);
        EXPECT_EQ(setTimeOffset(), offset);
    }
}

TEST_F(FormatsTest, InputChecks) {
    // Mail addresses are searched for inside the text and need two characters after a dot.
    // Password length counts bytes, 6 to 20, so two Chinese characters of three bytes each pass.
    // For checkNone spaces are blank but a tab is not.
    const struct {
        bool (*check)(std::string_view);
        std::vector<std::string> good, bad;
    } cases[] = {
        {checkIsGoodEamil, {"a@b.cd", "to a+1@b.c.de now", "@ x@y.12"}, {"", "a@bcd", "@b.cd", "a@.cd", "a@b.c"}},
        {checkIsGoodPWD, {"123456", std::string(20, 'x'), "密码"}, {"12345", std::string(21, 'x')}},
        {checkNum, {"007"}, {"", "1.5", "-1", "1 "}},
        {checkNone, {"", "   "}, {" a ", "\t"}}};
    for (const auto& [check, good, bad] : cases) {
        for (const std::string& text : good) EXPECT_TRUE(check(text)) << text;
        for (const std::string& text : bad) EXPECT_FALSE(check(text)) << text;
    }
}

TEST_F(FormatsTest, RecordLiteralsAreParsedWholeOrNotAtAll) {
    // Unbroken lists become arrays; a gap or a named key makes an object with keys from 1. A nil
    // uses up its position without being stored, which is why false stands under "3".
    const Cases<std::string> good = {{"{['r']= 255 ,[\"g\"]= +2e1 ; b = - .5, }", R"({"b":-0.5,"g":20.0,"r":255.0})"},
                                     {"{true, 'a\\n\\'', {}}", R"([true,"a\n'",{}])"},
                                     {"{1, nil, false, [7] = 2, x = nil}", R"({"1":1.0,"3":false,"7":2.0})"},
                                     {" 12 ", "12.0"},
                                     {"nil", "null"}};
    for (const auto& [text, json] : good) EXPECT_EQ(strToTable(text).view().json(), json) << strToTable(text).error;

    // Names, sums and calls are refused, not evaluated. The hundred thousand open braces have to
    // end in an ordinary failure, so the parser may not recurse as deep as its input asks.
    const std::string bad[] = {"",    "1 2",    "1+2",  "x",       "{a = run()}",  "{1 2}",
                               "{,}", "{a = 1", "'x\\", "'\\x41'", "{[true] = 1}", std::string(100000, '{')};
    for (const std::string& text : bad) EXPECT_FALSE(strToTable(text)) << text.substr(0, 20);
}

TEST_F(ListsTest, SplittingAndGrouping) {
    EXPECT_THAT(split("a::::b.", "::"), Optional(ElementsAre("a", "", "b.")));
    EXPECT_THAT(split("", ","), Optional(ElementsAre("")));
    // Both arguments are taken as text: "1020" cut at each "0" leaves an empty last piece.
    EXPECT_THAT(split(1020, 0), Optional(ElementsAre("1", "2", "")));
    EXPECT_EQ(split("a", ""), std::nullopt);

    const std::vector<int> five{1, 2, 3, 4, 5};
    EXPECT_THAT(splitList(five, 3), Optional(ElementsAre(ElementsAre(1, 2, 3), ElementsAre(4, 5))));
    EXPECT_EQ(splitList(five, 0), std::nullopt);
    // An empty list gives nullopt, just like a group size of 0, and not an empty result.
    EXPECT_EQ(splitList(std::vector<int>{}, 3), std::nullopt);
    // Takes positions 1 to 3, both included, and leaves out the gap at the second.
    EXPECT_THAT(createSplit(std::vector<std::optional<int>>{1, {}, 3, 4}, 1, 3), ElementsAre(1, 3));
    EXPECT_EQ(tableLen(&five), 5);
    EXPECT_EQ(tableLen(static_cast<std::vector<int>*>(nullptr)), 0);

    // Groups of two put the fifth element alone in the third group. Its key is 5, since list keys
    // count from 1.
    EXPECT_EQ(groupingList(five, 2).at(2).at(0).curKey, 5);
    const std::map<std::string, std::shared_ptr<int>> shared{{"a", std::make_shared<int>(7)}};
    const auto entry = groupingList(shared, 2).at(0).at(0);
    EXPECT_EQ(*entry.curVal, 7);
    // The value is equal but held by another pointer: grouping copies what a shared pointer refers
    // to.
    EXPECT_NE(entry.curVal, shared.at(entry.curKey));
}

TEST_F(ListsTest, ExiledHeroesGoLastInTheirOrder) {
    struct Hero {
        int id;
        bool isExiling;
    };
    std::vector<std::shared_ptr<Hero>> heroes;
    for (int id = 1; id <= 4; ++id) heroes.push_back(std::make_shared<Hero>(Hero{id, id % 2 == 1}));
    std::vector<int> ids;
    // Zeroes the ids of the returned heroes while reading them; that heroes[0] keeps its id
    // afterwards shows that the sort returns copies.
    for (const auto& hero : servantExileSort(heroes)) ids.push_back(std::exchange(hero->id, 0));
    EXPECT_THAT(ids, ElementsAre(2, 4, 1, 3));
    EXPECT_EQ(heroes[0]->id, 1);
}

TEST_F(ListsTest, RandomOrdersAreEquallyLikely) {
    std::map<std::vector<int>, int> seen;
    for (int round = 0; round < 6000; ++round) {
        // shuffle empties the list it is given, so each round needs a fresh one.
        std::vector<int> list{1, 2, 3};
        ++seen[shuffle(list)];
        ASSERT_THAT(list, IsEmpty());
    }
    EXPECT_EQ(seen.size(), 6);
    // 6000 rounds over 6 orders make 1000 each, with a standard deviation of about 29, so the
    // tolerance of 100 is some three and a half deviations.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 100);

    EXPECT_THAT(randomx(1, 3, 3), UnorderedElementsAre(1, 2, 3));
    // Four different numbers cannot come from three, and the answer is then empty rather than a
    // shorter draw.
    EXPECT_THAT(randomx(1, 3, 4), IsEmpty());
    EXPECT_THAT(randomx(1, 3, -1), IsEmpty());
}

TEST_F(DiagnosticsTest, ObjectText) {
    // Booleans are left out, but their places still count, so 0.25 keeps key 3. Quotes inside a
    // string are written as they are, and a value that is no table gives the error text.
    const Cases<std::string> cases = {
        {"[]", "{}"},
        {"[true]", "{}"},
        {R"(["a\"b", false, 0.25, 1e15, ""])", R"({"1":"a"b","3":0.25,"4":1e+15,"5":""})"},
        {R"({"a": {"on": true}, "b": 5.0})", R"({"a":{},"b":5})"},
        {"5", "table parse error"}};
    for (const auto& [json, text] : cases) EXPECT_EQ(newTableToStr(parseValue(json).view()), text);
}

TEST_F(DiagnosticsTest, TheSnapshotHoldsTheWatchedFieldsOfTheFailedExchange) {
    hub.getProxy<PlayerProxy>();
    int closed = 0;
    hub.getProxy<PopupProxy>().subscribe(hub, closeBreakLineDialog, [&] { ++closed; });
    // Sound JSON, but no answer: it lacks "ok".
    server.reply = R"({"set": {"user": {"a": 1, "b": 2, "c": 3}}, "update": {"user": {"b": {"x": "y"}}}})";
    network.send(cs::user::adok, {});
    for (int frame = 0; frame < 3; ++frame) network.poll(kFrameInterval);

    saveHttpError();
    EXPECT_EQ(closed, 0) << "before the login";

    state.set(R"({"user": {"user": {"uid": 1}}})");
    saveHttpError();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Config().HTTP_ERROR, "{}");

    // The watch list is JSON inside a JSON string. Field c was received but is not watched, d is
    // watched but was not received, and for b the value under "update" replaces the one under
    // "set".
    state.set(R"({"loginMod": {"listenConfig": {"jsonConfig": "{\"user\": [\"a\", \"b\", \"d\"]}"}}})");
    saveHttpError();
    EXPECT_EQ(Config().HTTP_ERROR, R"({"user.a":1,"user.b":{"x":"y"}})");
}

TEST_F(DiagnosticsTest, OneBlockedActivityOfEachTypeGoes) {
    const auto record = std::make_shared<const int>(0);
    const std::map<int, std::map<int, std::shared_ptr<const int>>> open{
        {1, {{10, record}}}, {2, {{20, record}, {21, record}}}, {3, {{30, record}}}};
    std::set<int> ids{10, 20, 21, 30};
    // Type 1 is exempt: it is missing from the result, and its id 10 is not used up. In type 2 the
    // first match, 20, goes and 21 stays although it is listed too. Type 3 loses its one activity
    // and drops out. The ids that were removed leave the set.
    const auto kept = subActivityId(open, ids, std::set{1});
    EXPECT_THAT(kept, ElementsAre(testing::Pair(2, ElementsAre(testing::Key(21)))));
    EXPECT_NE(kept.at(2).at(21), record);
    EXPECT_THAT(ids, ElementsAre(10, 21));
}

}  // namespace
}  // namespace kingdom::UICommon
