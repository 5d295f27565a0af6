// Checks the shipped catalogues themselves, file by file, rather than the look-up that reads them.

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "catalog/locales.h"

namespace kingdom {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::Not;
using testing::StartsWith;

using Texts = std::map<std::string, std::string>;
using Strings = std::vector<std::string>;

// Reads the packaged text files straight from disk and compares each locale with English, then
// pins peculiarities of single locales that a clean-up or a fresh export could lose. The readers
// build on each other: readModule parses one file, readSet names the file of one numbered set, and
// readSets merges a range of them. The TextContent tests run once for each code that locales()
// gives, while the TextOddities tests name their locales themselves. Nothing is cached, so each
// test sees the files as they stand.
constexpr int kSetCount = 7;

// Expects a single root key, the locale, holding a flat object of strings; `at` and `get` throw on
// another shape. Each text must stand on a line of its own, with two more line ends for the
// wrapping: 10 text lines make 12 line ends, and if two of them share a key the map holds 9, which
// asks for 11 and fails. Line breaks within a text are escaped in JSON and do not count.
Texts readModule(const std::string& module, std::string_view localeKey) {
    const auto file = readFile(fmt::format("{}/text/{}.json", packagedDataDir(), module));
    const auto root = nlohmann::json::parse(file.value());
    EXPECT_EQ(root.size(), 1u) << module;
    Texts texts = root.at(localeKey).get<Texts>();
    // The parser would hide a key that stands twice; the line count does not.
    EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(*file, '\n')), texts.size() + 2) << module;
    return texts;
}

// The first set has no number in its file name: set 1 in English is language_en, set 3 is
// language3_en.
Texts readSet(int set, std::string_view locale) {
    return readModule(fmt::format("language{}_{}", set == 1 ? "" : std::to_string(set), locale), locale);
}

Texts readSets(int first, int last, std::string_view locale) {
    Texts all;
    // merge leaves keys that are already present alone, so going from the last set down lets the
    // later set win. A key in sets 1 and 4 keeps the text of set 4.
    for (int set = last; set >= first; --set) all.merge(readSet(set, locale));
    return all;
}

/// The keys that only one of the two holds.
Strings unsharedKeys(const Texts& a, const Texts& b) {
    Texts unshared;
    // value_comp compares keys alone; the default order would also compare texts and report each
    // translated one. Both maps are sorted, as the algorithm requires, and so the keys come out in
    // rising order.
    std::ranges::set_symmetric_difference(a, b, std::inserter(unshared, unshared.end()), a.value_comp());
    Strings keys;
    for (const auto& [key, text] : unshared) keys.push_back(key);
    return keys;
}

Strings matches(const std::string& text, const std::regex& pattern) {
    return {std::sregex_token_iterator(text.begin(), text.end(), pattern), {}};
}

/// Numbered placeholders may move and repeat; format marks take their values in turn, so their order counts.
struct Placeholders {
    // A set, so "<2> and <1>" equals "<1>, <2>, <2>".
    std::set<std::string> numbered;
    // A list in order of appearance, so "%s %d" differs from "%d %s".
    Strings marks;
};

Placeholders placeholdersOf(const std::string& text) {
    // "%%" is matched as a pair so that its second sign cannot start a mark: "100%%d" holds no
    // "%d". It takes no value and is dropped below.
    static const std::regex kPattern("<[0-9]+>|%[%ds]");
    Placeholders found;
    for (const std::string& match : matches(text, kPattern)) {
        if (match[0] == '<') {
            found.numbered.insert(match);
        } else if (match != "%%") {
            found.marks.push_back(match);
        }
    }
    return found;
}

bool isOneOf(std::string_view locale, std::initializer_list<std::string_view> codes) {
    return std::ranges::find(codes, locale) != codes.end();
}

class TextContent : public testing::TestWithParam<std::string> {
protected:
    const std::string& locale() const { return GetParam(); }
    bool isChinese() const { return locale().starts_with("zh"); }
};

