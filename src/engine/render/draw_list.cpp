#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <fmt/core.h>

#include "engine/render/texture.h"

namespace kingdom {
namespace {

Rect boundsOf(const Quad& quad) {
    const auto [left, right] =
        std::minmax({quad[0].position.x, quad[1].position.x, quad[2].position.x, quad[3].position.x});
    const auto [bottom, top] =
        std::minmax({quad[0].position.y, quad[1].position.y, quad[2].position.y, quad[3].position.y});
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

/// As `std::partition_point`, for a point that mostly lies near `first`: steps of 1, 2, 4 and on until one passes it,
/// and halving within the last. It reads a few elements near it instead of some across the whole range.
template <class Iterator, class Predicate>
Iterator partitionPointNear(Iterator first, Iterator last, Predicate before) {
    std::ptrdiff_t step = 1;
    while (last - first > step && before(first[step - 1])) {
        first += step;
        step *= 2;
    }
    return std::partition_point(first, last - first > step ? first + step : last, before);
}

/// A frame's kept quads are moved at the end of the pass, when they have mostly left the cache, only where that moves
/// at most three quarters of the quads that moving them as they are found would: in `Scene/ChurnFrame/10000`, whose
/// edits fall all along the list, the two move nearly as many, and moving them at the end took about 7 % longer.
constexpr std::size_t kAtEndShare = 3;
constexpr std::size_t kAtEndShareOf = 4;

}  // namespace

void DrawList::reset(const Rect& view) {
    view_ = view;
    setMask({view});
    saved_.clear();
    quads_.clear();
    batches_.clear();
    places_.clear();
    // Edits begun on the list that was are given up.
    dropEdits();
}

void DrawList::resetWithin(const DrawList& other) {
    reset(other.view_);
    mask_.clip = other.mask_.clip;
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
            keepNote(slice.rect, showing);
        return showing;
    };
    std::size_t index = 0;
    while (index < slices.size() && !inView(slices[index])) ++index;
    if (index == slices.size()) return;
    // The batch is settled by the first in view, and takes the others as they are; their room is made at once.
    continueBatch(materialOf(state, &texture));
    const Color drawn = shown(state.color);
    const std::size_t start = quads_.size();
    quads_.resize(start + slices.size() - index);
    Quad* next = quads_.data() + start;
    writeBox(*next++, edges, uvOf(texture, slices[index].region), drawn);
    for (++index; index < slices.size(); ++index) {
        if (inView(slices[index])) writeBox(*next++, edges, uvOf(texture, slices[index].region), drawn);
    }
    const auto added = static_cast<std::size_t>(next - (quads_.data() + start));
    quads_.resize(start + added);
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
        // A turned box is noted as an upright one is, so that the node is drawn anew when it turns or moves.
        const bool inView = mask_.clip.intersects(transform.apply(rect));
        if (notes_) [[unlikely]]
            noteBox(transform, rect, inView);
        if (!inView) return;
        continueBatch(materialOf(state, texture));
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
    writeCorners(quad, corners, picture.uv, color);
    return true;
}

void DrawList::addMovedBoxes(const DrawState& state, const Texture& texture, Vec2 offset, std::span<const Edges> boxes,
                             const Edges* regions, const Color* colors) {
    noteOtherDrawing();
    // Placed and tested as `redrawMovedBoxes` places them, four edges to a register.
    const EdgePlacing placing(offset, mask_.clip);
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
    Quad* next = quads_.data() + start;
    EdgePlacing::writeQuad(placed, regions[index], shown(colors[index]), *next++);
    for (++index; index < boxes.size(); ++index) {
        if (showsAt(index)) EdgePlacing::writeQuad(placed, regions[index], shown(colors[index]), *next++);
    }
    const auto kept = static_cast<std::size_t>(next - (quads_.data() + start));
    quads_.resize(start + kept);
    places_.back().quadCount += kept - 1;
}

void DrawList::addKeptBox(const DrawState& state, const Texture& texture, const Edges& box, const Edges& region,
                          Color color) {
    noteOtherDrawing();
    if (isInvisible(color)) return;
    EdgePlacing::Placed placed;
    if (!EdgePlacing(state.transform, mask_.clip).place(box, placed)) return;
    continueBatch(materialOf(state, &texture));
    EdgePlacing::writeQuad(placed, region, shown(color), quads_.emplace_back());
}

void DrawList::addQuad(const DrawState& state, const Texture* texture, const Quad& quad) {
    noteShapes();
    if (isInvisible(state.color)) return;
    Quad placed = quad;
    for (Vertex& vertex : placed) {
        vertex.position = state.transform.apply(vertex.position);
        vertex.color = (vertex.color * state.color).premultiplied();
    }
    const bool inView = mask_.clip.intersects(boundsOf(placed));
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

void DrawList::noteBox(const Affine& transform, const std::optional<Rect>& rect, bool added) {
    if (!(transform == notes_->transform) || notes_->boxes.size() == BoxNotes::kMost) {
        notes_->followed = false;
        return;
    }
    keepNote(rect, added);
}

void DrawList::keepNote(const std::optional<Rect>& rect, bool added) {
    if (added) notes_->shown |= std::uint64_t{1} << notes_->boxes.size();
    // One that shows nowhere, or whose place is not kept, stands beyond every view.
    if (!rect) return notes_->boxes.push_back({kBeyond, kBeyond, kBeyond, kBeyond});
    notes_->boxes.push_back({rect->x, rect->right(), rect->y, rect->top()});
}

const DrawList::Material& DrawList::materialAt(std::size_t index) const {
    return batches_[batchOf(index)].material;
}

std::size_t DrawList::batchOf(std::size_t index) const {
    const auto after = std::upper_bound(places_.begin(), places_.end(), index,
                                        [](std::size_t quad, const Place& place) { return quad < place.firstQuad; });
    return static_cast<std::size_t>(after - places_.begin()) - 1;
}

bool DrawList::patch(std::size_t& next, const DrawList& drawn, std::size_t count) {
    if (drawn.quads_.size() != count || next + count > quads_.size()) return false;
    if (count == 0) return true;
    // The batch of the first quad is searched for, and those of the others are met on the way from it.
    std::size_t at = batchOf(next);
    for (std::size_t batch = 0; batch < drawn.batches_.size(); ++batch) {
        const Place& place = drawn.places_[batch];
        for (std::size_t index = place.firstQuad; index < place.end(); ++index) {
            if (!(materialAt(next + index, at) == drawn.batches_[batch].material)) return false;
        }
    }
    std::copy(drawn.quads_.begin(), drawn.quads_.end(), quads_.begin() + static_cast<std::ptrdiff_t>(next));
    next += count;
    return true;
}

void DrawList::applyEdits(std::span<const Edit> edits, std::span<const Quad> added, std::span<const Remask> remasks) {
    std::size_t taken = 0;
    for (const Edit& edit : edits) {
        editAt(edit, added.subspan(taken, edit.added));
        taken += edit.added;
    }
    endEdits(edits, remasks);
}

void DrawList::keepUntil(std::size_t at) {
    const std::size_t pending = pending_.size() - pendingPut_;
    const auto put = [&](std::size_t count) {
        std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pendingPut_), count,
                    quads_.begin() + static_cast<std::ptrdiff_t>(editWrite_));
        pendingPut_ += count;
        editWrite_ += count;
    };
    const auto moveKept = [&](std::size_t count) {
        if (count != 0 && editWrite_ != editRead_) {
            std::memmove(&quads_[editWrite_], &quads_[editRead_], count * sizeof(Quad));
        }
        editWrite_ += count;
        editRead_ += count;
    };
    // Where the kept quads go back, or stay, the pending ones go into the room that dropped quads left, and the kept
    // ones follow them.
    if (editWrite_ + pending <= editRead_) {
        put(pending);
        moveKept(at - editRead_);
        return;
    }
    // Where they go on, as far as `at`: the last `ahead` of them would land on quads still to be written, and wait.
    const std::size_t ahead = editWrite_ + pending - editRead_;
    if (at - editRead_ >= ahead) {
        const auto waiting = quads_.begin() + static_cast<std::ptrdiff_t>(at - ahead);
        waiting_.assign(waiting, waiting + static_cast<std::ptrdiff_t>(ahead));
        const std::size_t kept = at - ahead - editRead_;
        if (kept != 0) std::memmove(&quads_[editWrite_ + pending], &quads_[editRead_], kept * sizeof(Quad));
        put(pending);
        editWrite_ += kept;
        pending_.swap(waiting_);
        pendingPut_ = 0;
    } else {
        takePending();
        pending_.insert(pending_.end(), quads_.begin() + static_cast<std::ptrdiff_t>(editRead_),
                        quads_.begin() + static_cast<std::ptrdiff_t>(at));
        put(at - editWrite_);
    }
    editRead_ = at;
}

