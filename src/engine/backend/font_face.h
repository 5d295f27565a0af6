#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace kingdom {

/// One face in a font file.
struct FontLocation {
    std::string path;
    int index = 0;

    friend bool operator==(const FontLocation&, const FontLocation&) = default;
};

/// The coverage of a glyph, one byte a pixel, rows from the top.
struct GlyphBitmap {
    static constexpr int kChannels = 4;

    int width = 0;
    int height = 0;
    int left = 0;  ///< from the pen to the first column
    int top = 0;   ///< from the baseline up to the first row
    std::vector<std::uint8_t> coverage;
    /// Of a colour glyph only: red, green, blue and alpha of each pixel, premultiplied. Its alpha is the coverage.
    std::vector<std::uint8_t> colors;
};

/// The outlines of one typeface, or the colour pictures of an emoji face. Measures are unhinted and in ems, so they
/// hold for every size.
class FontFace {
public:
    /// Null when the file is neither an outline font nor one of colour pictures. `widthFactor` below 1 condenses an
    /// outline face.
    static std::unique_ptr<FontFace> open(const FontLocation& location, float widthFactor = 1);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Whether its glyphs are pictures that bring their own colours.
    bool isColored() const { return pictureSize_ > 0; }

    /// 0, the face's empty box, for a character that it lacks.
    std::uint32_t glyphIndex(char32_t code) const;
    float advance(std::uint32_t glyph) const;
    float kerning(std::uint32_t left, std::uint32_t right) const;
    GlyphBitmap rasterise(std::uint32_t glyph, float pixelSize) const;

private:
    FontFace() = default;

    GlyphBitmap rasterisePicture(std::uint32_t glyph, float pixelSize) const;

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    float widthFactor_ = 1;
    float pictureSize_ = 0;  ///< of a colour face: the pixels to the em of its pictures, which are scaled from there
};

/// What to look for among the installed fonts. The nearest match is taken.
struct FontQuery {
    std::string family;
    bool bold = false;
    std::string language;    ///< such as "zh-tw"; empty for any
    char32_t character = 0;  ///< when not 0, only a font that has it will do
    bool colored = false;    ///< a face of colour pictures, such as emoji, instead of outlines
};

/// The fonts installed on this machine.
class SystemFonts {
public:
    SystemFonts();
    ~SystemFonts();

    std::optional<FontLocation> find(const FontQuery& query);

private:
    struct Catalogue;
    std::unique_ptr<Catalogue> catalogue_;  // read by the first search
};

}  // namespace kingdom