Strings localeCodes() {
    Strings codes;
    for (const Locale& locale : locales()) codes.emplace_back(locale.code);
    return codes;
}

// The code becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and no name twice.
INSTANTIATE_TEST_SUITE_P(EveryLocale, TextContent, testing::ValuesIn(localeCodes()),
                         [](const auto& info) { return info.param; });

TEST_P(TextContent, HoldsTheEnglishKeysSetBySet) {
    for (int set = 1; set <= kSetCount; ++set) {
        // Korean shares the keys of these two sets out between them in its own way.
        const bool pooled = locale() == "kor" && (set == 5 || set == 6);
        const int first = pooled ? 5 : set;
        const int last = pooled ? 6 : set;

        Strings omitted;
        if (locale() == "de" && set == 2) {
            // The German second set lacks these six keys. They are listed in rising order because
            // unsharedKeys gives them so, and the match is exact: adding one of them to the German
            // set fails the test until it is taken off this list.
            for (int kind = 20; kind <= 25; ++kind) omitted.push_back(fmt::format("sevenDays.taskLimit{}", kind));
        }
        EXPECT_EQ(unsharedKeys(readSets(first, last, locale()), readSets(first, last, "en")), omitted) << "set " << set;
    }
}

TEST_P(TextContent, TranslatesEveryTextAndKeepsItsPlaceholders) {
    const std::regex keyForm("[A-Za-z0-9_.]+");
    // Names and single words may rightly be the same in two languages; a sentence may not.
    const std::regex sentence("[a-z]+ [a-z]+ [a-z]+");
    const Texts english = readSets(1, kSetCount, "en");

    for (const auto& [key, text] : readSets(1, kSetCount, locale())) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(std::regex_match(key, keyForm));
        EXPECT_THAT(text, Not(IsEmpty()));
        // A key without an English counterpart is reported by the test of the keys, and `at` would
        // throw on it here.
        if (!english.contains(key)) continue;

        const Placeholders found = placeholdersOf(text);
        const Placeholders wanted = placeholdersOf(english.at(key));
        // Sets are compared, so a translation may use a value twice or move it, but may not drop
        // or add a number.
        EXPECT_EQ(found.numbered, wanted.numbered);
        EXPECT_EQ(found.marks, wanted.marks);
        EXPECT_TRUE(found.numbered.empty() || found.marks.empty()) << "mixes both kinds of placeholder";
        // Only a text identical to the English one that has three lower-case words in a row is
        // refused: "ends in three days" would be, "Max Level" would not.
        EXPECT_FALSE(locale() != "en" && text == english.at(key) && std::regex_search(text, sentence))
            << "left in English";
    }
}

TEST_P(TextContent, RepeatsOnlyTheKnownKeysAcrossSets) {
    Texts earlier;
    Strings changed;
    for (int set = 1; set <= kSetCount; ++set) {
        for (const auto& [key, text] : readSet(set, locale())) {
            // emplace keeps the first text of a key, so later sets are compared with the earliest.
            // A repeat with the same text passes.
            const auto [entry, isNew] = earlier.emplace(key, text);
            if (!isNew && entry->second != text) changed.push_back(key);
        }
    }
    // Exact in each locale: both keys must change their text between sets, and no other key may.
    // For these two readSets gives the later text.
    EXPECT_EQ(changed, (Strings{"item_explain_13195", "item_explain_13196"}));
}

