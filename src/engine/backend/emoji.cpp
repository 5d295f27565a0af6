#include "engine/backend/emoji.h"

#include <unicode/uchar.h>

namespace kingdom::emoji {

namespace {

/// The skin tones lie beyond the basic plane, where few characters of a text do, so most ask nothing of the library.
constexpr char32_t kFirstSupplementary = 0x10000;

bool has(char32_t code, UProperty property) {
    return u_hasBinaryProperty(static_cast<UChar32>(code), property) != 0;
}

}  // namespace

bool isPictureByDefault(char32_t code) {
    return has(code, UCHAR_EMOJI_PRESENTATION);
}

Asked askedOfLibrary(char32_t code, char32_t next) {
    if (next == kPictureSelector) return Asked::Picture;
    if (next == kTextSelector) return Asked::Letter;
    if (next >= kFirstSupplementary && has(next, UCHAR_EMOJI_MODIFIER) && has(code, UCHAR_EMOJI_MODIFIER_BASE)) {
        return Asked::Picture;
    }
    return Asked::Nothing;
}

}  // namespace kingdom::emoji
