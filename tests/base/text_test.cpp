/*
 * Checks helpers for UTF-8, numbers, JSON values, path names and clocks by running tables of
 * inputs against expected results. The tests share no state and can run in any order. Many inputs
 * sit right at a limit, next to one just past it, so a change that moves a limit by one shows up
 * here. Loops print the failing input where the assertion alone would not name it.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "base/clocks.h"
#include "base/number.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "base/value.h"

namespace kingdom {
namespace {

// The four characters take one, two, three and four bytes. The prefix counts characters, not
// bytes: three of them are six bytes here.
TEST(Utf8, RoundTripsSequencesOfEveryLength) {
    const std::string text = "aя王😀";
    EXPECT_EQ(utf8::decode(text), U"aя王😀");
    EXPECT_EQ(utf8::encode(U"aя王😀"), text);
    EXPECT_EQ(utf8::prefix(text, 3), "aя王");
}

TEST(Utf8, CountsEachBadByteAsOneReplacement) {
    // Cut short, overlong, a surrogate, beyond Unicode, a stray continuation.
    for (const std::string bad : {"\xE7\x8E", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_FALSE(utf8::isValid(bad));
        // One replacement per byte, not per broken sequence: the surrogate's three bytes give
        // three, and the four bytes beyond Unicode give four.
        EXPECT_EQ(utf8::decode(bad), std::u32string(bad.size(), utf8::kReplacement));
    }
}

// Removing controls takes out more than removing steering does: a tab, a line feed, U+0085 and the
// noncharacters go only with the controls, while the direction marks and the line and paragraph
// separators go with both. The characters just outside the removed ranges, such as U+2027 and
// U+202F, must stay.
TEST(Utf8, PlayerTextLosesWhatIsNotSeenButSteers) {
    const struct {
        const char* text;
        const char* withoutControls;
        const char* withoutSteering;
    } cases[] = {
        {"a\n\tb\x7f c", "ab c", "a\n\tb\x7f c"},
        {"\u202Eevil\u202C name", "evil name", "evil name"},  // an override and its end
        {"\u202A\u202B\u202Dx\u2066\u2067\u2068y\u2069", "xy", "xy"},
        {"one\u2028two\u2029three", "onetwothree", "onetwothree"},
        {"one\u0085two", "onetwo", "one\u0085two"},  // a next line, which ends a line as a line feed does
        {"\u2027\u202F\u2065\u206A\u200F é 王 😀", "\u2027\u202F\u2065\u206A\u200F é 王 😀",
         "\u2027\u202F\u2065\u206A\u200F é 王 😀"},
        {"bad\xE2\x80\n\xFF", "bad\xE2\x80\xFF", "bad\xE2\x80\n\xFF"},  // broken bytes are not characters
        // The noncharacters, which no font has, beside the characters next to them.
        {"a\uFFFEb\uFFFF\U0010FFFF\uFDD0\U0001FFFEc\uFDEF\U0010FFFE", "abc",
         "a\uFFFEb\uFFFF\U0010FFFF\uFDD0\U0001FFFEc\uFDEF\U0010FFFE"},
        {"\uFFFD\uFDCF\uFDF0\uFFFC\U0010FFFD", "\uFFFD\uFDCF\uFDF0\uFFFC\U0010FFFD",
         "\uFFFD\uFDCF\uFDF0\uFFFC\U0010FFFD"},
    };
    for (const auto& [text, withoutControls, withoutSteering] : cases) {
        EXPECT_EQ(utf8::without(text, utf8::isControl), withoutControls) << text;
        EXPECT_EQ(utf8::without(text, utf8::isSteering), withoutSteering) << text;
    }
}

// Fourteen significant digits hide the rounding error of 0.1 + 0.2. They also set where the
// exponent starts: 99999999999999 has fourteen digits and prints plainly, while 1e14 needs fifteen
// and does not. Negative zero loses its sign.
TEST(Numbers, PrintWithFourteenDigitsAndNoNeedlessPoint) {
    const std::pair<double, const char*> cases[] = {{2, "2"},
                                                    {6.5, "6.5"},
                                                    {-0.0, "0"},
                                                    {0.1 + 0.2, "0.3"},
                                                    {99999999999999, "99999999999999"},
                                                    {1e15, "1e+15"},
                                                    {-99999999999999, "-99999999999999"},
                                                    {1e14, "1e+14"},
                                                    {123456789012345, "1.2345678901234e+14"},
                                                    {-7, "-7"},
                                                    {1e300, "1e+300"},
                                                    {-2.5, "-2.5"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(numberText(number), text);
}

TEST(Numbers, ParseOnlyWholeFiniteTexts) {
    EXPECT_EQ(parseNumber(" -1.5e2 "), -150);
    EXPECT_EQ(parseNumber("+7"), 7);
    // Trailing letters, the names of non-finite values, a number too large for a double and a
    // second sign each make the whole text fail.
    for (const char* bad : {"", "1x", "nan", "inf", "1e999", "+-1"}) EXPECT_EQ(parseNumber(bad), std::nullopt) << bad;
}

TEST(Numbers, NarrowAndDivideWithoutUndefinedResults) {
    // A plain cast of a double outside the range of int is undefined in C++, so the value is
    // clamped, and NaN becomes 0.
    EXPECT_EQ(toInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(toInt(std::nan("")), 0);
    // The result takes the sign of the divisor: -1 % 3 would be -1 in C++, but here it is 2. A
    // divisor of 0 gives 0 instead of undefined behaviour.
    EXPECT_EQ(flooredMod(-1, 3), 2);
    EXPECT_EQ(flooredMod(5, 0), 0);
}

TEST(Numbers, AWholeRangeHoldsOnlyWholeNumbersWithinIt) {
    const double nan = std::nan("");
    for (const double inside : {0.0, 1.0, whole::kMostInt}) EXPECT_TRUE(whole::count().holds(inside)) << inside;
    // The last int plus one is the nearest whole number that must fail. NaN must fail too,
    // although a comparison with it is false whichever way it is written.
    for (const double outside : {-1.0, 1e-9, 0.5, whole::kMostInt + 1, 9007199254740992.0, 1e308, -1e308, nan}) {
        EXPECT_FALSE(whole::count().holds(outside)) << outside;
    }
    EXPECT_FALSE(whole::period.holds(1e-7));
    EXPECT_FALSE(whole::period.holds(0));
    EXPECT_TRUE(whole::timeStamp.holds(whole::kLatestTime));
    // The upper end belongs to the range: 12 passes a limit of 12, and 13 gives nothing.
    EXPECT_EQ(wholeWithin(12, whole::count(12)), 12);
    EXPECT_EQ(wholeWithin(13, whole::count(12)), std::nullopt);
    EXPECT_EQ(outOfRange("clock.day", whole::day), R"("clock.day" is no day from 0 to 2932896)");
}

TEST(Values, WrongKindsAndAbsentFieldsReadAsNothing) {
    const ParsedValue parsed = parseValue(R"({"rwd": [{"count": 3}], "off": false, "zero": 0})");
    const ValueView row = parsed.view();
    EXPECT_EQ(row["rwd"][0]["count"].number(), 3);
    // The array is asked for a key, and that missing value for an index. Each step yields nothing
    // instead of failing, so the fallback 1 comes out at the end.
    EXPECT_EQ(row["rwd"]["count"][9].numberOr(1), 1);
    EXPECT_TRUE(row["off"].exists());
    // A false field exists but is not set, while a zero counts as set. Code that tests a number
    // with `isSet` therefore does not skip 0.
    EXPECT_FALSE(row["off"].isSet());
    EXPECT_TRUE(row["zero"].isSet());
}

TEST(Values, BadJsonSaysWhereAndDepthIsBounded) {
    EXPECT_THAT(parseValue("{\n\"a\": }").error, testing::HasSubstr("line 2"));
    // The brackets match, so it is the depth alone that gets this text refused.
    EXPECT_FALSE(parseValue(std::string(100'000, '[') + std::string(100'000, ']')));
    EXPECT_TRUE(parseValue(R"(["\"[[[["])", 1));
    // A text ends at the first quote after an even run of backslashes, and brackets count again after it.
    EXPECT_TRUE(parseValue(R"(["\\\"[[", [1]])", 2));
    // The text holds one escaped backslash and ends at the next quote, so the brackets after it
    // count: three levels against a limit of two.
    EXPECT_FALSE(parseValue(R"(["\\", [[1]]])", 2));
}

TEST(Paths, OnlyPlainNamesAreComponents) {
    EXPECT_TRUE(isPlainPathComponent("hero_33-b.png"));
    // One dot inside a name is fine, but two in a row or one at the start are refused, as are both
    // kinds of slash.
    for (const char* bad : {"", "..", "a..b", "a/b", "a\\b", "a b", "<a>", ".hidden"}) {
        EXPECT_FALSE(isPlainPathComponent(bad)) << bad;
    }
}

TEST(Clocks, DatesFollowTheHandedInZone) {
    SteppedClocks clocks;
    EXPECT_EQ(clocks.localDate(clocks.deviceTime(), "%Y-%m-%d %H"), "2026-01-07 10");
    // The offset is in seconds. Eleven hours back from 10 o'clock crosses midnight, so the date
    // has to change along with the hour.
    clocks.offset = -11 * 3600;
    EXPECT_EQ(clocks.localDate(clocks.deviceTime(), "%Y-%m-%d %H"), "2026-01-06 23");
}

}  // namespace
}  // namespace kingdom