TEST_P(TextContent, KeepsItsOwnBlanksAndLineBreaks) {
    const Texts texts = readSets(1, kSetCount, locale());
    const bool eastAsian = isChinese() || locale() == "kor";

    // Both sides are truth values, so a locale that loses its closing blank fails as surely as one
    // that gains one. Such blanks matter where a value is joined on behind.
    EXPECT_EQ(texts.at("servant.zz").ends_with(' '), !eastAsian && !isOneOf(locale(), {"de", "it"}));
    EXPECT_EQ(texts.at("item_name_983").ends_with(' '), !eastAsian && !isOneOf(locale(), {"it", "vn"}));
    EXPECT_EQ(texts.at("sevenDays.taskLimit22").ends_with(' '), locale() == "vn");
    EXPECT_EQ(texts.at("wifeDress_intro_100352").ends_with('\n'), locale() == "tr");
    EXPECT_EQ(texts.at("help_show_633").starts_with("1."), eastAsian);
    EXPECT_EQ(texts.at("help_show_640").starts_with("4. "), !isChinese());
    EXPECT_THAT(texts.at("help_show_1568"), StartsWith("\n1."));

    const auto breaksIn = [&](const char* key) { return std::ranges::count(texts.at(key), '\n'); };
    // The condition takes in the whole "or": Korean, Chinese, German, Turkish and Vietnamese
    // expect 0 breaks, the rest 3.
    EXPECT_EQ(breaksIn("act1424.Tip3"), eastAsian || isOneOf(locale(), {"de", "tr", "vn"}) ? 0 : 3);
    // The count includes the break that opens this text, as checked above.
    EXPECT_EQ(breaksIn("help_show_1568"), 4);
    EXPECT_EQ(breaksIn("act1890.miniRule1"), 2);
    EXPECT_EQ(breaksIn("act1890.miniRule2"), 2);
}

TEST_P(TextContent, PlacesValuesInItsOwnWordOrder) {
    const Texts texts = readSets(1, kSetCount, locale());
    const std::regex number("<[0-9]>");
    // Gives the digits of the placeholders as they appear, repeats included: "<2> gave <1> a <3>"
    // becomes "213". The pattern takes one digit only, so the character after the bracket is the
    // whole number.
    const auto order = [&](const char* key) {
        std::string digits;
        for (const std::string& placeholder : matches(texts.at(key), number)) digits += placeholder[1];
        return digits;
    };

    // Everywhere 1 is the player, 2 the server area and 3 the item.
    EXPECT_EQ(order("expedition.pmdStr"), isChinese() || isOneOf(locale(), {"kor", "tr"}) ? "213" : "123");
    // The third value opens a coloured run that the fourth closes.
    EXPECT_EQ(order("redEnvelop_claimed"), "1234");
    EXPECT_EQ(order("act1831.task5"), locale() == "pl" ? "21" : "12");
    // Chinese names the value twice, which the comparison of placeholder sets lets pass.
    EXPECT_EQ(order("wife.AITalk.getRwd"), isChinese() ? "11" : "1");
    EXPECT_EQ(order("snowman.tili.useTip"), "11");
    EXPECT_EQ(order("1546.tip9"), "11");
    // "%%" stands for one printed percent sign, which Turkish puts before the number.
    EXPECT_THAT(texts.at("act1801.submain1.ronglian.tip3"), HasSubstr(locale() == "tr" ? "%%100" : "100%%"));
}

TEST(TextOddities, SurviveInTheirLocales) {
    const struct {
        int set;
        const char* locale;
        const char* key;
        // A plain string becomes a matcher for equality, as in the first case, where the Turkish
        // name must equal the English one.
        testing::Matcher<std::string> holds;
    } cases[] = {
        {1, "tr", "bigPve_name_65", readSet(1, "en").at("bigPve_name_65")},
        {1, "en", "servent.levelLimit", Not(IsEmpty())},
        {2, "en", "acitivity.thanks_sure_mgs10", HasSubstr("<1>")},
        {2, "de", "merchant.openBoxTip", HasSubstr("Hunter's Keys")},
        {3, "vn", "story_txt_101543", HasSubstr("\u200B\u200B")},
        {4, "de", "item_name_983", testing::AllOf(StartsWith("\""), EndsWith("\" "))},
        {4, "pl", "sevenDays.taskLimit25", EndsWith(": <1>")},
        {4, "tr", "sevenDays.taskLimit26", testing::AllOf(StartsWith("<1>"), EndsWith(" "))},
        {5, "kor", "interactive.condition", HasSubstr("<1>을(를)")},
        {5, "ru", "item_explain_13198", HasSubstr("{")},
        {5, "zh_cn", "item_explain_13198", HasSubstr("【")},
        {6, "zh_cn", "wifeDress_intro_100350", HasSubstr("<业力>")},
        {6, "fr", "me1821.gr_current", HasSubstr("\u00A0:")},
        {7, "fr", "act1890.miniRule3", EndsWith("\u00A0:")},
        {7, "zh_cn", "servantDress_intro_1341", HasSubstr("<血月光环>")},
    };
    // Indexing gives an empty text for a missing key, so the case fails with its locale and key
    // instead of throwing.
    for (const auto& c : cases) EXPECT_THAT(readSet(c.set, c.locale)[c.key], c.holds) << c.locale << " " << c.key;

    // Kangxi radicals look like ordinary Chinese characters but have code points of their own.
    // Compatibility normalisation would replace them, and the count of 9 would fall to 0. They are
    // counted on decoded text, since each takes three bytes in UTF-8.
    const auto isKangxiRadical = [](char32_t code) { return code >= 0x2F00 && code <= 0x2FDF; };
    for (const char* locale : {"zh_cn", "zh_tw"}) {
        EXPECT_EQ(std::ranges::count_if(utf8::decode(readSet(4, locale).at("act1424.Tip3")), isKangxiRadical), 9);
    }
}

