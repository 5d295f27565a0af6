/*
 * Finds a glyph for each character and keeps the shapes of words. A font looks in its own table
 * first and asks the shared cache only for new characters; the cache then tries one face after
 * another, opening each when first needed. Faces are never closed while the cache lives, so glyphs
 * and shaped words can point to them. A change of locale empties the fonts' tables but keeps the
 * faces.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <cctype>

#include "base/log.h"
#include "engine/backend/emoji.h"
#include "engine/files.h"
#include "engine/text/line_break.h"

namespace kingdom {

namespace {

/// The system's Latin faces are wide; condensed, they leave room for long translations.
constexpr float kLatinWidthFactor = 0.88f;

/// Words kept shaped; past this many, or this many glyphs in all, the cache starts afresh, so that a long chat does
/// not grow it for ever.
constexpr std::size_t kMaxShapedWords = 8192;
constexpr std::size_t kMaxShapedGlyphs = 1 << 17;
/// A longer word, such as a line of Chinese, which has no blanks, seldom comes again and is not kept.
constexpr std::size_t kLongestKeptWord = 48;

/// Colour pictures for what phone keyboards type as pictures.
const FontQuery kEmojiQuery{.family = "Noto Color Emoji", .colored = true};

FontQuery latinQuery(bool serif, bool bold) {
    return {.family = serif ? "DejaVu Serif" : "DejaVu Sans", .bold = bold};
}

FontQuery regionalQuery(std::string_view locale, bool bold) {
    if (locale == "zh_tw") return {.family = "Noto Sans CJK TC", .bold = bold, .language = "zh-tw"};
    if (locale == "kor") return {.family = "Noto Sans CJK KR", .bold = bold, .language = "ko"};
    // Any other locale, even one never set, gets the simplified forms.
    return {.family = "Noto Sans CJK SC", .bold = bold, .language = "zh-cn"};
}

bool mentions(std::string_view name, std::string_view word) {
    // Only the letters of `name` are lowered, so `word` must be given in lower case.
    const auto sameLetter = [](unsigned char given, char lower) { return std::tolower(given) == lower; };
    return std::search(name.begin(), name.end(), word.begin(), word.end(), sameLetter) != name.end();
}

Glyph glyphIn(const FontFace* face, char32_t code) {
    const std::uint32_t index = face ? face->glyphIndex(code) : 0;
    // Index 0 means that the face lacks the character.
    return index == 0 ? Glyph{} : Glyph{face, index, face->advance(index)};
}

}  // namespace

const Glyph& Font::glyph(char32_t code) {
    const bool ascii = code < asciiGlyphs_.size();
    if (ascii && asciiGlyphs_[code]) return *asciiGlyphs_[code];
    const auto [entry, isNew] = glyphs_.try_emplace(code);
    if (ascii) asciiGlyphs_[code] = &entry->second;
    // An invisible character keeps its empty glyph, and a tab borrows the one of a blank. The
    // result is stored either way, so each character is sought once.
    if (isNew && !isInvisible(code)) entry->second = cache_->findGlyph(*this, code == U'\t' ? U' ' : code);
    return entry->second;
}

const FontFace* Font::letterFace(char32_t code) {
    // Not kept in `glyphs_`, which may hold the picture for the same character.
    return cache_->findGlyph(*this, code, /*picture=*/false).face;
}

const FontFace* Font::pictureFace() {
    // The flag tells a face that was sought and not found from one not sought yet.
    if (!pictureFaceSought_) {
        pictureFace_ = cache_->systemFace(kEmojiQuery);
        pictureFaceSought_ = true;
    }
    return pictureFace_;
}

void Font::noteMissing(char32_t code) {
    cache_->noteMissing(code);
}

std::uint32_t Font::generation() const {
    return cache_->generation_;
}

std::span<const ShapedGlyph> Font::shaped(const FontFace& face, std::u32string_view word, bool rightToLeft) {
    return cache_->shaped(face, word, rightToLeft);
}

void FontCache::setLocale(std::string_view locale) {
    locale_ = locale;
    for (auto& [name, font] : fonts_) {
        font.glyphs_.clear();
        // These point into the table just emptied, so both must be cleared together.
        font.asciiGlyphs_.fill(nullptr);
    }
    ++generation_;

    // Opening one of these large faces takes longer than a frame, so it is not left to the first screen that needs it.
    if (!locale.starts_with("zh") && locale != "kor") return;
    // The results are not needed here: `systemFace` keeps them for later calls.
    for (const bool bold : {false, true}) systemFace(regionalQuery(locale, bold));
}

