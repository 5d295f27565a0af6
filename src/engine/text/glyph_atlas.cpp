/*
 * Finds the picture of a glyph, or makes it and packs it into a shared texture page. A new glyph
 * goes from its face's bitmap, through optional growing and then blurring, to an image with a
 * margin, which is placed on a shelf of the current page. Lookup goes from face and sizing to a
 * sheet, then by glyph index to a picture held in `pictures_`. Packing can restart the atlas,
 * which empties all of these together, so no sheet pointer may be carried across `rasterise`.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/frame_record.h"
#include "engine/text/text_style.h"

namespace kingdom {

namespace {

constexpr int kPageSide = 1024;
constexpr int kMaxPages = 8;
/// Clear pixels round each glyph, which smooth its edge and keep its neighbours out when it is scaled.
constexpr int kMargin = 1;
/// Larger text is stretched from this.
constexpr float kMaxPixelSize = 192;
/// In points, of an outline and of a blur.
constexpr float kMaxSpread = 8;
constexpr float kStepsPerPoint = 4;

/// A clear bitmap that reaches further than `source` on every side.
GlyphBitmap roomAround(const GlyphBitmap& source, int reach) {
    // `top` is measured upwards from the baseline, so the added rows raise it while the added
    // columns lower `left`: the shape itself stays where it was. `colors` stays empty, so the
    // result holds coverage only.
    GlyphBitmap result{.width = source.width + 2 * reach,
                       .height = source.height + 2 * reach,
                       .left = source.left - reach,
                       .top = source.top + reach};
    result.coverage.resize(static_cast<std::size_t>(result.width) * result.height);
    return result;
}

/// Spreads the coverage over a disc with a soft edge.
GlyphBitmap grown(const GlyphBitmap& source, float radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    GlyphBitmap result = roomAround(source, reach);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // With a radius of 1.5, a pixel 1 away gets the full 256, one 2 away gets 128, and the
            // corner at (2, 2) comes out negative and is skipped.
            const int share = static_cast<int>(256 * std::min(1.0f, radius + 1 - Vec2(dx, dy).length()));
            for (std::ptrdiff_t row = 0; share > 0 && row < source.height; ++row) {
                const std::uint8_t* from = &source.coverage[row * source.width];
                std::uint8_t* to = &result.coverage[(row + reach + dy) * result.width + reach + dx];
                for (int column = 0; column < source.width; ++column) {
                    // The maximum, not the sum, so overlapping copies cannot overflow a byte; this
                    // relies on `coverage` starting at zero.
                    to[column] = std::max(to[column], static_cast<std::uint8_t>(from[column] * share >> 8));
                }
            }
        }
    }
    return result;
}

/// Shares each pixel's coverage among its neighbours, the nearer the more.
GlyphBitmap blurred(const GlyphBitmap& source, float radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    GlyphBitmap result = roomAround(source, reach);
    std::vector<float> sums(result.coverage.size());
    float total = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float weight = std::max(0.0f, radius + 1 - Vec2(dx, dy).length());
            total += weight;
            for (std::ptrdiff_t row = 0; weight > 0 && row < source.height; ++row) {
                const std::uint8_t* from = &source.coverage[row * source.width];
                float* to = &sums[(row + reach + dy) * result.width + reach + dx];
                for (int column = 0; column < source.width; ++column)
                    to[column] += weight * static_cast<float>(from[column]);
            }
        }
    }
    // Dividing by the sum of all weights keeps the result within a byte. With a radius of 1 the
    // weights add up to about 8.34, so a lone pixel of 255 leaves 61 at its centre and 31 on each
    // side.
    std::transform(sums.begin(), sums.end(), result.coverage.begin(),
                   [total](float sum) { return static_cast<std::uint8_t>(std::lround(sum / total)); });
    return result;
}

// White multiplied by its coverage, hence the same value in all four channels.
Image whiteImageOf(const GlyphBitmap& bitmap) {
    Image image(bitmap.width + 2 * kMargin, bitmap.height + 2 * kMargin);
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            const std::uint8_t alpha = bitmap.coverage[row * bitmap.width + column];
            image.at(column + kMargin, row + kMargin) = {alpha, alpha, alpha, alpha};
        }
    }
    return image;
}

// Reads `colors` as rows without padding, so it must hold `kChannels` bytes for every pixel of the
// bitmap.
Image colorImageOf(const GlyphBitmap& bitmap) {
    Image image(bitmap.width + 2 * kMargin, bitmap.height + 2 * kMargin);
    const std::uint8_t* pixel = bitmap.colors.data();
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column, pixel += GlyphBitmap::kChannels) {
            image.at(column + kMargin, row + kMargin) = {pixel[0], pixel[1], pixel[2], pixel[3]};
        }
    }
    return image;
}

// 13.3 points become 53 steps, which `find` turns back into 13.25: near sizes share one picture,
// whichever was asked for first.
std::uint16_t inSteps(float points) {
    return static_cast<std::uint16_t>(std::lround(points * kStepsPerPoint));
}

// Negative spreads count as none, and so do those under an eighth of a point, which round to 0.
std::uint16_t spreadInSteps(float points) {
    return inSteps(points > 0 ? std::min(points, kMaxSpread) : 0);
}

}  // namespace

std::size_t GlyphAtlas::SheetKeyHash::operator()(const SheetKey& key) const {
    const Sizing& sizing = key.sizing;
    return std::hash<const void*>{}(key.face) ^
           (std::uint64_t{sizing.size} << 32 | std::uint64_t{sizing.outline} << 16 | sizing.blur);
}

void GlyphAtlas::Sheet::keep(std::uint32_t index, const GlyphPicture& picture) {
    const std::size_t block = index / kBlockSize;
    if (block >= blocks_.size()) blocks_.resize(block + 1);
    // `make_unique` nulls the whole block, and `find` takes null for a glyph not yet made. Index
    // 200 goes to place 8 of block 3, and blocks never used cost one null pointer each.
    if (!blocks_[block]) blocks_[block] = std::make_unique<Block>();
    (*blocks_[block])[index % kBlockSize] = &picture;
}

GlyphAtlas::Sizing GlyphAtlas::sizingOf(float fontSize, float outline, float blur) {
    return {inSteps(usableFontSize(fontSize)), spreadInSteps(outline), spreadInSteps(blur)};
}

GlyphAtlas::Sheets::value_type& GlyphAtlas::sheetOf(const SheetKey& key) {
    for (const RecentSheet& recent : recentSheets_) {
        if (recent.sheet && recent.key == key) return *recent.sheet;
    }
    // The table's nodes stay where they are as it grows, until the atlas starts afresh and forgets these.
    Sheets::value_type& sheet = *sheets_.try_emplace(key).first;
    // Overwrites the entries in turn, however recently they were used; a sheet pushed out is still
    // found through the table.
    recentSheets_[nextRecent_] = {key, &sheet};
    nextRecent_ = (nextRecent_ + 1) % kRecentSheets;
    return sheet;
}

const GlyphPicture& GlyphAtlas::find(const SheetKey& key, const Glyph& glyph) {
    lastSheet_ = &sheetOf(key);
    if (const GlyphPicture* known = lastSheet_->second.find(glyph.index)) return *known;
    const Sizing& sizing = key.sizing;
    GlyphPicture picture = rasterise(glyph, static_cast<float>(sizing.size) / kStepsPerPoint,
                                     static_cast<float>(sizing.outline) / kStepsPerPoint,
                                     static_cast<float>(sizing.blur) / kStepsPerPoint);
    // Packing it may have started the atlas afresh, its sheets with it.
    lastSheet_ = &sheetOf(key);
    // Empty pictures are kept too, so a blank glyph is not rasterised again at each request.
    const GlyphPicture& kept = pictures_.emplace_back(std::move(picture));
    lastSheet_->second.keep(glyph.index, kept);
    return kept;
}

void GlyphAtlas::setPixelsPerPoint(float ratio) {
    // In halves, so that dragging a window's edge does not rasterise everything on every frame.
    ratio = std::clamp(std::round(ratio * 2) / 2, 1.0f, 3.0f);
    if (ratio == pixelsPerPoint_) return;
    pixelsPerPoint_ = ratio;
    // The ratio is not part of `SheetKey`, so pictures made for the old one would still be found
    // if they stayed.
    restart();
}

GlyphPicture GlyphAtlas::rasterise(const Glyph& glyph, float fontSize, float outline, float blur) {
    if (!glyph.face) return {};
    // Text of 300 points at a ratio of 2 gets a scale of 0.64: it is rasterised at 192 pixels, and
    // dividing by the scale below brings its rectangle back to 300-point size. `fontSize` must be
    // above 0.
    const float scale = std::min(pixelsPerPoint_, kMaxPixelSize / fontSize);
    GlyphBitmap bitmap = glyph.face->rasterise(glyph.index, fontSize * scale);
    if (bitmap.coverage.empty()) return {};
    if (outline > 0) bitmap = grown(bitmap, outline * scale);
    if (blur > 0) bitmap = blurred(bitmap, blur * scale);

    // The grown and the blurred shapes are coverage only, as the shadow and the outline of any glyph are.
    const bool colored = !bitmap.colors.empty() && outline <= 0 && blur <= 0;
    const SpriteFrame frame = pack(colored ? colorImageOf(bitmap) : whiteImageOf(bitmap));
    // The lower left corner, with y upwards: a top of 10 and a height of 12 put it at -3, margin
    // included.
    const Vec2 corner(bitmap.left - kMargin, bitmap.top - bitmap.height - kMargin);
    const Rect uv = frame ? DrawList::uvOf(*frame.texture, frame.region) : Rect{};
    return {frame, Rect(corner / scale, frame.size() * (1 / scale)), uv, colored};
}

SpriteFrame GlyphAtlas::pack(const Image& image) {
    // Anything that passes fits on a fresh page, so the steps below need no second try.
    if (image.width > kPageSide || image.height > kPageSide) return {};

    if (column_ + image.width > kPageSide) {
        shelfTop_ += shelfHeight_;
        column_ = shelfHeight_ = 0;
    }
    if (!page_ || shelfTop_ + image.height > kPageSide) {
        // Must come before the new page is made, as `restart` drops `page_` and sets the count to
        // 0.
        if (pageCount_ == kMaxPages) restart();
        page_ = std::make_shared<Texture>(Image(kPageSide, kPageSide));
        ++pageCount_;
        // `restart` leaves these three as they are; with `page_` null, the next `pack` always
        // comes through here and resets them.
        column_ = shelfTop_ = shelfHeight_ = 0;
    }
    page_->write(column_, shelfTop_, image);
    const Rect region(column_, shelfTop_, image.width, image.height);
    column_ += image.width;
    shelfHeight_ = std::max(shelfHeight_, image.height);
    return {page_, region};
}

void GlyphAtlas::restart() {
    sheets_.clear();
    lastSheet_ = nullptr;
    recentSheets_ = {};
    pictures_.clear();
    page_ = nullptr;
    pageCount_ = 0;
    // `GlyphMesh::build` notes this number before it asks for pictures, so a restart halfway
    // through leaves that mesh stale.
    ++generation_;
    // Every label draws its glyphs anew.
    FrameRecord::noteEveryNode();
}

}  // namespace kingdom
