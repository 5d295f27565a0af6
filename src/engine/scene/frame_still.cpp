#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/draw_list_rewrite.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"
#include "engine/text/glyph_mesh.h"

// The children of a group that the pass over a recorded frame steps over while they stand still (`StillSubtree`):
// when they are looked for, how they are found, and what tells that they still stand. The pass that steps over them
// is in frame_replay.cpp.

namespace kingdom {

void FrameRecord::readyStills() {
    if (stillsStale_) forgetStills();
    if (!stillsAwaited_ || passes_ < stillsFrom_) return;
    stills_.assign(groups_.size(), {});
    stillSpots_.clear();
    stillsAwaited_ = false;
}

void FrameRecord::forgetStills() {
    // Not looked for until the record has stood for a while: a list that scrolls through rows still to be built
    // records some again every few frames, and would look for them all anew each time.
    stillsFrom_ = passes_ + kStillsAfterRecord;
    stillsAwaited_ = true;
    stillsStale_ = false;
}

bool FrameRecord::stillSpotsUnmarked(const StillSubtree& still) const {
    // In drawing order, and no further than the first marked: a node taken out of the subtree marks its parent,
    // whose spot comes before its own, which may be gone.
    for (std::uint32_t at = still.spotsFrom; at != still.spotsTo; ++at) {
        if (stillSpots_[at]->marks != 0) return false;
    }
    return true;
}

bool FrameRecord::stillInView(const DrawList& list, const StillSubtree& still, const Rect* before) {
    if (list.holdsMoved(still.bounds, {}) && list.missesMoved(still.outside, {})) return true;
    if (!before) return false;
    // Along an edge of the clip that has not moved, each quad lies on the side of it where it lay; along the other
    // axis, it meets the clip where all of them lie within it, as they did. So a box of a map that a finger drags
    // sideways stands still while its walls cross the clip's upper or lower edge.
    const Rect& now = list.cullingClip();
    const DrawList::Edges& drawn = still.bounds;
    const DrawList::Edges& out = still.outside;
    const float left = std::min(drawn.left, out.left);
    const float right = std::max(drawn.right, out.right);
    const float bottom = std::min(drawn.bottom, out.bottom);
    const float top = std::max(drawn.top, out.top);
    const auto withinAcross = [&](const Rect& clip) { return clip.x <= left && right <= clip.right(); };
    const auto withinUp = [&](const Rect& clip) { return clip.y <= bottom && top <= clip.top(); };
    const bool across =
        (now.x == before->x && now.width == before->width) || (withinAcross(now) && withinAcross(*before));
    const bool up = (now.y == before->y && now.height == before->height) || (withinUp(now) && withinUp(*before));
    return across && up;
}

bool FrameRecord::findStill(const DrawList& list, const Entry& entry, std::uint32_t group, std::size_t next,
                            std::size_t edge, StillSubtree& still) {
    still.retryAt = passes_ + kStillRetryUnlike;
    // What it keeps of the children that changed since they were found is let go once it would outgrow its room,
    // as each entry gives at most one spot.
    const std::size_t entries = entry.shown - (&entry - entries_.data());
    if (stillSpots_.size() + entries > stillSpots_.capacity()) {
        stillSpots_.clear();
        std::fill(stills_.begin(), stills_.end(), StillSubtree{});
        // A subtree that outgrew the room on its own, after records made again in place, is walked.
        if (entries > stillSpots_.capacity()) return false;
    }
    const auto spotsFrom = static_cast<std::uint32_t>(stillSpots_.size());
    std::uint32_t inner = group + 1;
    std::size_t quads = 0;
    // Round what is left out of view, as a box's walls that lie below it while the map is dragged across.
    DrawList::Edges outside = DrawList::kNoBounds;
    const auto leftOut = [&](Vec2 corner) {
        outside.left = std::min(outside.left, corner.x);
        outside.right = std::max(outside.right, corner.x);
        outside.bottom = std::min(outside.bottom, corner.y);
        outside.top = std::max(outside.top, corner.y);
    };
    // Whether the child whose entries begin at `at` and end at `end` is one that stands still while its nodes are
    // unmarked, with all that it holds drawn; counts its groups, edges and quads in.
    const auto takesChild = [&](const Entry* at, const Entry* const end) {
        for (; at != end; ++at) {
            switch (at->kind) {
                case Kind::Group:
                case Kind::BoxedGroup: {
                    const Group& held = groups_[inner++];
                    if (held.blanks != 0 || held.drawsParts || held.hidden != held.hiddenItself) return false;
                    stillSpots_.push_back(&spotOf(*at));
                    // Hidden by its own node, it stays out of the list until its node marks that it shows, and what
                    // it holds is not read.
                    if (held.hiddenItself) {
                        inner = held.groupsAfter;
                        edge = held.edgesAfter;
                        at = entries_.data() + at->shown - 1;
                    }
                    break;
                }
                case Kind::Picture: {
                    const NodeSpot& spot = spotOf(*at);
                    stillSpots_.push_back(&spot);
                    if (at->shown == kDrawn) {
                        ++quads;
                        break;
                    }
                    if (at->shown == (kWasHidden | kHiddenItself)) break;
                    // Out of view, where it would stand.
                    const Affine& world = groups_[at->group].world;
                    if (at->shown != 0 || !world.isUpright()) return false;
                    const Affine upright = Node::pictureToWorldOf(spot, world);
                    leftOut(upright.apply(Vec2{}));
                    leftOut(upright.apply(Vec2{spot.size.width, spot.size.height}));
                    break;
                }
                case Kind::Boxes: {
                    // A box left out as one that shows nowhere, as a transparent one, stays out wherever the view;
                    // one that lay out of view stays out while the box round all such does.
                    const Affine& world = groups_[at->group].world;
                    for (std::size_t box = 0; box < at->boxes; ++box) {
                        const DrawList::Edges& edges = edges_[edge + box];
                        if ((at->shown >> box & 1) != 0 || DrawList::showsNowhere(edges)) continue;
                        if (!world.isUpright()) return false;
                        leftOut(world.apply({edges.left, edges.bottom}));
                        leftOut(world.apply({edges.right, edges.top}));
                    }
                    quads += quadsOf(at->shown);
                    edge += at->boxes;
                    break;
                }
                case Kind::Label: {
                    if (at->shown == allBoxesOf(at->boxes)) {
                        quads += at->boxes;
                        break;
                    }
                    // Wholly out of view, by the box round its glyphs.
                    const Affine& world = groups_[at->group].world;
                    if (at->shown != 0 || !world.onlyMoves()) return false;
                    const DrawList::Edges& round = static_cast<const DrawList::Edges*>(at->owner)[-1];
                    const Vec2 offset = GlyphMesh::offsetFor(world);
                    if (round.left == -DrawList::kFar) return false;
                    if (round.left == DrawList::kFar) break;
                    leftOut({round.left + offset.x, round.bottom + offset.y});
                    leftOut({round.right + offset.x, round.top + offset.y});
                    break;
                }
                case Kind::MoreGlyphs:
                    if (at->shown != allBoxesOf(at->boxes)) return false;
                    quads += at->boxes;
                    break;
                case Kind::TurnedAlone: {
                    const auto& picture = *static_cast<const DrawList::TurnedPicture*>(at->owner);
                    const bool showsNowhere = !picture.texture || list.showsInNoTint(picture);
                    if (at->shown == kDrawn && !showsNowhere) {
                        ++quads;
                        break;
                    }
                    if (at->shown != 0) return false;
                    if (showsNowhere) break;
                    const Affine& world = groups_[at->group].world;
                    for (const Vec2 corner : picture.corners) leftOut(world.apply(corner));
                    break;
                }
                default: return false;
            }
        }
        return true;
    };
    // The children from the first, for as long as each stands still: a box of a map that holds a figure, which
    // moves in every frame, is stepped over up to the figure.
    const Entry* const end = entries_.data() + entry.shown;
    const Entry* until = &entry + 1;
    while (until != end) {
        const Entry* const childEnd = isGroup(until->kind) ? entries_.data() + until->shown : until + 1;
        const std::uint32_t innerBefore = inner;
        const std::size_t edgeBefore = edge;
        const std::size_t quadsBefore = quads;
        const std::size_t spotsBefore = stillSpots_.size();
        if (!takesChild(until, childEnd)) {
            inner = innerBefore;
            edge = edgeBefore;
            quads = quadsBefore;
            stillSpots_.resize(spotsBefore);
            break;
        }
        until = childEnd;
    }
    still.spotsFrom = spotsFrom;
    still.spotsTo = static_cast<std::uint32_t>(stillSpots_.size());
    const auto unlike = [&] {
        stillSpots_.resize(spotsFrom);
        return false;
    };
    if (until - &entry <= kFewestStillEntries || next + quads > list.quads().size()) return unlike();
    if (!stillSpotsUnmarked(still)) {
        still.retryAt = passes_ + kStillRetryAfterChange;
        return unlike();
    }
    DrawList::Edges bounds{DrawList::kFar, -DrawList::kFar, DrawList::kFar, -DrawList::kFar};
    const Corners* const corners = list.quads().corners() + next;
    for (std::size_t quad = 0; quad < quads; ++quad) {
        for (const Vec2 corner : corners[quad]) {
            bounds.left = std::min(bounds.left, corner.x);
            bounds.right = std::max(bounds.right, corner.x);
            bounds.bottom = std::min(bounds.bottom, corner.y);
            bounds.top = std::max(bounds.top, corner.y);
        }
    }
    still.bounds = bounds;
    still.outside = outside;
    still.quads = static_cast<std::uint32_t>(quads);
    still.until = static_cast<std::uint32_t>(until - entries_.data());
    still.groupsUntil = inner;
    still.edgesUntil = static_cast<std::uint32_t>(edge);
    still.retryAt = 0;
    return true;
}

}  // namespace kingdom
