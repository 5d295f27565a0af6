/*
 * Packs the drawings of one job into a single picture and writes the text that says where they
 * lie. `pack` rasterises the drawings into cells and picks the piece of each bitmap to keep,
 * `arrange` gives the cells their positions, and one of the describing functions then reads those
 * positions. The cells stay in the order of the drawings throughout, so the description lists them
 * as the manifest does.
 */
#include "art_baker/packing.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "base/paths.h"
#include "base/utf8.h"

namespace kingdom::art {
namespace {

// Also left free along the picture's edges.
constexpr int kGap = 2;  // keeps filtering from mixing neighbours

// `part` is borrowed from the drawing, so the drawings must outlive the cells. `x` and `y` mean
// nothing until `arrange` has set them.
struct Cell {
    const Part* part;
    Bitmap bitmap;
    Area source;  // the piece of the bitmap that is packed
    int x = 0;
    int y = 0;
};

/// Sets the cells on shelves, the tallest first, and gives the picture that holds them.
Bitmap arrange(std::vector<Cell>& cells) {
    // Pointers are sorted in place of the cells, which leaves the caller's order as it was.
    std::vector<Cell*> order;
    double surface = 0;
    int width = 0;
    for (Cell& cell : cells) {
        order.push_back(&cell);
        surface += (cell.source.width + kGap) * (cell.source.height + kGap);
        // Wide enough for the widest cell with a gap on either side, so any cell fits on an empty
        // shelf.
        width = std::max(width, cell.source.width + 2 * kGap);
    }
    // The root of the total surface aims at a roughly square picture. Cells of 30x30, 10x20 and
    // 10x10 cover 1024 + 264 + 144 = 1432 with their gaps, which gives a width of 37, more than
    // the 34 that the widest needs.
    width = std::max(width, static_cast<int>(std::sqrt(surface)));
    // A stable sort keeps cells of equal height in the manifest's order, so the same input gives
    // the same layout.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->source.height > b->source.height; });

    int x = kGap, y = kGap, height = 0;
    for (Cell* cell : order) {
        // With the cells above, the first lies at 2,2. The second would reach 34 + 10 + 2 = 46,
        // beyond 37, and opens a shelf at y = 34. The third follows it at 14,34, and the picture
        // becomes 37x56.
        if (x + cell->source.width + kGap > width) {
            x = kGap;
            // `height` already counts the gap below the tallest cell so far, so the new shelf can
            // begin right there.
            y = height;
        }
        cell->x = x;
        cell->y = y;
        x += cell->source.width + kGap;
        height = std::max(height, y + cell->source.height + kGap);
    }
    // Tested before the bitmap is made, so an oversized one is not allocated.
    if (std::max(width, height) > kLongestSide) throw ArtError("the parts do not fit into one texture; divide them");

    Bitmap picture(width, height);
    for (const Cell& cell : cells) picture.copy(cell.bitmap, cell.source, cell.x, cell.y);
    return picture;
}

// The descriptions take the name as it stands, without escaping, so it is tested on its way in.
const std::string& plainName(const Part& part) {
    const auto names = split(part.name, '/');
    if (std::all_of(names.begin(), names.end(), isPlainPathComponent)) return part.name;
    throw PlacedError(*part.call.line, fmt::format("\"{}\" is not a plain name", part.name));
}

std::string describeSheet(const std::vector<Cell>& cells, std::string_view pictureName) {
    std::string frames;
    for (const Cell& cell : cells) {
        // Doubled braces print one, so a cell reads {{2,2},{30,30}}: its corner, then its size.
        frames += fmt::format("<key>{}</key><dict><key>frame</key><string>{{{{{},{}}},{{{},{}}}}}</string></dict>\n",
                              plainName(*cell.part), cell.x, cell.y, cell.source.width, cell.source.height);
    }
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\"><dict>\n<key>frames</key><dict>\n{}</dict>\n"
        "<key>metadata</key><dict><key>textureFileName</key><string>{}</string></dict>\n</dict></plist>\n",
        frames, pictureName);
}

/// Each part's pixels in the picture, then the rectangle of the drawing that they show.
std::string describeAtlas(const std::vector<Cell>& cells) {
    std::string parts;
    for (const Cell& cell : cells) {
        const Viewport& view = cell.part->viewport;
        const Area& source = cell.source;
        // Turns trimmed pixels back into units of the drawing. If 64 pixels show 32 units from
        // -16, a pixel is 0.5 units; a piece that starts at pixel 10 and is 20 wide then begins at
        // -11 and spans 10.
        const double unitsX = view.spanX / view.width;
        const double unitsY = view.spanY / view.height;
        parts += fmt::format("{}\n\"{}\": [{}, {}, {}, {}, {:g}, {:g}, {:g}, {:g}]", parts.empty() ? "" : ",",
                             plainName(*cell.part), cell.x, cell.y, source.width, source.height,
                             view.left + source.x * unitsX, view.top + source.y * unitsY, source.width * unitsX,
                             source.height * unitsY);
    }
    return fmt::format("{{{}\n}}\n", parts);
}

char32_t glyphCode(const Part& part) {
    if (part.name == "space") return ' ';
    if (utf8::length(part.name) == 1) return utf8::decode(part.name, 0).code;
    throw PlacedError(*part.call.line, "a font's part is named by its one character, or \"space\"");
}

// The offsets and the advance undo the trimming. A glyph drawn on 20x32 pixels whose ink starts at
// 3,5 gets xoffset=3, yoffset=5 and xadvance=20, however narrow the ink is. The line height is
// that of the tallest untrimmed bitmap, and serves as size and base too.
std::string describeFont(const std::vector<Cell>& cells, const Bitmap& picture, std::string_view pictureName) {
    std::string glyphs;
    int lineHeight = 0;
    for (const Cell& cell : cells) {
        lineHeight = std::max(lineHeight, cell.bitmap.height());
        glyphs += fmt::format("char id={} x={} y={} width={} height={} xoffset={} yoffset={} xadvance={} page=0\n",
                              static_cast<unsigned>(glyphCode(*cell.part)), cell.x, cell.y, cell.source.width,
                              cell.source.height, cell.source.x, cell.source.y, cell.bitmap.width());
    }
    return fmt::format(
        "info size={0}\ncommon lineHeight={0} base={0} scaleW={1} scaleH={2} pages=1\npage id=0 file=\"{3}\"\n"
        "chars count={4}\n{5}",
        lineHeight, picture.width(), picture.height(), pictureName, cells.size(), glyphs);
}

}  // namespace

Packed pack(const Job& job, const std::vector<Drawing>& drawings) {
    // Without cells `arrange` would make a picture of 0 by 0.
    if (drawings.empty()) throw ArtError("no part follows");
    std::vector<Cell> cells;
    for (const Drawing& drawing : drawings) {
        Bitmap bitmap = drawing.rasterise();
        // A sheet's frame keeps its margins, since they are part of its sprite's size.
        const bool whole = job.kind == Job::Kind::Sheet;
        const Area source = whole ? Area{0, 0, bitmap.width(), bitmap.height()} : bitmap.visibleArea();
        cells.push_back({&drawing.part(), std::move(bitmap), source});
    }

    // Must come before the descriptions, which read the positions that it sets.
    Packed packed{arrange(cells)};
    // Kept in a variable because `pictureName` is a view into it.
    const std::string picturePath = job.outputs().back();
    const std::string_view pictureName = split(picturePath, '/').back();
    switch (job.kind) {
        case Job::Kind::Sheet: packed.description = describeSheet(cells, pictureName); break;
        case Job::Kind::Font: packed.description = describeFont(cells, packed.picture, pictureName); break;
        default: packed.description = describeAtlas(cells); break;
    }
    return packed;
}

}  // namespace kingdom::art
