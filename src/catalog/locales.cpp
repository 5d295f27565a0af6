/*
 * Keeps the client's locales in one constant table and finds a row by its code or by the
 * environment's POSIX names. systemLocale picks a variable, localeForSystemName goes through its
 * list, and localeForOneName tries one name at a time. The results point into the table, so they
 * stay valid for the whole run.
 */
#include "catalog/locales.h"

#include <cstdlib>

#include "base/string_tools.h"

namespace kingdom {
namespace {

// Both spans are cut at this count, so a new locale to choose from goes before the row "zh" and
// raises it.
constexpr std::size_t kSelectableCount = 14;
constexpr Locale kLocales[] = {
    {"en", "English", "en", 1},
    {"de", "Deutsch", "de", 2, ','},
    {"es", "Español", "es", 3, ','},
    {"fr", "Français", "fr", 4, ','},
    {"it", "Italiano", "it", 5, ','},
    {"kor", "한국어", "ko", 6, '.', true},
    {"nl", "Nederlands", "nl", 7, ','},
    {"pl", "Polski", "pl", 8, ','},
    {"pt", "Português", "pt", 9, ','},
    {"ru", "Русский", "ru", 10, ','},
    {"tr", "Türkçe", "tr", 11, ','},
    {"vn", "Tiếng Việt", "vi", 12, ','},
    {"zh_cn", "简体中文", "zh", 13, '.', true},
    {"zh_tw", "繁體中文", "zh", 14, '.', true},
    {"zh", "简体中文", "zh", 13, '.', true},
    {"zh-cn", "简体中文", "zh", 13, '.', true},
};

}  // namespace

std::span<const Locale> locales() {
    return {kLocales, kSelectableCount};
}

std::span<const Locale> otherEditionLocales() {
    return std::span<const Locale>(kLocales).subspan(kSelectableCount);
}

const Locale* findLocale(std::string_view code) {
    for (const Locale& locale : kLocales) {
        if (locale.code == code) return &locale;
    }
    return nullptr;
}

namespace {

const Locale* localeForOneName(std::string_view name) {
    // These go first, since the language part "zh" alone would match "zh_cn", the earlier row.
    for (const std::string_view traditional : {"zh_TW", "zh_HK", "zh_MO"}) {
        if (name.starts_with(traditional)) return findLocale("zh_tw");
    }
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    for (const Locale& locale : locales()) {
        if (locale.systemCode == language) return &locale;
    }
    return nullptr;
}

}  // namespace

const Locale& localeForSystemName(std::string_view name) {
    for (const std::string_view one : split(name, ':')) {
        if (const Locale* locale = localeForOneName(one)) return *locale;
    }
    return *findLocale("en");
}

const Locale& systemLocale() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* name = std::getenv(variable);
        // The first variable that is not empty decides alone: LANGUAGE=ja gives English even when
        // LANG is de_DE.
        if (name && *name) return localeForSystemName(name);
    }
    return *findLocale("en");
}

}  // namespace kingdom
