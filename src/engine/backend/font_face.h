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
    int width = 0;
    int height = 0;
    int left = 0;  ///< from the pen to the first column
    int top = 0;   ///< from the baseline up to the first row
    std::vector<std::uint8_t> coverage;
};

/// The outlines of one typeface. Measures are unhinted and in ems, so they hold for every size.
class FontFace {
public:
    /// Null when the file is no outline font. `widthFactor` below 1 condenses the face.
    static std::unique_ptr<FontFace> open(const FontLocation& location, float widthFactor = 1);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// 0, the face's empty box, for a character that it lacks.
    std::uint32_t glyphIndex(char32_t code) const;
    float advance(std::uint32_t glyph) const;
    float kerning(std::uint32_t left, std::uint32_t right) const;
    GlyphBitmap rasterise(std::uint32_t glyph, float pixelSize) const;

private:
    FontFace() = default;

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    float widthFactor_ = 1;
};

/// What to look for among the installed fonts. The nearest match is taken.
struct FontQuery {
    std::string family;
    bool bold = false;
    std::string language;    ///< such as "zh-tw"; empty for any
    char32_t character = 0;  ///< when not 0, only a font that has it will do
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