// Shows why the test of the keys pools sets 5 and 6 for Korean. The two together must hold the
// English keys, so a key that is missing here from one fifth set stands in the sixth set of the
// same locale.
TEST(TextOddities, TheKoreanFifthSetIsAnEditionOfItsOwn) {
    const Texts korean = readSet(5, "kor");
    const Texts english = readSet(5, "en");

    EXPECT_LT(korean.size(), english.size());
    for (const char* key : {"servantDress_intro_92", "servantDress_intro_96", "farmPro.taskName_7"}) {
        EXPECT_TRUE(english.contains(key) && !korean.contains(key)) << key;
    }
    for (const char* key : {"hillGang.maintain", "act1520_sharePos", "1546.tip6"}) {
        EXPECT_TRUE(korean.contains(key) && !english.contains(key)) << key;
    }
}

TEST(TextOddities, TheOtherChineseEditionHasItsOwnKeysAndWords) {
    const Texts ours = readSet(1, "zh_cn");
    const Texts zh = readModule("language_zh", "zh");
    // This module's root key is spelt with a hyphen, unlike the underscore in the codes of the
    // numbered sets.
    const Texts core = readModule("coreLanguage", "zh-cn");

    for (const char* key : {"activity.con203", "activity.con206", "activity.con209"}) {
        // A set of three texts keeps its size of 3 only if no two of them are equal.
        EXPECT_EQ((std::set{ours.at(key), zh.at(key), core.at(key)}).size(), 3u) << key;
    }
    for (const char* key : {"child.exp", "grave.reset", "yamen.quanjian1", "yamen.quanjian2"}) {
        // Absent from the first set only; the later sets are not read here.
        EXPECT_TRUE(zh.contains(key) && core.contains(key) && !ours.contains(key)) << key;
    }
    EXPECT_THAT(zh, Not(Contains(Key("mainTask_type_19_name"))));
    EXPECT_THAT(core, Not(Contains(Key("mainTask_type_19_name"))));
    EXPECT_THAT(core, Contains(Key("mainTask_name_486")));

    EXPECT_THAT(zh.at("child.exp"), EndsWith(":%d/%d"));
    // This colon is the full-width one, where the other edition has the ASCII sign.
    EXPECT_THAT(core.at("child.exp"), EndsWith("：%d/%d"));
    EXPECT_THAT(zh.at("set.id"), EndsWith(":  %d"));
    // Decoding makes the position count characters: the blank comes second, at 1, while in UTF-8
    // bytes a Chinese character before it would put it at 3.
    EXPECT_EQ(utf8::decode(zh.at("grave.reset")).find(U' '), 1u);
    EXPECT_THAT(zh.at("story_txt_658"), StartsWith("【"));
}

}  // namespace
}  // namespace kingdom