void DrawList::finishMoving() {
    // The quads after the last edit, and those still waiting after them.
    keepUntil(quads_.size());
    const std::size_t size = editWrite_ + pending_.size() - pendingPut_;
    if (size > quads_.size()) quads_.resize(size);
    std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(pendingPut_), pending_.end(),
              quads_.begin() + static_cast<std::ptrdiff_t>(editWrite_));
    quads_.resize(size);
}

bool DrawList::movesBetterAsFound(std::span<const EditRun> runs, QuadStore::Shift common) {
    // Moved as they are found, the runs that shift at all move; moved at the end, all but those of the common shift.
    std::size_t shifted = 0;
    std::size_t kept = 0;
    for (const EditRun& run : runs) {
        kept += run.count;
        if (run.to != run.from) shifted += run.count;
    }
    const std::size_t movedAtEnd = kept - common.quads;
    return movedAtEnd * kAtEndShareOf > shifted * kAtEndShare;
}

void DrawList::endEdits(std::span<const Edit> edits, std::span<const Remask> remasks) {
    if (edits.empty() && remasks.empty()) return;
    // The runs of quads kept between the edits, from the list's first quad on.
    std::vector<EditRun>& runs = editRuns_;
    runs.clear();
    std::size_t from = 0;
    std::size_t to = 0;
    for (const Edit& edit : edits) {
        runs.push_back({from, to, edit.at - from});
        to += edit.at - from + edit.added;
        from = edit.at + edit.removed;
    }
    runs.push_back({from, to, quads_.size() - from});
    if (!edits.empty()) {
        // Worked out once, for moving the quads now and for choosing how the next frame's are moved.
        const QuadStore::Shift common = quads_.commonShift(runs);
        if (movesAsFound_) {
            finishMoving();
        } else {
            quads_.rearrange(runs, pending_, to + quads_.size() - from, common);
        }
        movesAsFound_ = movesBetterAsFound(runs, common);
    }
    dropEdits();

    // The batches before the first edit stay as they are; the runs that they are merged from begin with the first quad
    // of the batch that the first edit falls in, or follows.
    std::size_t first = runs.front().count;
    if (!remasks.empty()) first = std::min(first, remasks.front().from);
    const auto kept = std::lower_bound(places_.begin(), places_.end(), first,
                                       [](const Place& place, std::size_t at) { return place.end() < at; });
    const std::size_t start = kept == places_.end() ? first : kept->firstQuad;
    runs.front() = {start, start, runs.front().count - start};
    mergeEditedBatches(static_cast<std::size_t>(kept - places_.begin()), edits, remasks);
    // The last batch may have been begun under a clip that no longer stands.
    maskChanged_ = true;
}

