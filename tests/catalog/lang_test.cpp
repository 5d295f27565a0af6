/*
 * Checks how texts are loaded, looked up and filled with values, and how a system's language name
 * leads to a locale. Some tests write small catalogues into temporary folders, while others read
 * the shipped ones and so depend on their wording. The free functions answer from the newest
 * catalog still alive, so each test keeps one in scope while it asks. Where log lines matter, the
 * capture is made before the catalog, since faults in a catalogue are reported while it loads.
 */
#include "catalog/lang.h"

#include <optional>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/temp_dir.h"
#include "catalog/catalog.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(Lang, FillsPlaceholdersInOnePass) {
    // `<n>` picks a value by its number, while `%s` and `%d` take the values in turn, `%d` without
    // the fraction. A placeholder with no value stays as it stands, and `%%` becomes one percent
    // sign.
    const struct {
        const char* text;
        std::vector<TextValue> values;
        const char* filled;
    } cases[] = {
        {"<2> of <1>, <1>", {"gold", 6.5}, "6.5 of gold, gold"},
        {"<1> and <2>", {"<2> %s 5%%", "b"}, "<2> %s 5%% and b"},
        {"[<1>|<2>]", {"", ""}, "[|]"},
        {"%d/%s %d", {30.9, 1.2e11, "x"}, "30/120000000000 x"},
        {"<1> <3> %d", {}, "<1> <3> %d"},
        {"100%% %%100 %%d", {}, "100% %100 %d"},
        {"<业力> <0> <<1>> <99999999999999999999999> <1", {7}, "<业力> <0> <7> <99999999999999999999999> <1"},
        {"%s %s 5%", {"a"}, "a %s 5%"},
    };
    // An inserted value is not searched again: in the second case the `<2>`, `%s` and `%%` that
    // come in with the first value stay untouched.
    for (const auto& c : cases) EXPECT_EQ(fillText(c.text, c.values), c.filled) << c.text;
}

TEST(Lang, FindsAKeyInAnySetAndPrefersLaterSetsAndEarlierFolders) {
    const TempDir own, packaged;
    packaged.write("text/language_de.json", R"({"de": {"a": "eins ", "b": "alt", "c": "alt", "Progress": "Stand"}})");
    packaged.write("text/language7_de.json", R"({"de": {"b": "neu <1>", "c": "neu"}})");
    packaged.write("text/language_en.json", R"({"en": {"english": "only"}})");
    own.write("text/language_de.json", R"({"de": {"c": "meins"}})");
    LogCapture log;
    Catalog catalog(*findLocale("de"), {own.path(), packaged.path()});

    EXPECT_EQ(getLang("a"), "eins ");
    EXPECT_EQ(lang("b", 3), "neu 3");
    // The folder counts before the set: the own folder's first set beats the packaged set 7, which
    // in turn beats the packaged first set.
    EXPECT_EQ(tools::setLangForConf("c"), "meins");
    // Here an unknown key comes back as it is and unreported, unlike with `lang` below.
    EXPECT_EQ(tools::setLangForConf("no key at all"), "no key at all");
    EXPECT_EQ(tools::setLangForConf(ValueView()), "");
    EXPECT_FALSE(hasText("english"));
    EXPECT_THAT(log.lines(), IsEmpty());

    // Keys are matched by case, and only "Progress" exists. The key stands in for its text, and
    // although it is asked for twice it is logged once.
    EXPECT_EQ(lang("progress"), "progress");
    EXPECT_EQ(lang("progress", 1), "progress");
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("progress")));

    catalog.texts().setLocale(*findLocale("en"));
    EXPECT_EQ(lang("english"), "only");
    // A change of locale replaces the texts, so the German keys are gone.
    EXPECT_FALSE(hasText("a"));
}

TEST(Lang, ShippedTextsTakeTheirValuesByNumberFromWhicheverSetHoldsThem) {
    // Translations put the values in a different order: the Polish text has the count before the
    // name and the English one after it, from the same list of values.
    const struct {
        const char* locale;
        const char* key;
        std::vector<TextValue> values;
        const char* text;
    } cases[] = {
        {"pl", "act1831.task5", {"Cios", 3}, "Przerwij skutecznie 3 raz(y) umiejętność: Cios."},
        {"en", "act1831.task5", {"Cios", 3}, "Interrupt Cios successfully 3 time(s)."},
        {"tr", "expedition.pmdStr", {"Ann", 7, "Axe"}, "7 bölgesinden Ann, gelişmiş hazine haritasıyla Axe buldu!"},
        {"zh_cn", "wife.AITalk.getRwd", {"Elin"}, "本次与Elin聊天非常开心，Elin获得提升："},
        {"tr", "act1801.submain1.ronglian.tip3", {}, "Harcanan Güz Yaprakları %100 iade edilir."},
        {"de", "sevenDays.taskLimit21", {5}, "5-mal trainieren"},
        {"en", "servant.noWifeTop", {"", ""}, " shares a bond with"},
    };
    for (const auto& c : cases) {
        Catalog catalog(*findLocale(c.locale));
        EXPECT_EQ(langWith(c.key, c.values), c.text) << c.locale << " " << c.key;
    }
    Catalog catalog;
    // A formatted text can itself be a value: 86400 + 3661 seconds are one day, one hour, one
    // minute and one second.
    EXPECT_EQ(lang("activity.endtime", lang("time", 86400 + 3661)), "Ends in: 1d 01:01:01");
}

