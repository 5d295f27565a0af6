#pragma once

#include <span>
#include <string_view>

namespace kingdom {

/// A language that the client speaks.
struct Locale {
    std::string_view code;        ///< the root key and file suffix of its catalogues: "de", "kor", "zh_cn"
    std::string_view nativeName;  ///< what its speakers call it
    std::string_view systemCode;  ///< the language part of a POSIX locale name: "de", "ko", "zh"
    int number = 0;               ///< stands for it in requests
    char decimalMark = '.';
    bool eastAsian = false;  ///< counts in ten-thousands, and its square characters can be set along an arc
};

/// The fourteen locales that a player can choose from.
std::span<const Locale> locales();

/// The other edition's two simplified Chinese locales, "zh" and "zh-cn": its own texts (story, stage names,
/// currencies) laid over those of "zh_cn", which serve for all that they lack. No player chooses them; a code does.
std::span<const Locale> otherEditionLocales();

/// One of `locales()` or of `otherEditionLocales()`; null for any other code.
const Locale* findLocale(std::string_view code);

/// The locale for a POSIX locale name such as "pt_BR.UTF-8", or the first that the client speaks of a list such as
/// "ja:de" (the form of the variable LANGUAGE); English when it speaks none of them.
const Locale& localeForSystemName(std::string_view name);

/// The locale that the environment asks for.
const Locale& systemLocale();

}  // namespace kingdom
