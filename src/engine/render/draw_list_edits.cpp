// A draw list written again in place: patched, edited where quads come and go, and its batches merged again after.
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_rewrite.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kingdom {
namespace {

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

bool DrawList::patch(std::size_t& next, const DrawList& drawn, std::size_t count) {
    if (drawn.quads_.size() != count || next + count > quads_.size()) return false;
    if (count == 0) return true;
    // The batch of the first quad is searched for, and those of the others are met on the way from it.
    std::size_t at = batchOf(next);
    for (std::size_t batch = 0; batch < drawn.places_.size(); ++batch) {
        const Place& place = drawn.places_[batch];
        for (std::size_t index = place.firstQuad; index < place.end(); ++index) {
            if (!(materialAt(next + index, at) == drawn.looksOf(batch).material)) return false;
        }
    }
    quads_.write(next, drawn.quads_.range());
    next += count;
    return true;
}

void DrawList::applyEdits(std::span<const Edit> edits, const QuadRange& added, std::span<const Remask> remasks) {
    std::size_t taken = 0;
    for (const Edit& edit : edits) {
        editAt(edit, added.subspan(taken, edit.added));
        taken += edit.added;
    }
    endEdits(edits, remasks);
}

void DrawList::blankAt(const Edit& edit) {
    if (blanks_.size() < edit.added) {
        constexpr Vec2 kAt{kBlankAt, kBlankAt};
        const std::vector<Corners> corners(edit.added, Corners{kAt, kAt, kAt, kAt});
        const std::vector<QuadLooks> looks(edit.added, QuadLooks{});
        blanks_.assign({corners.data(), looks.data(), edit.added});
    }
    editAt(edit, blanks_.range(0, edit.added));
}

void DrawList::keepUntil(std::size_t at) {
    const std::size_t pending = pending_.size() - pendingPut_;
    const auto put = [&](std::size_t count) {
        quads_.write(editWrite_, pending_.range(pendingPut_, count));
        pendingPut_ += count;
        editWrite_ += count;
    };
    const auto moveKept = [&](std::size_t count) {
        quads_.move(editRead_, editWrite_, count);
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
        waiting_.assign(quads_.range(at - ahead, ahead));
        const std::size_t kept = at - ahead - editRead_;
        quads_.move(editRead_, editWrite_ + pending, kept);
        put(pending);
        editWrite_ += kept;
        pending_.swap(waiting_);
        pendingPut_ = 0;
    } else {
        takePending();
        pending_.append(quads_.range(editRead_, at - editRead_));
        put(at - editWrite_);
    }
    editRead_ = at;
}

void DrawList::finishMoving() {
    // The quads after the last edit, and those still waiting after them.
    keepUntil(quads_.size());
    const std::size_t size = editWrite_ + pending_.size() - pendingPut_;
    if (size > quads_.size()) quads_.resize(size);
    quads_.write(editWrite_, pending_.range(pendingPut_, pending_.size() - pendingPut_));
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
            quads_.rearrange(runs, pending_.range(), to + quads_.size() - from, common);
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
    // still do: all but the last of them are moved whole, as the quads are, with their quads' new places, and their
    // places are read and written once, in place, their looks left where they stand. The batches made or changed,
    // such as the last of a run, are worked out first in `edited_`, and written once the others are moved: a batch
    // made anew has looks made for it, and the last of a run keeps those of the batch that it was.
    const std::span<const EditRun> runs = editRuns_;
    edited_.clear();
    batchRuns_.clear();
    std::size_t out = kept;  // batches of the edited list so far
    // The batch before the first edit may yet take quads after it.
    if (kept != 0) edited_.push_back({kept - 1, places_[kept - 1]});
    // `material` and `mask` may be looks of the list, which making looks can move: they are copied first.
    const auto extend = [&](const Material& material, const Mask& mask, std::size_t count) {
        if (count == 0) return;
        EditedBatch* last = !edited_.empty() ? &edited_.back() : nullptr;
        if (!last || !(looks_[last->place.looks].material == material) || !(looks_[last->place.looks].mask == mask)) {
            const std::size_t start = last ? last->place.end() : 0;
            edited_.push_back({out++, {start, 0, makeLooks({material, mask})}});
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
            extend(looksOf(batch).material, maskOf(looksOf(batch)), end - quad);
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
        extend(looksOf(batch).material, looksOf(batch).mask, std::min(end, endOf(batch)) - run.from);
        if (endOf(batch) >= end) return;
        const std::size_t rest = batch + 1;
        batch = findFrom(rest, [&](const Place& later) { return later.end() < end; });
        if (batch != rest) {
            const std::size_t whole = batch - rest;
            batchRuns_.push_back({rest, out, whole, run.from, run.to});
            out += whole;
        }
        const Place& last = places_[batch];
        edited_.push_back(
            {out++,
             {last.firstQuad - run.from + run.to, static_cast<std::uint32_t>(end - last.firstQuad), last.looks}});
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
            for (const Remasked& made : remasked) looksOf(made.batch).mask = *made.old;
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
                Mask& mask = looksOf(at).mask;
                if (!(mask == remask.old)) continue;
                mask = remask.now;
                remasked.push_back({at, &remask.old});
            }
        }
        // Each batch that took a new mask, against its neighbours within the run as they now stand, each pair once.
        // Two neighbours that took the new mask of one clip had its old mask alike, so that their materials differ:
        // a round head's pictures under its stencil are only tested at the ends.
        const auto merges = [this](std::size_t one) {
            const Batch& batch = looksOf(one);
            const Batch& next = looksOf(one + 1);
            return batch.material == next.material && batch.mask == next.mask;
        };
        for (std::size_t index = 0; index < remasked.size(); ++index) {
            const Remasked& made = remasked[index];
            const bool testedBefore = index != 0 && remasked[index - 1].batch + 1 == made.batch;
            if (!testedBefore && made.batch != first && merges(made.batch - 1)) return giveUp();
            const bool sameClipAfter = index + 1 != remasked.size() && remasked[index + 1].batch == made.batch + 1 &&
                                       remasked[index + 1].old == made.old;
            if (!sameClipAfter && made.batch + 1 != places_.size() && places_[made.batch + 1].firstQuad < end &&
                merges(made.batch)) {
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
        // Blanks join the batch before them where it is under their mask: a layer or a clip that moves is placed by
        // the batches from its first quad on, which a batch before it must not reach into. Elsewhere, and at the very
        // front, they make a batch of their own.
        const Edit& edit = edits[index];
        if (edit.blank && !edited_.empty() && looks_[edited_.back().place.looks].mask == edit.mask) {
            edited_.back().place.quadCount += static_cast<std::uint32_t>(edit.added);
        } else {
            extend(edit.material, edit.mask, edit.added);
        }
    }
    keep(runs.back());
    // A batch that the edits left with blanks alone, as where the quads beside them hid in turn, keeps nothing of the
    // looks that it had: their texture may go while the blanks stay. Only batches made or changed can be so, and the
    // scan mostly stops at the first quad.
    for (EditedBatch& made : edited_) {
        const Corners* corners = quads_.corners() + made.place.firstQuad;
        if (made.place.quadCount == 0 || !std::all_of(corners, corners + made.place.quadCount, isBlank)) continue;
        const Mask mask = looks_[made.place.looks].mask;
        made.place.looks = makeLooks({Material{}, mask});
    }

    placeMergedBatches(out);
    dropLostLooks();
}

void DrawList::placeMergedBatches(std::size_t count) {
    // As the quads were moved: the runs that go back first, from the front, and then those that go on, from the
    // back, so that none overwrites places still to be moved; the batches made anew lie between them.
    if (count > places_.size()) places_.resize(count);
    for (const BatchRun& run : batchRuns_) {
        if (run.to <= run.from) moveBatchRun(run);
    }
    for (auto run = batchRuns_.rbegin(); run != batchRuns_.rend(); ++run) {
        if (run->to > run->from) moveBatchRun(*run);
    }
    for (const EditedBatch& made : edited_) places_[made.at] = made.place;
    places_.resize(count);
}

void DrawList::moveBatchRun(const BatchRun& run) {
    // Mostly as many batches come as go: those that stay where they stood are only placed on their quads, and where
    // as many quads came as went before them, left as they are.
    if (run.to == run.from && run.quadsTo == run.quadsFrom) return;
    // Added modulo the size's range, the shift places a batch whether its quads go back or on.
    const std::size_t shift = run.quadsTo - run.quadsFrom;
    const Place* from = places_.data() + run.from;
    Place* to = places_.data() + run.to;
    // Shifted on the way, in one register for the whole place, so that each is loaded and stored once: moved and
    // then shifted where it lay, each place was stored twice, and a run of the churning scene's thousands of batches
    // took some two cycles a place.
#if defined(__SSE2__)
    static_assert(offsetof(Place, firstQuad) == 0);
    const __m128i by = _mm_cvtsi64_si128(static_cast<long long>(shift));
    const auto moveOne = [&](std::size_t index) {
        const __m128i place = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + index));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + index), _mm_add_epi64(place, by));
    };
#else
    const auto moveOne = [&](std::size_t index) {
        Place place = from[index];
        place.firstQuad += shift;
        to[index] = place;
    };
#endif
    // The count taken out first, as the places stored might for all the compiler knows have changed it.
    const std::size_t count = run.count;
    if (run.to <= run.from) {
        for (std::size_t index = 0; index < count; ++index) moveOne(index);
    } else {
        for (std::size_t index = count; index-- != 0;) moveOne(index);
    }
}

}  // namespace kingdom
