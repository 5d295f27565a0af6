#include "engine/backend/font_face.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_FREETYPE_H
#include <hb.h>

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

/// How far from the baseline a glyph that takes no room, a mark, may reach, in ems: above, a little further than three
/// marks stacked on a letter; below, as far as the deepest of Tibetan's stacked letters. A mark beyond them is left
/// out, as a letter under dozens of accents would otherwise draw over the lines above and below its own. Its letter
/// stays, and so do the marks nearer to it.
constexpr float kHighestMark = 1.3f;
constexpr float kLowestMark = -1.15f;

/// One buffer serves every face: shaping is done on the drawing thread, a run at a time.
hb_buffer_t* sharedBuffer() {
    static const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(),
                                                                                   hb_buffer_destroy);
    return buffer.get();
}

/// Common and inherited characters, such as blanks, digits and marks, take the script of what stands around them.
bool isNeutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

/// The end of the stretch from `first` that is in one script, and that script.
std::pair<std::size_t, hb_script_t> scriptRunFrom(std::u32string_view text, std::size_t first) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t script = HB_SCRIPT_COMMON;
    std::size_t end = first;
    for (; end < text.size(); ++end) {
        const hb_script_t own = hb_unicode_script(unicode, text[end]);
        if (isNeutral(own)) continue;
        if (!isNeutral(script) && own != script) break;
        script = own;
    }
    return {end, script};
}

/// Reverses the order of the clusters, keeping the order of the glyphs within each.
void reverseClusters(std::span<ShapedGlyph> glyphs) {
    std::reverse(glyphs.begin(), glyphs.end());
    for (auto first = glyphs.begin(); first != glyphs.end();) {
        const auto end = std::find_if(first, glyphs.end(),
                                      [first](const ShapedGlyph& glyph) { return glyph.cluster != first->cluster; });
        std::reverse(first, end);
        first = end;
    }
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
    hb_blob_t* file = hb_blob_create_from_file_or_fail(location.path.c_str());
    if (!file) return nullptr;
    hb_face_t* shaperFace = hb_face_create(file, static_cast<unsigned>(location.index));
    hb_blob_destroy(file);
    font->shaper_ = hb_font_create(shaperFace);
    hb_face_destroy(shaperFace);
    // In the face's own units, which `shape` divides into ems.
    const auto unitsPerEm = static_cast<int>(hb_face_get_upem(hb_font_get_face(font->shaper_)));
    hb_font_set_scale(font->shaper_, unitsPerEm, unitsPerEm);
    if (FT_IS_SCALABLE(font->face_) && font->face_->units_per_EM != 0) return font;

    // A face of pictures comes in fixed sizes, of which the largest is scaled to each size of text.
    if (!FT_HAS_COLOR(font->face_) || !FT_HAS_FIXED_SIZES(font->face_)) return nullptr;
    const int size = largestSize(*font->face_);
    if (FT_Select_Size(font->face_, size) != 0) return nullptr;
    font->pictureSize_ = static_cast<float>(font->face_->available_sizes[size].y_ppem) / kUnitsPerPixel;
    return font->pictureSize_ > 0 ? std::move(font) : nullptr;
}

FontFace::~FontFace() {
    if (shaper_) hb_font_destroy(shaper_);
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

bool FontFace::stacksTooFar(std::uint32_t glyph, int yOffset) const {
    hb_glyph_extents_t ink{};
    if (!hb_font_get_glyph_extents(shaper_, glyph, &ink)) return false;
    const float unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(shaper_)));
    const float top = static_cast<float>(yOffset + ink.y_bearing) / unitsPerEm;
    const float bottom = top + static_cast<float>(ink.height) / unitsPerEm;  // the height counts down
    return top > kHighestMark || bottom < kLowestMark;
}

void FontFace::shape(std::u32string_view text, bool rightToLeft, std::vector<ShapedGlyph>& glyphs) const {
    const float unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(shaper_)));
    const float across = widthFactor_ / unitsPerEm;
    hb_buffer_t* buffer = sharedBuffer();
    for (std::size_t first = 0; first < text.size();) {
        const auto [end, script] = scriptRunFrom(text, first);
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, script);
        hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
        // The rest of the text is context, so that letters at the edges of a script's stretch keep their forms.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                            static_cast<unsigned>(first), static_cast<int>(end - first));
        hb_shape(shaper_, buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        // Right to left, the glyphs come in the order they are seen; clusters are turned back into the text's order,
        // each keeping its glyphs left to right.
        const std::size_t start = glyphs.size();
        for (unsigned index = 0; index < count; ++index) {
            if (positions[index].x_advance == 0 && stacksTooFar(infos[index].codepoint, positions[index].y_offset)) {
                continue;
            }
            glyphs.push_back({.index = infos[index].codepoint,
                              .cluster = infos[index].cluster,
                              .advance = static_cast<float>(positions[index].x_advance) * across,
                              .xOffset = static_cast<float>(positions[index].x_offset) * across,
                              .yOffset = static_cast<float>(positions[index].y_offset) / unitsPerEm});
        }
        if (rightToLeft) reverseClusters(std::span(glyphs).subspan(start));
        first = end;
    }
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

bool continuesCluster(char32_t code) {
    constexpr char32_t kJoiner = 0x200D;
    constexpr char32_t kKeycap = 0x20E3;
    const auto within = [code](char32_t first, char32_t last) { return code >= first && code <= last; };
    if (code < 0x300) return false;
    if (code == kJoiner || code == kKeycap || within(0xFE00, 0xFE0F) || within(0xE0100, 0xE01EF)) return true;
    if (within(0x1F3FB, 0x1F3FF) || within(0xE0020, 0xE007F)) return true;  // skin tones, the tags of flags
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), code)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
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