void DrawList::mergeEditedBatches(std::size_t kept, std::span<const Edit> edits, std::span<const Remask> remasks) {
    // The batches again, as adding the quads one by one would merge them, written over the old from `kept` on: the
    // quads that an edit adds and the first batch that a run of kept quads meets merge into the batch before them
    // where alike. Where no clip moved, the batches after that in the run each differed from the one before them, and
    // still do: all but the last of them are moved whole, as the quads are, with their quads' new places, and are
    // read and written once, in place. The batches made or changed, such as the last of a run, are worked out first
    // in `edited_`, and written once the others are moved.
    const std::span<const EditRun> runs = editRuns_;
    edited_.clear();
    batchRuns_.clear();
    std::size_t out = kept;  // batches of the edited list so far
    // The batch before the first edit may yet take quads after it.
    if (kept != 0) edited_.push_back({kept - 1, batches_[kept - 1], places_[kept - 1]});
    const auto extend = [&](const Material& material, const Mask& mask, std::size_t count) {
        if (count == 0) return;
        EditedBatch* last = !edited_.empty() ? &edited_.back() : nullptr;
        if (!last || !(last->batch.material == material) || !(last->batch.mask == mask)) {
            const std::size_t start = last ? last->place.end() : 0;
            edited_.push_back({out++, {material, mask}, {start, 0}});
            last = &edited_.back();
        }
        last->place.quadCount += count;
    };
    // A kept quad is under the mask of the innermost clip that moved and held it under its old mask, or else under
    // its batch's. Only the clips that hold the piece are asked: in a list that scrolls, one or two of some ten.
    std::vector<std::uint32_t>& open = remasksOpen_;
    open.clear();
    const auto maskOf = [&](const Batch& batch) -> const Mask& {
        for (auto index = open.rbegin(); index != open.rend(); ++index) {
            const Remask& remask = remasks[*index];
            if (batch.mask == remask.old) return remask.now;
        }
        return batch.mask;
    };
    std::size_t batch = kept;
    const auto endOf = [this](std::size_t index) { return places_[index].end(); };
    // Within a clip that moved, batch by batch: a batch under the clip's old mask takes the new one.
    const auto keepRemasked = [&](const EditRun& run) {
        for (std::size_t quad = run.from; quad < run.from + run.count;) {
            while (endOf(batch) <= quad) ++batch;
            const std::size_t end = std::min(run.from + run.count, endOf(batch));
            extend(batches_[batch].material, maskOf(batches_[batch]), end - quad);
            quad = end;
        }
    };
    // Elsewhere the batches that a run meets are found by steps that grow, and then by halving, not one by one:
    // thousands may lie between two edits, and the first of them lies where the run before ended.
    const auto findFrom = [this](std::size_t first, auto before) {
        const auto begin = places_.begin();
        return static_cast<std::size_t>(
            partitionPointNear(begin + static_cast<std::ptrdiff_t>(first), places_.end(), before) - begin);
    };
    const auto keepMasked = [&](const EditRun& run) {
        const std::size_t end = run.from + run.count;
        batch = findFrom(batch, [&](const Place& later) { return later.end() <= run.from; });
        extend(batches_[batch].material, batches_[batch].mask, std::min(end, endOf(batch)) - run.from);
        if (endOf(batch) >= end) return;
        const std::size_t rest = batch + 1;
        batch = findFrom(rest, [&](const Place& later) { return later.end() < end; });
        if (batch != rest) {
            const std::size_t whole = batch - rest;
            batchRuns_.push_back({rest, out, whole, run.from, run.to});
            out += whole;
        }
        const std::size_t firstQuad = places_[batch].firstQuad;
        edited_.push_back({out++, batches_[batch], {firstQuad - run.from + run.to, end - firstQuad}});
    };
    // A run is cut where a clip that moved begins or ends, and only its pieces within one are taken batch by batch:
    // a clip that moves mostly holds a few quads, such as a round head's picture in a list that scrolls. The clips
    // come in the order of their starts and nest, so the open ones are a stack whose last is the next to end, and
    // the next cut is where it ends or where the next clip begins, whichever comes first.
    std::size_t nextRemask = 0;
    const auto openAt = [&](std::size_t quad) {
        for (;;) {
            while (!open.empty() && remasks[open.back()].to <= quad) open.pop_back();
            if (nextRemask == remasks.size() || remasks[nextRemask].from > quad) return;
            open.push_back(static_cast<std::uint32_t>(nextRemask++));
        }
    };
    const auto nextCut = [&] {
        std::size_t cut = std::numeric_limits<std::size_t>::max();
        if (!open.empty()) cut = remasks[open.back()].to;
        if (nextRemask != remasks.size()) cut = std::min(cut, remasks[nextRemask].from);
        return cut;
    };
    // A run whose clips that moved each hold whole batches, none within another, mostly keeps its batches as they
    // stand under the clips' new masks: a list that scrolls moves the round heads of its rows, each clip over one to
    // three batches, and no batch then takes on the looks of its neighbour. There the new masks are written over the
    // old in place, and the run is kept whole as one under no such clip: the batches that differed from their
    // neighbours still do. Otherwise, as where a clip cuts a batch or a batch would merge, the old masks are put back
    // and the run is cut at the clips.
    std::vector<Remasked>& remasked = remasked_;
    const auto remaskWhole = [&](const EditRun& run) {
        const std::size_t end = run.from + run.count;
        const std::size_t first = findFrom(batch, [&](const Place& later) { return later.end() <= run.from; });
        remasked.clear();
        const auto giveUp = [&] {
            for (const Remasked& made : remasked) batches_[made.batch].mask = *made.old;
            return false;
        };
        std::size_t at = first;
        std::size_t free = run.from;  // where the last clip ended, before which the next may not begin
        std::size_t next = nextRemask;
        for (; next != remasks.size() && remasks[next].from < end; ++next) {
            const Remask& remask = remasks[next];
            if (remask.from < free || remask.to > end) return giveUp();
            if (remask.from == remask.to) continue;
            free = remask.to;
            at = findFrom(at, [&](const Place& later) { return later.end() <= remask.from; });
            if (places_[at].firstQuad != remask.from) return giveUp();
            for (; at != places_.size() && places_[at].firstQuad < remask.to; ++at) {
                if (places_[at].end() > remask.to) return giveUp();
                Mask& mask = batches_[at].mask;
                if (!(mask == remask.old)) continue;
                mask = remask.now;
                remasked.push_back({at, &remask.old});
            }
        }
        // Each batch that took a new mask, against its neighbours within the run as they now stand.
        const auto merges = [this](std::size_t one) {
            return batches_[one].material == batches_[one + 1].material && batches_[one].mask == batches_[one + 1].mask;
        };
        for (const Remasked& made : remasked) {
            if (made.batch != first && merges(made.batch - 1)) return giveUp();
            if (made.batch + 1 != places_.size() && places_[made.batch + 1].firstQuad < end && merges(made.batch)) {
                return giveUp();
            }
        }
        nextRemask = next;
        keepMasked(run);
        return true;
    };
    const auto keep = [&](const EditRun& run) {
        const std::size_t end = run.from + run.count;
        while (!open.empty() && remasks[open.back()].to <= run.from) open.pop_back();
        if (open.empty() && nextRemask != remasks.size() && remasks[nextRemask].from < end && remaskWhole(run)) return;
        for (std::size_t quad = run.from; quad < end;) {
            openAt(quad);
            const std::size_t pieceEnd = std::min(end, nextCut());
            const EditRun piece{quad, run.to + (quad - run.from), pieceEnd - quad};
            if (!open.empty()) {
                keepRemasked(piece);
            } else {
                keepMasked(piece);
            }
            quad = pieceEnd;
        }
    };
    for (std::size_t index = 0; index < edits.size(); ++index) {
        keep(runs[index]);
        extend(edits[index].material, edits[index].mask, edits[index].added);
    }
    keep(runs.back());

    // As the quads were moved: the runs that go back first, from the front, and then those that go on, from the
    // back, so that none overwrites batches still to be moved; the batches made anew lie between them.
    if (out > batches_.size()) {
        batches_.resize(out);
        places_.resize(out);
    }
    const auto moveOne = [this](const BatchRun& run, std::size_t index) {
        batches_[run.to + index] = batches_[run.from + index];
        Place& moved = places_[run.to + index] = places_[run.from + index];
        moved.firstQuad = moved.firstQuad - run.quadsFrom + run.quadsTo;
    };
    const auto moveBack = [&](const BatchRun& run) {
        if (run.to == run.from) {
            // Mostly as many batches come as go: those that stay where they stood are only placed on their quads, and
            // where as many quads came as went before them, left as they are.
            if (run.quadsTo == run.quadsFrom) return;
            for (std::size_t index = run.from; index < run.from + run.count; ++index) {
                places_[index].firstQuad = places_[index].firstQuad - run.quadsFrom + run.quadsTo;
            }
            return;
        }
        for (std::size_t index = 0; index < run.count; ++index) moveOne(run, index);
    };
    const auto moveOn = [&](const BatchRun& run) {
        for (std::size_t index = run.count; index-- != 0;) moveOne(run, index);
    };
    for (const BatchRun& run : batchRuns_) {
        if (run.to <= run.from) moveBack(run);
    }
    for (auto run = batchRuns_.rbegin(); run != batchRuns_.rend(); ++run) {
        if (run->to > run->from) moveOn(*run);
    }
    for (const EditedBatch& made : edited_) {
        batches_[made.at] = made.batch;
        places_[made.at] = made.place;
    }
    batches_.resize(out);
    places_.resize(out);
}

