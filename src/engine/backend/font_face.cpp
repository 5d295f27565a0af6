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
    FcPatternAddBool(pattern.get(), query.colored ? FC_COLOR : FC_OUTLINE, FcTrue);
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

/// The largest of a face's fixed sizes, whose pictures scale down best.
int largestSize(const FT_FaceRec_& face) {
    int largest = 0;
    for (int index = 1; index < face.num_fixed_sizes; ++index) {
        if (face.available_sizes[index].y_ppem > face.available_sizes[largest].y_ppem) largest = index;
    }
    return largest;
}

/// A colour picture at `scale`: each pixel of the result averages those of `source` under it, each weighed by how much
/// of it lies there.
GlyphBitmap scaled(const GlyphBitmap& source, float scale) {
    constexpr int kChannels = GlyphBitmap::kChannels;
    GlyphBitmap result{.width = std::max(1, static_cast<int>(std::ceil(static_cast<float>(source.width) * scale))),
                       .height = std::max(1, static_cast<int>(std::ceil(static_cast<float>(source.height) * scale))),
                       .left = static_cast<int>(std::lround(static_cast<float>(source.left) * scale)),
                       .top = static_cast<int>(std::lround(static_cast<float>(source.top) * scale))};
    result.colors.resize(std::size_t{kChannels} * result.width * result.height);
    result.coverage.resize(std::size_t{1} * result.width * result.height);
    const float step = 1 / scale;
    for (int row = 0; row < result.height; ++row) {
        const float top = static_cast<float>(row) * step;
        for (int column = 0; column < result.width; ++column) {
            const float left = static_cast<float>(column) * step;
            float sums[kChannels] = {};
            for (int y = static_cast<int>(top); y < std::min(source.height, static_cast<int>(std::ceil(top + step)));
                 ++y) {
                const float height = std::min(top + step, y + 1.0f) - std::max(top, static_cast<float>(y));
                for (int x = static_cast<int>(left);
                     x < std::min(source.width, static_cast<int>(std::ceil(left + step))); ++x) {
                    const float weight =
                        height * (std::min(left + step, x + 1.0f) - std::max(left, static_cast<float>(x)));
                    const std::uint8_t* pixel = &source.colors[(std::size_t{1} * y * source.width + x) * kChannels];
                    for (int channel = 0; channel < kChannels; ++channel) sums[channel] += weight * pixel[channel];
                }
            }
            std::uint8_t* pixel = &result.colors[(std::size_t{1} * row * result.width + column) * kChannels];
            for (int channel = 0; channel < kChannels; ++channel) {
                // Beyond the source's edge the picture is clear, so the sums are shared by the whole cell.
                pixel[channel] = static_cast<std::uint8_t>(std::lround(sums[channel] / (step * step)));
            }
            result.coverage[std::size_t{1} * row * result.width + column] = pixel[kChannels - 1];
        }
    }
    return result;
}

bool hasColors(FcPattern* font) {
    FcBool colored = FcFalse;
    return FcPatternGetBool(font, FC_COLOR, 0, &colored) == FcResultMatch && colored;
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
    if (FT_IS_SCALABLE(font->face_) && font->face_->units_per_EM != 0) return font;

    // A face of pictures comes in fixed sizes, of which the largest is scaled to each size of text.
    if (!FT_HAS_COLOR(font->face_) || !FT_HAS_FIXED_SIZES(font->face_)) return nullptr;
    const int size = largestSize(*font->face_);
    if (FT_Select_Size(font->face_, size) != 0) return nullptr;
    font->pictureSize_ = static_cast<float>(font->face_->available_sizes[size].y_ppem) / kUnitsPerPixel;
    return font->pictureSize_ > 0 ? std::move(font) : nullptr;
}

FontFace::~FontFace() {
    if (library_) FT_Done_FreeType(library_);  // closes the face too
}

std::uint32_t FontFace::glyphIndex(char32_t code) const {
    return FT_Get_Char_Index(face_, code);
}

float FontFace::advance(std::uint32_t glyph) const {
    if (isColored()) {
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) != 0) return 0;
        return static_cast<float>(face_->glyph->advance.x) / kUnitsPerPixel / pictureSize_;
    }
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
    if (isColored()) return rasterisePicture(glyph, pixelSize);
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

GlyphBitmap FontFace::rasterisePicture(std::uint32_t glyph, float pixelSize) const {
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR) != 0) return {};
    const FT_Bitmap& source = face_->glyph->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_BGRA || source.pitch <= 0 || source.width == 0) return {};

    GlyphBitmap picture{.width = static_cast<int>(source.width),
                        .height = static_cast<int>(source.rows),
                        .left = face_->glyph->bitmap_left,
                        .top = face_->glyph->bitmap_top};
    picture.colors.resize(std::size_t{GlyphBitmap::kChannels} * source.width * source.rows);
    for (std::ptrdiff_t row = 0; row < picture.height; ++row) {
        const std::uint8_t* from = source.buffer + row * source.pitch;
        std::uint8_t* to = &picture.colors[static_cast<std::size_t>(row * picture.width) * GlyphBitmap::kChannels];
        for (int column = 0; column < picture.width; ++column, from += 4, to += 4) {
            to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = from[3];  // from blue, green, red, alpha
        }
    }
    return scaled(picture, pixelSize / pictureSize_);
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
    if (query.colored && !hasColors(font.get())) return std::nullopt;  // the nearest match may be any font at all

    FcChar8* path = nullptr;
    if (FcPatternGetString(font.get(), FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
    FontLocation location{.path = reinterpret_cast<const char*>(path)};
    FcPatternGetInteger(font.get(), FC_INDEX, 0, &location.index);
    return location;
}

}  // namespace kingdom
