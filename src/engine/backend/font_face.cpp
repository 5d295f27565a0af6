#include "engine/backend/font_face.h"

#include <algorithm>
#include <cmath>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_FREETYPE_H

namespace kingdom {

namespace {

constexpr float kUnitsPerPixel = 64;
constexpr int kPointsPerInch = 72;  // so that a point is a pixel

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

const FcChar8* fcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

Pattern patternOf(const FontQuery& query) {
    Pattern pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, fcText(query.family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, query.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    if (!query.language.empty()) FcPatternAddString(pattern.get(), FC_LANG, fcText(query.language));
    if (query.character != 0) {
        FcCharSet* characters = FcCharSetCreate();
        FcCharSetAddChar(characters, query.character);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
        FcCharSetDestroy(characters);
    }
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

bool covers(FcPattern* font, char32_t character) {
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, character);
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const FontLocation& location, float widthFactor) {
    std::unique_ptr<FontFace> font(new FontFace);
    font->widthFactor_ = widthFactor;
    if (FT_Init_FreeType(&font->library_) != 0) return nullptr;
    if (FT_New_Face(font->library_, location.path.c_str(), location.index, &font->face_) != 0) return nullptr;
    if (!FT_IS_SCALABLE(font->face_) || font->face_->units_per_EM == 0) return nullptr;
    return font;
}

FontFace::~FontFace() {
    if (library_) FT_Done_FreeType(library_);  // closes the face too
}

std::uint32_t FontFace::glyphIndex(char32_t code) const {
    return FT_Get_Char_Index(face_, code);
}

float FontFace::advance(std::uint32_t glyph) const {
    FT_Fixed units = 0;
    FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &units);
    return widthFactor_ * static_cast<float>(units) / static_cast<float>(face_->units_per_EM);
}

float FontFace::kerning(std::uint32_t left, std::uint32_t right) const {
    FT_Vector units{};
    if (!FT_HAS_KERNING(face_) || FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &units) != 0) return 0;
    return widthFactor_ * static_cast<float>(units.x) / static_cast<float>(face_->units_per_EM);
}

GlyphBitmap FontFace::rasterise(std::uint32_t glyph, float pixelSize) const {
    const FT_F26Dot6 height = std::lround(pixelSize * kUnitsPerPixel);
    const FT_F26Dot6 width = std::lround(pixelSize * widthFactor_ * kUnitsPerPixel);
    if (FT_Set_Char_Size(face_, width, height, kPointsPerInch, kPointsPerInch) != 0) return {};
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};

    const FT_Bitmap& source = face_->glyph->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.pitch <= 0) return {};
    GlyphBitmap bitmap{.width = static_cast<int>(source.width),
                       .height = static_cast<int>(source.rows),
                       .left = face_->glyph->bitmap_left,
                       .top = face_->glyph->bitmap_top};
    bitmap.coverage.resize(std::size_t{source.width} * source.rows);
    for (std::ptrdiff_t row = 0; row < bitmap.height; ++row) {
        std::copy_n(source.buffer + row * source.pitch, bitmap.width, bitmap.coverage.begin() + row * bitmap.width);
    }
    return bitmap;
}

/// Holds the font folders only. The desktop's substitution rules are left out: they are slow to read, and a
/// layout should look the same on every machine that has the same fonts.
struct SystemFonts::Catalogue {
    FcConfig* config = FcConfigCreate();

    Catalogue() {
        constexpr const char* kFolders =
            "<fontconfig><dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir><dir prefix='xdg'>fonts</dir>"
            "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix='xdg'>fontconfig</cachedir></fontconfig>";
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFolders), FcFalse);
        FcConfigBuildFonts(config);
    }
    ~Catalogue() { FcConfigDestroy(config); }
};

SystemFonts::SystemFonts() = default;
SystemFonts::~SystemFonts() = default;

std::optional<FontLocation> SystemFonts::find(const FontQuery& query) {
    if (!catalogue_) catalogue_ = std::make_unique<Catalogue>();
    FcResult result = FcResultNoMatch;
    const Pattern font(FcFontMatch(catalogue_->config, patternOf(query).get(), &result), FcPatternDestroy);
    if (!font || (query.character != 0 && !covers(font.get(), query.character))) return std::nullopt;

    FcChar8* path = nullptr;
    if (FcPatternGetString(font.get(), FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
    FontLocation location{.path = reinterpret_cast<const char*>(path)};
    FcPatternGetInteger(font.get(), FC_INDEX, 0, &location.index);
    return location;
}

}  // namespace kingdom