void DrawList::truncate(std::size_t count) {
    quads_.resize(std::min(count, quads_.size()));
    while (!places_.empty() && places_.back().firstQuad >= quads_.size()) {
        places_.pop_back();
        batches_.pop_back();
    }
    if (!places_.empty()) places_.back().quadCount = quads_.size() - places_.back().firstQuad;
    // The next quad joins the last batch only when it is of the same material under the same mask, as it would have.
    maskChanged_ = true;
}

void DrawList::startBatch(const Material& material) {
    const bool continues = !batches_.empty() && batches_.back().material == material && batches_.back().mask == mask_;
    maskChanged_ = false;
    if (continues) return;
    batches_.push_back({material, mask_});
    places_.push_back({quads_.size(), 0});
}

void DrawList::setMask(const Mask& mask) {
    mask_ = mask;
    maskChanged_ = true;
}

void DrawList::pushClip(const Rect& world) {
    saved_.push_back({mask_});
    Mask narrowed = mask_;
    narrowed.clip = mask_.clip.intersection(world);
    setMask(narrowed);
}

// The stencil buffer holds, for each pixel, how many of the open stencils let it through.
// An inverted stencil raises everything and then lowers its shape again.
void DrawList::beginStencil(float alphaThreshold, bool inverted) {
    saved_.push_back({mask_, true, inverted, quads_.size()});
    const int level = mask_.level;
    if (inverted) coverClip(Stencil::Raise, level);
    setMask({mask_.clip, inverted ? Stencil::Lower : Stencil::Raise, inverted ? level + 1 : level, alphaThreshold});
}

