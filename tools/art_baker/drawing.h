#pragma once

#include <string>
#include <vector>

#include "art_baker/bitmap.h"
#include "art_baker/manifest.h"

namespace kingdom::art {

/// A template with its parameters filled in: SVG elements, or the content of a text file.
class Drawing {
public:
    Drawing(const Sources& sources, const Scope& palette, const Part& part);

    const Part& part() const { return *part_; }
    const std::string& text() const { return text_; }
    /// The text without the commas that loops leave before a closing bracket. Refuses what is not JSON then.
    std::string json() const;
    /// Everything that decides how the drawing comes out.
    std::string fingerprint() const;

    /// Refuses SVG that is malformed or that the rasteriser would silently leave out.
    Bitmap rasterise() const;

private:
    void check() const;
    [[noreturn]] void refuse(std::size_t offset, std::string_view why) const;
    Bitmap rasterise(std::string_view elements) const;

    const Part* part_;
    std::string text_;
    Gradients gradients_;
    std::vector<std::pair<std::size_t, const Line*>> origins_;  // where each line starts in the text
};

}  // namespace kingdom::art