Font& FontCache::font(std::string_view name) {
    if (const auto known = fonts_.find(name); known != fonts_.end()) return known->second;

    Font& font = fonts_[std::string(name)];
    font.cache_ = this;
    font.bold_ = mentions(name, "bold");
    font.serif_ = mentions(name, "serif");
    if (const auto path = files_.fullPath(name, FileKind::Font)) font.ownFace_ = open({.path = *path}, 1);
    return font;
}

const BitmapFont* FontCache::bitmapFont(std::string_view path) {
    const auto [entry, isNew] = bitmapFonts_.try_emplace(std::string(path));
    if (isNew) {
        // A missing file is read as empty text, which `parse` turns down. The failure is kept too,
        // so the file is not tried again.
        entry->second = BitmapFont::parse(path, files_.read(path, FileKind::Font).value_or(""));
        if (!entry->second) logMissing("bitmap font {} is missing or malformed", path);
    }
    const std::optional<BitmapFont>& font = entry->second;
    return font ? &*font : nullptr;
}

Glyph FontCache::findGlyph(const Font& font, char32_t code, bool picture) {
    if (picture && emoji::isPictureByDefault(code)) {
        // When the colour face lacks the character, the search goes on among the ordinary faces.
        if (const Glyph picture = glyphIn(systemFace(kEmojiQuery), code); picture.face) return picture;
    }
    Glyph glyph = glyphIn(font.ownFace_, code);
    if (glyph.face) return glyph;

    // After the font's own face come the Latin one, the regional one, and last a query that names
    // the character itself.
    const FontFace* latin = systemFace(latinQuery(font.serif_, font.bold_), kLatinWidthFactor);
    glyph = glyphIn(latin, code);
    if (!glyph.face) glyph = glyphIn(systemFace(regionalQuery(locale_, font.bold_)), code);
    if (!glyph.face)
        glyph = glyphIn(systemFace({.family = "DejaVu Sans", .bold = font.bold_, .character = code}), code);
    if (glyph.face) return glyph;

    noteMissing(code);
    // Glyph 0 is the face's empty box, so a missing character still takes up room.
    return latin ? Glyph{latin, 0, latin->advance(0)} : Glyph{};
}

void FontCache::noteMissing(char32_t code) {
    if (missing_.insert(code).second) logMissing("no font has a glyph for U+{:04X}", static_cast<unsigned>(code));
}

std::size_t FontCache::WordHash::operator()(const WordView& word) const {
    // Uses the same three fields as the comparison, so a kept word and an equal view get the same
    // hash.
    return std::hash<std::u32string_view>{}(word.text) ^ std::hash<const void*>{}(word.face) ^ word.rightToLeft;
}

std::span<const ShapedGlyph> FontCache::shaped(const FontFace& face, std::u32string_view word, bool rightToLeft) {
    const WordView key{&face, rightToLeft, word};
    if (const auto known = shapedWords_.find(key); known != shapedWords_.end()) return known->second;

    if (word.size() > kLongestKeptWord) {
        // One buffer serves all long words, so the next one overwrites these glyphs.
        unkeptWord_.clear();
        face.shape(word, rightToLeft, unkeptWord_);
        return unkeptWord_;
    }
    // Checked before adding, so the last word may carry the glyph count past its limit. Emptying
    // the cache here is why an earlier result does not outlast the next call.
    if (shapedWords_.size() >= kMaxShapedWords || shapedGlyphs_ >= kMaxShapedGlyphs) {
        shapedWords_.clear();
        shapedGlyphs_ = 0;
    }
    std::vector<ShapedGlyph>& glyphs =
        shapedWords_.try_emplace(Word{&face, rightToLeft, std::u32string(word)}).first->second;
    face.shape(word, rightToLeft, glyphs);
    shapedGlyphs_ += glyphs.size();
    return glyphs;
}

const FontFace* FontCache::systemFace(const FontQuery& query, float widthFactor) {
    // Language, colour and width are not in the key: queries that differ only in these share the
    // face found first.
    const auto [entry, isNew] = facesByQuery_.try_emplace(
        fmt::format("{}/{}/{}", query.family, query.bold, static_cast<unsigned>(query.character)));
    if (!isNew) return entry->second;
    // When no font is found the entry stays null, and the system is not asked again.
    if (const auto location = systemFonts_.find(query)) entry->second = open(*location, widthFactor);
    return entry->second;
}

const FontFace* FontCache::open(const FontLocation& location, float widthFactor) {
    for (const OpenFace& known : faces_) {
        if (known.location == location) return known.face.get();
    }
    // Kept even when opening fails, so a bad file is tried and logged once. Each face has its own
    // allocation, so pointers to it hold while the list grows.
    faces_.push_back({location, FontFace::open(location, widthFactor)});
    if (!faces_.back().face) logWarning("font {} cannot be read", location.path);
    return faces_.back().face.get();
}

}  // namespace kingdom