void DrawList::endStencil() {
    const SavedMask& outer = saved_.back();
    const Rect& outerClip = outer.mask.clip;
    const std::span<const Quad> shape{quads_.data() + outer.firstQuad, quads_.size() - outer.firstQuad};
    setMask({outer.inverted ? outerClip : shapeClip(outerClip, shape), Stencil::Test, outer.mask.level + 1});
}

Rect DrawList::shapeClip(const Rect& clip, std::span<const Quad> shape) {
    Rect bounds = shape.empty() ? Rect{} : boundsOf(shape.front());
    for (const Quad& quad : shape) bounds = bounds.united(boundsOf(quad));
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
    setMask({mask_.clip, stencil, level, kNoAlphaTest});
    append({}, coverQuad());
}

Quad DrawList::coverQuad() const {
    return boxQuad({}, view_, {}, kWhite);
}

std::string DrawList::differenceFrom(const DrawList& other) const {
    if (!(view_ == other.view_)) return "the views differ";
    if (quads_.size() != other.quads_.size()) {
        return fmt::format("{} quads against {}", quads_.size(), other.quads_.size());
    }
    for (std::size_t index = 0; index < quads_.size(); ++index) {
        // Bit for bit, so that a coordinate that is not a number still counts as the same.
        if (std::memcmp(&quads_[index], &other.quads_[index], sizeof(Quad)) == 0) continue;
        const Vec2 ours = quads_[index][0].position;
        const Vec2 theirs = other.quads_[index][0].position;
        return fmt::format("quad {} differs, its first corner at ({}, {}) against ({}, {})", index, ours.x, ours.y,
                           theirs.x, theirs.y);
    }
    if (batches_.size() != other.batches_.size()) {
        return fmt::format("{} batches against {}", batches_.size(), other.batches_.size());
    }
    for (std::size_t index = 0; index < batches_.size(); ++index) {
        const Batch& ours = batches_[index];
        const Batch& theirs = other.batches_[index];
        const Place& place = places_[index];
        const Place& theirPlace = other.places_[index];
        if (place.firstQuad != theirPlace.firstQuad || place.quadCount != theirPlace.quadCount) {
            return fmt::format("batch {} differs: quads {} to {} against {} to {}", index, place.firstQuad, place.end(),
                               theirPlace.firstQuad, theirPlace.end());
        }
        if (!(ours.material == theirs.material)) {
            return fmt::format("batch {} differs in its material, of quads {} to {}", index, place.firstQuad,
                               place.end());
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
