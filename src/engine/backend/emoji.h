#pragma once

/// Whether a character is shown as a colour picture or as a letter, as Unicode chooses: by its own default, unless
/// what follows it asks otherwise. The properties are the library's own.
namespace kingdom::emoji {

inline constexpr char32_t kTextSelector = 0xFE0E;
inline constexpr char32_t kPictureSelector = 0xFE0F;

/// Shown as a picture unless a text selector follows it (a face, a coffee cup, a football); a copyright sign or a
/// heart is a letter unless a picture selector follows it.
bool isPictureByDefault(char32_t code);

/// What the character after another asks of it.
enum class Asked : unsigned char { Nothing, Picture, Letter };

/// What `next` asks of `code` before it, when it asks anything.
Asked askedOfLibrary(char32_t code, char32_t next);

/// What `next` asks of `code` before it: a picture selector, or a skin tone after a character that takes one, asks
/// for its picture; a text selector for its letter. Asked of every character of a text, and the selectors and the
/// skin tones come after the characters of most texts, so those ask nothing of the library.
inline Asked askedBy(char32_t code, char32_t next) {
    return next < kTextSelector ? Asked::Nothing : askedOfLibrary(code, next);
}

}  // namespace kingdom::emoji
