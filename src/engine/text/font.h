#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/string_tools.h"
#include "engine/backend/font_face.h"
#include "engine/text/bitmap_font.h"

namespace kingdom {

class Files;
class FontCache;

/// A character's shape in the face that has it. Without a face there is nothing to draw.
struct Glyph {
    const FontFace* face = nullptr;
    std::uint32_t index = 0;
    float advance = 0;  ///< in ems
};

/// A named font with the system fonts behind it, so that it can show any character.
class Font {
public:
    /// Every font shares these, in ems, so that a line is equally high in every script.
    static constexpr float kAscent = 0.95f;
    static constexpr float kDescent = 0.25f;

    const Glyph& glyph(char32_t code);
    /// The face of the character's letter, for one that is a picture by default and asks to be shown as a letter.
    const FontFace* letterFace(char32_t code);
    /// The face of colour pictures, for a character that asks to be shown as one; null when there is none.
    const FontFace* pictureFace();
    /// Tells, once for each character, that a text shows the empty box for it.
    void noteMissing(char32_t code);
    /// Changes when the fonts' characters may have moved to other faces.
    std::uint32_t generation() const;

    /// The glyphs of a word in one face and direction, as `FontFace::shape` gives them. Words recur, in a chat as on
    /// a screen, so their shapes are kept. Valid until the next call.
    std::span<const ShapedGlyph> shaped(const FontFace& face, std::u32string_view word, bool rightToLeft);

private:
    friend class FontCache;

    FontCache* cache_ = nullptr;
    const FontFace* ownFace_ = nullptr;
    /// Asked for at every character that a selector, a skin tone or a joiner makes a picture, so it is kept here.
    const FontFace* pictureFace_ = nullptr;
    bool pictureFaceSought_ = false;
    bool bold_ = false;
    bool serif_ = false;
    /// The first characters, which most texts are made of, without a search. Null until asked for.
    std::array<const Glyph*, 128> asciiGlyphs_{};
    std::unordered_map<char32_t, Glyph> glyphs_;  // its entries stay where they are, for those pointers
};

/// The fonts in use. Faces are opened when a character first needs them and stay for the cache's life.
class FontCache {
public:
    explicit FontCache(const Files& files) : files_(files) {}

    /// Chooses the regional forms of Chinese characters for texts set from now on: "zh_cn", "zh_tw", "kor", ...
    void setLocale(std::string_view locale);

    /// The font file `name`. A name without a file stands for the system font, bold when the name holds "bold" and
    /// with serifs when it holds "serif", in either case of letter.
    Font& font(std::string_view name);
    /// Null for a missing or malformed file, which is logged the first time.
    const BitmapFont* bitmapFont(std::string_view path);

private:
    friend class Font;

    /// A word as shaped in a face and direction, looked up without copying it.
    struct WordView {
        const FontFace* face;
        bool rightToLeft;
        std::u32string_view text;

        friend bool operator==(const WordView&, const WordView&) = default;
    };
    struct Word {
        const FontFace* face;
        bool rightToLeft;
        std::u32string text;

        // Implicit, so that the map's hash and comparison see a kept word as a view.
        operator WordView() const { return {face, rightToLeft, text}; }
    };
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(const WordView& word) const;
    };
    struct WordEqual {
        using is_transparent = void;
        bool operator()(const WordView& left, const WordView& right) const { return left == right; }
    };

    struct OpenFace {
        FontLocation location;
        std::unique_ptr<FontFace> face;
    };

    /// A character that is a picture by default is taken from the colour face first, unless `picture` is false.
    Glyph findGlyph(const Font& font, char32_t code, bool picture = true);
    std::span<const ShapedGlyph> shaped(const FontFace& face, std::u32string_view word, bool rightToLeft);
    void noteMissing(char32_t code);
    const FontFace* systemFace(const FontQuery& query, float widthFactor = 1);
    const FontFace* open(const FontLocation& location, float widthFactor);

    const Files& files_;
    SystemFonts systemFonts_;
    std::string locale_;
    StringMap<Font> fonts_;
    StringMap<std::optional<BitmapFont>> bitmapFonts_;
    StringMap<const FontFace*> facesByQuery_;
    std::vector<OpenFace> faces_;
    std::unordered_set<char32_t> missing_;
    std::uint32_t generation_ = 1;
    std::unordered_map<Word, std::vector<ShapedGlyph>, WordHash, WordEqual> shapedWords_;
    std::size_t shapedGlyphs_ = 0;         // in all the kept words
    std::vector<ShapedGlyph> unkeptWord_;  // the last word too long to keep
};

}  // namespace kingdom