TEST(Lang, AMalformedCatalogueIsReportedWithItsPlaceAndTheOthersLoad) {
    const TempDir data;
    data.write("text/language_en.json", "{\"en\": {\n\"a\": \"A\"\n\"b\": \"B\"}}");
    // The file is named for English but holds German texts, so it is reported and gives nothing.
    data.write("text/language2_en.json", R"({"de": {"c": "C"}})");
    // Only the entry that is no text is reported; the sound one beside it is kept.
    data.write("text/language3_en.json", R"({"en": {"count": 5, "d": "D\u00e9\n"}})");
    data.write("text/language4_en.json", R"({"en": {"d": "cut short", "e": "E)");
    data.write("text/language5_en.json", R"({"en": {"d": "closed twice"}}})");
    data.write("text/language6_en.json", R"({"en": {"d": "bad escape", "e": "\x"}})");
    data.write("text/language7_en.json", "");
    LogCapture log;
    Catalog catalog(*findLocale("en"), {data.path()});

    EXPECT_THAT(
        log.lines(),
        ElementsAre(AllOf(HasSubstr("language_en.json"), HasSubstr("line 3")), HasSubstr("language2_en.json"),
                    AllOf(HasSubstr("language3_en.json"), HasSubstr("count")), HasSubstr("language4_en.json"),
                    HasSubstr("language5_en.json"), HasSubstr("language6_en.json"), HasSubstr("language7_en.json")));
    // Sets 4 to 6 each hold a "d" before their fault, and a later set wins. If any part of them
    // were kept, this text would be replaced.
    EXPECT_EQ(lang("d"), "Dé\n");
    // This key came before the fault in its file, but a malformed file is dropped whole.
    EXPECT_FALSE(hasText("a"));
}

