#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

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

/// A glyph as shaping chose and placed it, in ems.
struct ShapedGlyph {
    std::uint32_t index = 0;    ///< 0, the face's empty box, where the face lacks a character
    std::uint32_t cluster = 0;  ///< the first of the characters that it shows, counted from the start of the text
    float advance = 0;
    float xOffset = 0;  ///< from the pen
    float yOffset = 0;  ///< up from the baseline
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
    /// Appends the glyphs of `text`, all of it in one direction, with its joins, ligatures, marks and kerning. They
    /// go cluster by cluster in the text's order, and within a cluster from left to right. Joiners,
    /// selectors and the other invisible characters give no glyph, and neither do marks stacked further from the
    /// baseline than any script stacks them.
    void shape(std::u32string_view text, bool rightToLeft, std::vector<ShapedGlyph>& glyphs) const;
    GlyphBitmap rasterise(std::uint32_t glyph, float pixelSize) const;

private:
    FontFace() = default;

    GlyphBitmap rasterisePicture(std::uint32_t glyph, float pixelSize) const;
    /// Whether the glyph, raised by `yOffset` in the face's units, reaches further from the baseline than a mark may.
    bool stacksTooFar(std::uint32_t glyph, int yOffset) const;

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;  // reads the same file, for its substitution and positioning tables
    float widthFactor_ = 1;
    float pictureSize_ = 0;  ///< of a colour face: the pixels to the em of its pictures, which are scaled from there
};

/// Whether the character belongs with the one before it rather than starting a character of its own: a combining
/// mark, a joiner, a variation selector, a skin tone, a tag or a keycap's frame. It takes the font of the one before.
bool continuesCluster(char32_t code);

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
