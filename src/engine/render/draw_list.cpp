#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include <fmt/core.h>

#include "engine/render/texture.h"

namespace kingdom {
namespace {

Rect boundsOf(const Corners& corners) {
    const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [bottom, top] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {left, bottom, right - left, top - bottom};
}

/// The corners go round from the lowest; texture rows run downwards, so the uv's top row meets the box's bottom.
Quad boxQuad(const Affine& transform, const Rect& rect, const Rect& uv, Color color) {
    return {Vertex{transform.apply(rect.origin()), {uv.x, uv.top()}, color},
            Vertex{transform.apply(Vec2{rect.right(), rect.y}), {uv.right(), uv.top()}, color},
            Vertex{transform.apply(Vec2{rect.right(), rect.top()}), {uv.right(), uv.y}, color},
            Vertex{transform.apply(Vec2{rect.x, rect.top()}), uv.origin(), color}};
}

DrawList::Material materialOf(const DrawState& state, const Texture* texture) {
    return {texture, state.shader, state.blend, state.gray};
}

}  // namespace

void DrawList::reset(const Rect& view) {
    view_ = view;
    setMask({view});
    saved_.clear();
    quads_.clear();
    looks_.clear();
    places_.clear();
    // Edits begun on the list that was are given up.
    dropEdits();
}

void DrawList::resetWithin(const DrawList& other) {
    reset(other.view_);
    Mask mask = mask_;
    mask.clip = other.mask_.clip;
    mask.offset = other.mask_.offset;
    mask.outer = other.mask_.outer;
    mask.layer = other.mask_.layer;
    setMask(mask);
}

void DrawList::addPicture(const DrawState& state, const Texture& texture, const Rect& region, const Rect& rect) {
    if (!texture.size().isEmpty()) addBox(state, &texture, rect, uvOf(texture, region), state.color);
}

Rect DrawList::uvOf(const Texture& texture, const Rect& region) {
    const Size size = texture.size();
    return {region.x / size.width, region.y / size.height, region.width / size.width, region.height / size.height};
}

void DrawList::addPicture(const DrawState& state, const SpriteFrame& frame, const Rect& rect) {
    if (frame) addPicture(state, *frame.texture, frame.region, rect);
}

void DrawList::addSlices(const DrawState& state, const Texture& texture, std::span<const Slice> slices) {
    const Affine& transform = state.transform;
    // Noted straight when the notes follow them all: of the node's transform, and with room for each.
    const bool noted = notes_ != nullptr;
    const bool followed =
        noted && transform == notes_->transform && notes_->boxes.size() + slices.size() <= BoxNotes::kMost;
    // Turned, transparent or not followed, each is added as `addPicture` adds it: few are.
    if (!transform.isUpright() || isInvisible(state.color) || noted != followed) {
        for (const Slice& slice : slices) addPicture(state, texture, slice.region, slice.rect);
        return;
    }
    if (texture.size().isEmpty()) return;
    const Material material = materialOf(state, &texture);
    const Color drawn = shown(state.color);
    // Each is noted and tested as `addBox` notes and tests it; one without area shows nowhere.
    Edges edges;
    const auto inView = [&](const Slice& slice) {
        if (slice.rect.width == 0 || slice.rect.height == 0) {
            if (noted) [[unlikely]]
                keepNote(std::nullopt);
            return false;
        }
        edges = edgesOf(transform, slice.rect);
        const bool showing = shows(edges);
        if (noted) [[unlikely]]
            keepNote(slice.rect, showing, {material, uvOf(texture, slice.region), drawn});
        return showing;
    };
    std::size_t index = 0;
    while (index < slices.size() && !inView(slices[index])) ++index;
    if (index == slices.size()) return;
    // The batch is settled by the first in view, and takes the others as they are; their room is made at once.
    continueBatch(material);
    const std::size_t start = quads_.size();
    quads_.resize(start + slices.size() - index);
    std::size_t next = start;
    writeBox(quads_[next++], edges, uvOf(texture, slices[index].region), drawn);
    for (++index; index < slices.size(); ++index) {
        if (inView(slices[index])) writeBox(quads_[next++], edges, uvOf(texture, slices[index].region), drawn);
    }
    const std::size_t added = next - start;
    quads_.resize(next);
    places_.back().quadCount += added - 1;
}

void DrawList::addRect(const DrawState& state, const Rect& rect, Color color) {
    addBox(state, nullptr, rect, {}, color * state.color);
}

void DrawList::addBox(const DrawState& state, const Texture* texture, const Rect& rect, const Rect& uv, Color color) {
    if (isInvisible(color) || rect.width == 0 || rect.height == 0) {
        // Noted as one that shows nowhere, so that a node recorded while it drew nothing, as a bar at nought or a
        // layer faded out, is drawn anew once it shows.
        if (notes_) [[unlikely]]
            noteBox(state.transform, std::nullopt);
        return;
    }
    const Affine& transform = state.transform;
    if (!transform.isUpright()) {
        // A turned box is noted as an upright one is, so that the node is drawn anew when it turns or moves, and
        // with its looks, which are those it shows in once it stands upright again.
        const bool inView = cull_.intersects(transform.apply(rect));
        const Material material = materialOf(state, texture);
        if (notes_) [[unlikely]]
            noteBox(transform, rect, inView, {material, uv, shown(color)});
        if (!inView) return;
        continueBatch(material);
        quads_.push_back(boxQuad(transform, rect, uv, shown(color)));
        return;
    }
    addUpright(materialOf(state, texture), transform, rect, uv, color);
}

std::size_t DrawList::addTurnedPictures(const DrawState& state, std::span<const TurnedPicture> pictures) {
    noteOtherDrawing();
    std::size_t added = 0;
    const Placing placed = placing(state.transform);
    Corners corners;
    Color color;
    for (const TurnedPicture& picture : pictures) {
        if (!placeTurned(placed, state, picture, corners, color)) continue;
        continueBatch(turnedMaterial(state, picture));
        writeCorners(quads_.emplace_back(), corners, picture.uv, color);
        ++added;
    }
    return added;
}

bool DrawList::turnedPictureQuad(Quad& quad, const DrawState& state, const TurnedPicture& picture) const {
    Corners corners;
    Color color;
    if (!placeTurned(placing(state.transform), state, picture, corners, color)) return false;
    QuadLooks looks;
    writeLooks(looks, picture.uv, color);
    quad = quadOf(corners, looks);
    return true;
}

void DrawList::addMovedBoxes(const DrawState& state, const Texture& texture, Vec2 offset, std::span<const Edges> boxes,
                             const Edges* regions, const Color* colors) {
    noteOtherDrawing();
    // Placed and tested as `redrawMovedBoxes` places them, four edges to a register.
    const EdgePlacing placing(offset, cull_);
    EdgePlacing::Placed placed;
    // Transparent, a box is added only to shape a stencil.
    const auto showsAt = [&](std::size_t index) {
        return !isInvisible(colors[index]) && placing.place(boxes[index], placed);
    };
    std::size_t index = 0;
    while (index < boxes.size() && !showsAt(index)) ++index;
    if (index == boxes.size()) return;
    // The batch is settled by the first box, and takes the others as they are.
    continueBatch(materialOf(state, &texture));
    // Room for the rest at once, given back for those that do not show: a quad added one at a time costs a call to
    // grow the list, and the values at hand kept aside across it.
    const std::size_t start = quads_.size();
    quads_.resize(start + boxes.size() - index);
    Corners* corners = quads_.corners() + start;
    QuadLooks* looks = quads_.looks() + start;
    EdgePlacing::writeQuad(placed, regions[index], shown(colors[index]), *corners++, *looks++);
    for (++index; index < boxes.size(); ++index) {
        if (showsAt(index)) EdgePlacing::writeQuad(placed, regions[index], shown(colors[index]), *corners++, *looks++);
    }
    const auto kept = static_cast<std::size_t>(corners - (quads_.corners() + start));
    quads_.resize(start + kept);
    places_.back().quadCount += kept - 1;
}

void DrawList::addKeptBox(const DrawState& state, const Texture& texture, const Edges& box, const Edges& region,
                          Color color) {
    noteOtherDrawing();
    if (isInvisible(color)) return;
    EdgePlacing::Placed placed;
    if (!EdgePlacing(state.transform, cull_).place(box, placed)) return;
    continueBatch(materialOf(state, &texture));
    const QuadPlace quad = quads_.emplace_back();
    EdgePlacing::writeQuad(placed, region, shown(color), quad.corners, quad.looks);
}

void DrawList::addQuad(const DrawState& state, const Texture* texture, const Quad& quad) {
    noteShapes();
    if (isInvisible(state.color)) return;
    Quad placed = quad;
    for (Vertex& vertex : placed) {
        vertex.position = state.transform.apply(vertex.position);
        vertex.color = (vertex.color * state.color).premultiplied();
    }
    const bool inView = cull_.intersects(boundsOf(cornersOf(placed)));
    if (notes_) [[unlikely]]
        noteBox(state.transform, std::nullopt, inView);
    if (!inView) return;
    continueBatch(materialOf(state, texture));
    quads_.push_back(placed);
}

void DrawList::addTriangle(const DrawState& state, const Texture* texture, const Vertex& a, const Vertex& b,
                           const Vertex& c) {
    addQuad(state, texture, {a, b, c, c});
}

void DrawList::noteBox(const Affine& transform, const std::optional<Rect>& rect, bool added, const BoxLooks& looks) {
    if (!(transform == notes_->transform) || notes_->boxes.size() == BoxNotes::kMost) {
        notes_->followed = false;
        return;
    }
    keepNote(rect, added, looks);
}

void DrawList::keepNote(const std::optional<Rect>& rect, bool added, const BoxLooks& looks) {
    if (added) notes_->shown |= std::uint64_t{1} << notes_->boxes.size();
    notes_->looks.push_back(looks);
    // One that shows nowhere, or whose place is not kept, stands beyond every view.
    if (!rect) return notes_->boxes.push_back({kBeyond, kBeyond, kBeyond, kBeyond});
    notes_->boxes.push_back({rect->x, rect->right(), rect->y, rect->top()});
}

const DrawList::Material& DrawList::materialAt(std::size_t index) const {
    return looksOf(batchOf(index)).material;
}

std::size_t DrawList::batchOf(std::size_t index) const {
    const auto after = std::upper_bound(places_.begin(), places_.end(), index,
                                        [](std::size_t quad, const Place& place) { return quad < place.firstQuad; });
    return static_cast<std::size_t>(after - places_.begin()) - 1;
}

void DrawList::truncate(std::size_t count) {
    quads_.resize(std::min(count, quads_.size()));
    while (!places_.empty() && places_.back().firstQuad >= quads_.size()) places_.pop_back();
    if (!places_.empty()) places_.back().quadCount = quads_.size() - places_.back().firstQuad;
    dropLostLooks();
    // The next quad joins the last batch only when it is of the same material under the same mask, as it would have.
    maskChanged_ = true;
}

void DrawList::startBatch(const Material& material) {
    // Asked for under the mask that the last batch was begun or continued under only when the material differs from
    // its, and that batch's looks are then the last made: only under a mask set since is the last batch to be asked.
    if (std::exchange(maskChanged_, false) && !places_.empty()) {
        Place& last = places_.back();
        const Batch& looks = looks_[last.looks];
        if (looks.material == material && looks.mask == mask_) {
            // Taken up again after edits or a truncation, its looks may lie anywhere: they are made again last, so that
            // `continueBatch` finds them there.
            if (last.looks + std::size_t{1} != looks_.size()) last.looks = makeLooks(Batch(looks));
            return;
        }
    }
    places_.push_back({quads_.size(), 0, makeLooks({material, mask_})});
}

void DrawList::gatherLooks() {
    gathered_.clear();
    // Each keeps the room of the other, so that neither grows again.
    gathered_.reserve(looks_.capacity());
    for (Place& place : places_) {
        gathered_.push_back(looks_[place.looks]);
        place.looks = static_cast<std::uint32_t>(gathered_.size() - 1);
    }
    looks_.swap(gathered_);
}

void DrawList::setMask(const Mask& mask) {
    mask_ = mask;
    maskChanged_ = true;
    cull_ = mask.clip;
    if (mask.layered()) [[unlikely]] {
        const Rect& outer = mask.outer;
        cull_ = cull_.intersection({outer.x - mask.offset.x, outer.y - mask.offset.y, outer.width, outer.height});
    }
}

void DrawList::pushClip(const Rect& world) {
    saved_.push_back({mask_});
    Mask narrowed = mask_;
    narrowed.clip = mask_.clip.intersection(world);
    setMask(narrowed);
}

void DrawList::pushLayer(Vec2 offset, const void* layer) {
    saved_.push_back({mask_});
    Mask within = mask_;
    within.clip = kEverywhere;
    within.offset = offset;
    within.outer = mask_.clip;
    within.layer = layer;
    setMask(within);
}

void DrawList::placeLayer(std::size_t first, std::size_t end, Vec2 offset, const Rect& outer) {
    if (first == end) return;
    for (std::size_t batch = batchOf(first); batch < places_.size() && places_[batch].firstQuad < end; ++batch) {
        Mask& mask = looksOf(batch).mask;
        mask.offset = offset;
        mask.outer = outer;
    }
}

// The stencil buffer holds, for each pixel, how many of the open stencils let it through.
// An inverted stencil raises everything and then lowers its shape again.
void DrawList::beginStencil(float alphaThreshold, bool inverted) {
    saved_.push_back({mask_, true, inverted, quads_.size()});
    const int level = mask_.level;
    if (inverted) coverClip(Stencil::Raise, level);
    setMask(mask_.with(mask_.clip, inverted ? Stencil::Lower : Stencil::Raise, inverted ? level + 1 : level,
                       alphaThreshold));
}

void DrawList::endStencil() {
    const SavedMask& outer = saved_.back();
    const Rect& outerClip = outer.mask.clip;
    const std::span<const Corners> shape{quads_.corners() + outer.firstQuad, quads_.size() - outer.firstQuad};
    setMask(
        outer.mask.with(outer.inverted ? outerClip : shapeClip(outerClip, shape), Stencil::Test, outer.mask.level + 1));
}

Rect DrawList::shapeClip(const Rect& clip, std::span<const Corners> shape) {
    Rect bounds = shape.empty() ? Rect{} : boundsOf(shape.front());
    for (const Corners& corners : shape) bounds = bounds.united(boundsOf(corners));
    // A point wider, so that rounding to pixels leaves none of the shape outside.
    if (!bounds.isEmpty()) bounds = {bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2};
    return clip.intersection(bounds);
}

void DrawList::popMask() {
    if (saved_.back().stencil) coverClip(Stencil::Lower, mask_.level);
    setMask(saved_.back().mask);
    saved_.pop_back();
}

void DrawList::coverClip(Stencil stencil, int level) {
    if (mask_.clip.isEmpty()) return;
    setMask(mask_.with(mask_.clip, stencil, level, kNoAlphaTest));
    append({}, coverQuad());
}

Quad DrawList::coverQuad() const {
    return boxQuad({}, mask_.layered() ? kEverywhere : view_, {}, kWhite);
}

std::size_t DrawList::blanks() const {
    std::size_t count = 0;
    for (std::size_t index = 0; index < quads_.size(); ++index) count += isBlank(quads_.corners()[index]) ? 1 : 0;
    return count;
}

std::string DrawList::differenceFrom(const DrawList& other) const {
    if (!(view_ == other.view_)) return "the views differ";
    // What it draws: the list without its blanks, and its batches merged where they then meet. Told in place, with
    // no copy of the list, since the game compares a frame so now and then (`Director::checkReplays`).
    const std::size_t blanked = blanks();
    if (quads_.size() - blanked != other.quads_.size()) {
        return fmt::format("{} quads against {}", quads_.size() - blanked, other.quads_.size());
    }
    std::size_t drawn = 0;  // of our quads that draw, those before `index`
    for (std::size_t index = 0; index < quads_.size();) {
        if (isBlank(quads_.corners()[index])) {
            ++index;
            continue;
        }
        std::size_t end = index + 1;
        while (end < quads_.size() && !isBlank(quads_.corners()[end])) ++end;
        const std::size_t count = end - index;
        if (!quads_.range(index, count).sameAs(other.quads_.range(drawn, count))) {
            for (std::size_t at = 0; at < count; ++at) {
                if (quads_.range(index + at, 1).sameAs(other.quads_.range(drawn + at, 1))) continue;
                const Vec2 ours = quads_.corners()[index + at][0];
                const Vec2 theirs = other.quads_.corners()[drawn + at][0];
                return fmt::format("quad {} differs, its first corner at ({}, {}) against ({}, {})", drawn + at, ours.x,
                                   ours.y, theirs.x, theirs.y);
            }
        }
        index = end;
        drawn += count;
    }
    if (blanked == 0) return differenceOfBatches(places_, other);
    std::vector<Place> merged;
    merged.reserve(places_.size());
    drawn = 0;
    for (const Place& place : places_) {
        std::uint32_t count = 0;
        for (std::size_t index = place.firstQuad; index < place.end(); ++index) {
            count += isBlank(quads_.corners()[index]) ? 0 : 1;
        }
        if (count == 0) continue;
        if (!merged.empty()) {
            const Batch& last = looks_[merged.back().looks];
            const Batch& now = looks_[place.looks];
            if (last.material == now.material && last.mask == now.mask) {
                merged.back().quadCount += count;
                drawn += count;
                continue;
            }
        }
        merged.push_back({drawn, count, place.looks});
        drawn += count;
    }
    return differenceOfBatches(merged, other);
}

std::string DrawList::differenceOfBatches(std::span<const Place> places, const DrawList& other) const {
    if (places.size() != other.places_.size()) {
        return fmt::format("{} batches against {}", places.size(), other.places_.size());
    }
    for (std::size_t index = 0; index < places.size(); ++index) {
        const Place& place = places[index];
        const Batch& ours = looks_[place.looks];
        const Batch& theirs = other.looksOf(index);
        const Place& theirPlace = other.places_[index];
        if (place.firstQuad != theirPlace.firstQuad || place.quadCount != theirPlace.quadCount) {
            return fmt::format("batch {} differs: quads {} to {} against {} to {}", index, place.firstQuad, place.end(),
                               theirPlace.firstQuad, theirPlace.end());
        }
        if (!(ours.material == theirs.material)) {
            return fmt::format("batch {} differs in its material, of quads {} to {}", index, place.firstQuad,
                               place.end());
        }
        if (!(ours.mask.offset == theirs.mask.offset) || !(ours.mask.outer == theirs.mask.outer)) {
            const Vec2 offset = ours.mask.offset;
            const Vec2 other = theirs.mask.offset;
            return fmt::format("batch {} differs in its layer, of quads {} to {}: at ({}, {}) against ({}, {})", index,
                               place.firstQuad, place.end(), offset.x, offset.y, other.x, other.y);
        }
        if (!(ours.mask == theirs.mask)) {
            const Rect& clip = ours.mask.clip;
            const Rect& other = theirs.mask.clip;
            return fmt::format(
                "batch {} differs in its mask, of quads {} to {}: clip {} {} {} x {}, stencil level {}, "
                "against clip {} {} {} x {}, stencil level {}",
                index, place.firstQuad, place.end(), clip.x, clip.y, clip.width, clip.height, ours.mask.level, other.x,
                other.y, other.width, other.height, theirs.mask.level);
        }
    }
    return {};
}

}  // namespace kingdom