TEST(Lang, OwnNumberUnitsThatWouldPrintNumbersWronglyGiveWayToThePackagedOnes) {
    const TempDir own;
    const std::string file = own.path("text/language_en.json");
    // Writes an own catalogue whose only text is the list of units. It has to run before the
    // catalog is built, and each call replaces the file of the one before. The doubled braces are
    // how fmt prints a single one.
    const auto ownUnits = [&](std::string_view units) {
        own.write("text/language_en.json", fmt::format(R"({{"en": {{"format.numberUnits": "{}"}}}})", units));
    };
    // Units are numbered from 1 and compared without the spaces around them, so " M" and "M "
    // clash. A digit or a sign in a unit could be taken for part of the number in front of it.
    const struct {
        const char* units;
        const char* fault;
    } broken[] = {
        {"", "unit 1 is blank"},
        {",", "unit 1 is blank"},
        {"K, ,B,T", "unit 2 is blank"},
        {"K,M,B,", "unit 4 is blank"},
        {"K,M,K,T", "\"K\" stands for two sizes"},
        {"K, M,M ,T", "\"M\" stands for two sizes"},
        {"K,0M,B,T", "\"0M\" holds a digit or a sign"},
        {"K,M,-B,T", "\"-B\" holds a digit or a sign"},
    };
    for (const auto& [units, fault] : broken) {
        SCOPED_TRACE(units);
        ownUnits(units);
        const LogCapture log;
        Catalog catalog(*findLocale("en"), {own.path(), packagedDataDir()});
        // The packaged units take over, so the number still prints properly while the log names
        // the own file and its fault.
        EXPECT_EQ(lang("parseNum", 52e6), "52M");
        EXPECT_THAT(log.lines(), ElementsAre(AllOf(HasSubstr(file), HasSubstr(fault))));
    }

    ownUnits(" thousand, million, billion, trillion");
    const LogCapture log;
    Catalog catalog(*findLocale("en"), {own.path(), packagedDataDir()});
    // The space before a unit is ignored in the checks but kept in print, which is what separates
    // the number from the word here.
    EXPECT_EQ(lang("parseNum", 52e6), "52 million");
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(Lang, AFullContentPackLoads) {
    constexpr int kKeyCount = 60000;
    // The first entry has no comma in front, so the loop can start each of its own with one and
    // the JSON stays valid.
    std::string entries = R"("first": "")";
    // Each number is padded with spaces to 50 characters, three million characters in all, and the
    // padding has to survive loading.
    for (int i = 0; i < kKeyCount; ++i) entries += fmt::format(",\n\"story_txt_{0}\": \"{0:>50}\"", i);
    const TempDir data;
    data.write("text/language3_en.json", R"({"en": {)" + entries + "}}");
    Catalog catalog(*findLocale("en"), {data.path()});

    // A step of 997 samples 61 keys spread over the whole catalogue instead of asking for all
    // 60,000.
    for (int i = 0; i < kKeyCount; i += 997) EXPECT_EQ(lang(fmt::format("story_txt_{}", i)), fmt::format("{:>50}", i));
}

TEST(Lang, TheOtherEditionTakesWhatItLacksFromSimplifiedChinese) {
    std::vector<std::string> scoreKinds;
    for (const char* code : {"zh_cn", "zh", "zh-cn"}) {
        Catalog catalog(*findLocale(code));
        EXPECT_EQ(lang("gold"), "金色") << code;
        // Each edition's text must differ from those of the editions before it. The first round
        // has nothing to compare with and only fills the list.
        EXPECT_THAT(scoreKinds, testing::Not(testing::Contains(lang("activity.con209")))) << code;
        scoreKinds.push_back(lang("activity.con209"));
    }
}

TEST(Lang, TheNewestLivingCatalogAnswers) {
    // Optionals let the test end the catalogs in an order of its own, where plain locals would go
    // strictly newest first.
    std::optional<Catalog> first(*findLocale("de")), second(*findLocale("kor")), third(*findLocale("ru"));
    EXPECT_EQ(LANGUAGE(), "ru");
    EXPECT_TRUE(tools::mNoRingTypeLang());
    // Ending the oldest must not disturb the ones after it: once the third is gone too, the second
    // answers.
    first.reset();
    third.reset();
    EXPECT_EQ(LANGUAGE(), "kor");
    EXPECT_FALSE(tools::mNoRingTypeLang());
    second.reset();
    // With no catalog left, a look-up still finds nothing instead of failing.
    EXPECT_FALSE(hasText("gold"));
}

TEST(Lang, SpecialKeysFormatTheirValue) {
    constexpr double kNow = 1'000'000;
    // Digits beyond those shown are cut, not rounded: 999999 is 999.9K and not 1000K, and 3599
    // seconds are 59 minutes. Numbers below the smallest unit print as they are, a text that
    // spells a number is treated as one, and a negative duration shows as zero.
    const struct {
        const char* locale;
        const char* key;
        TextValue value;
        const char* text;
    } cases[] = {
        {"en", "parseNum", 9999, "9999"},
        {"en", "parseNum", 10000, "10K"},
        {"en", "parseNum", 999999, "999.9K"},
        {"en", "parseNum", -1150000, "-1.15M"},
        {"en", "parseNum", 2.5e16, "25000T"},
        {"en", "parseNum", "12345", "12.3K"},
        {"en", "parseNum", "many", "many"},
        {"de", "parseNum", 1.755127e11, "175,5 Mrd."},
        {"zh_cn", "parseNum", 12345678, "1234.5万"},
        {"zh", "parseNum", 12345678, "1234.5万"},
        {"kor", "parseNum", 2e8, "2억"},
        {"en", "time", 3725, "01:02:05"},
        {"en", "time", -4, "00:00:00"},
        {"en", "time", 2 * 86400 + 59, "2d 00:00:59"},
        {"en", "dateDiff", kNow + 30, "just now"},
        {"en", "dateDiff", kNow - 3599, "59 min ago"},
        {"en", "dateDiff", kNow - 3600, "1 h ago"},
        {"de", "dateDiff", kNow - 3 * 86400, "vor 3 T."},
    };
    for (const auto& c : cases) {
        Catalog catalog(*findLocale(c.locale));
        // "dateDiff" measures from the server's time, so the clock is fixed before the look-up.
        // The lambda needs no capture because `kNow` is a constant.
        catalog.texts().setServerClock([] { return kNow; });
        EXPECT_EQ(lang(c.key, c.value), c.text) << c.locale << " " << c.key;
    }
}

TEST(Locales, FollowTheSystemsLanguageElseEnglish) {
    // A name may list several languages split by colons, and the first one with a locale wins:
    // "ja:zh_HK:de" passes over Japanese and takes zh_tw. The encoding after the dot is ignored,
    // and the region decides between the Chinese editions.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR.UTF-8", "pt"},
        {"ko_KR", "kor"},
        {"vi", "vn"},
        {"zh_SG.UTF-8", "zh_cn"},
        {"zh_HK.UTF-8", "zh_tw"},
        {"de:en", "de"},
        {"ja:zh_HK:de", "zh_tw"},
        {"ja_JP.UTF-8:pt", "pt"},
        {"ja_JP", "en"},
        {"C", "en"},
        {"", "en"},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(localeForSystemName(name).code, code) << name;
}

}  // namespace
}  // namespace kingdom
