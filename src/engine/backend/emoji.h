#pragma once

/// Whether a character is shown as a colour picture or as a letter, as Unicode chooses: by its own default, unless
/// what follows it asks otherwise. The properties are the library's own.
namespace kingdom::emoji {

/// Shown as a picture unless a text selector follows it (a face, a coffee cup, a football); a copyright sign or a
/// heart is a letter unless a picture selector follows it.
bool isPictureByDefault(char32_t code);

/// What the character after another asks of it.
enum class Asked : unsigned char { Nothing, Picture, Letter };

/// What `next` asks of `code` before it: a picture selector, or a skin tone after a character that takes one, asks
/// for its picture; a text selector for its letter.
Asked askedBy(char32_t code, char32_t next);

}  // namespace kingdom::emoji
