#include <algorithm>
#include <span>
#include <type_traits>
#include <utility>

#include "base/prefetch.h"
#include "engine/render/draw_list_rewrite.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"
#include "engine/scene/picture_placing.h"
#include "engine/text/glyph_mesh.h"

// Writing a recorded frame again: the pass over the record, and its groups and pictures. What it takes out of the list
// and puts in, the subtrees that hide and the blanks they leave, is in frame_edits.cpp; the clips, layers and stencils
// that it meets are followed in frame_masks.cpp; nodes that draw their own quads are placed or drawn anew in
// frame_own_drawing.cpp, and a group whose children changed is recorded again in frame_retree.cpp; the children that
// the pass steps over while they stand still are found in frame_still.cpp; what is recorded, and how, is in
// frame_record.cpp.

namespace kingdom {
namespace {

/// Replaying asks for what an entry reads this many entries ahead, as drawing asks for a child.
constexpr std::ptrdiff_t kEntriesAhead = 16;

}  // namespace

bool FrameRecord::replay(DrawList& list, const Rect& view) {
    written_ = 0;
    clearEdits();
    clipsOpen_.clear();
    remasksOpen_ = 0;
    layersOpen_.clear();
    const bool replayedBefore = std::exchange(replayed_, false);
    recordsAtOnce_ = false;
    retrees_.clear();
    if (!holds_ || resets_ != recordedResets_ || !(list.view() == view)) return false;
    holds_ = redraw(list);
    if (holds_) putRetrees();
    replayed_ = holds_;
    // A scene that replayed until it changed in a way that the record does not follow mostly goes on as it did
    // after the change, such as a line of text that is set anew: it is recorded in the rebuild, not a frame later.
    // Not in two frames running, so that a scene that changes so in every frame pays for recording only once.
    recordsAtOnce_ = replayedBefore && !holds_;
    return holds_;
}

bool FrameRecord::redraw(DrawList& list) {
    Pass pass{list};
    ++passes_;
    readyStills();
    if (!passOver(pass, entries_.data(), entries_.data() + entries_.size())) return false;
    if (pass.adding) return true;
    if (pass.next != list.quads().size()) return false;
    applyEdits(pass);
    return true;
}

inline const FrameRecord::StillSubtree* FrameRecord::standsStill(const DrawList& list, const Entry& entry,
                                                                 std::uint32_t group, std::size_t next,
                                                                 std::size_t edge) {
    if (stillsAwaited_ || entries_.data() + entry.shown - &entry <= kFewestStillEntries) return nullptr;
    StillSubtree& still = stills_[group];
    // What the group holds is left in view or out of it as this clip has it, stepped over or walked.
    const bool clipKnown = still.clipPass + 1 == passes_;
    const Rect before = still.clip;
    still.clip = list.cullingClip();
    still.clipPass = passes_;
    if (still.seen + 1 == passes_) {
        if (!stillSpotsUnmarked(still)) {
            still.retryAt = passes_ + kStillRetryAfterChange;
            return nullptr;
        }
    } else if (passes_ < still.retryAt || !findStill(list, entry, group, next, edge, still)) {
        return nullptr;
    }
    if (!stillInView(list, still, clipKnown ? &before : nullptr)) {
        still.retryAt = passes_ + kStillRetryAfterChange;
        return nullptr;
    }
    still.seen = passes_;
    return &still;
}

inline Affine FrameRecord::placedAgain(Group& group, const NodeSpot& spot, const Affine& parentToWorld) {
    // Only what holds it moved: its transform is as the record last read it, and the node's placement is not read.
    if ((spot.marks & Node::kMovedMark) == 0) return Node::placed(parentToWorld, group.own);
    if (!group.upright) [[unlikely]] {
        const Affine own = spot.node->transform();
        group.own = own;
        return Node::placed(parentToWorld, own);
    }
    // As `Node::uprightTransformOf` works it out, in registers, and written to the group field by field: built whole
    // and then copied, it was read back from the stack in a piece that spanned several of the stores that had built
    // it, and the pass waited for them to reach the cache for every moving label. Placed from the values at hand,
    // which the record keeps: read back from the group, they were read again after the stores.
    const float a = spot.scale.x;
    const float d = spot.scale.y;
    const float tx = spot.position.x - a * (spot.anchor.x * spot.size.width);
    const float ty = spot.position.y - d * (spot.anchor.y * spot.size.height);
    Affine& own = group.own;
    own.a = a;
    own.b = 0;
    own.c = 0;
    own.d = d;
    own.tx = tx;
    own.ty = ty;
    return Node::placed(parentToWorld, {a, 0, 0, d, tx, ty});
}

inline void FrameRecord::keepBox(Group& group, const NodeSpot& spot) {
    // As `Node::isCulledUprightIn` places the box, once for as long as neither the node nor its placement changes.
    if (spot.marks != 0) group.own = Node::uprightTransformOf(spot);
    group.box = group.own.apply({Vec2{}, spot.size});
    group.boxEmpty = spot.size.isEmpty();
    group.boxKnown = true;
}

inline bool FrameRecord::takeOwnBoxes(Pass& pass, const Entry& boxes, const Group& group, bool moved, std::size_t& next,
                                      std::size_t& written) {
    if (!moved) {
        const std::span edges(edges_.data() + pass.edge, boxes.boxes);
        if ((group.marks & kShiftedMark) != 0 &&
            !(group.world.isUpright() && pass.list.shownUpright(group.world, edges) == boxes.shown)) {
            return false;
        }
        pass.edge += boxes.boxes;
        next += quadsOf(boxes.shown);
        return true;
    }
    if (!group.world.isUpright()) return false;
    const std::size_t at = next;
    if (pass.list.redrawUprightBoxes(next, group.world, {edges_.data() + pass.edge, boxes.boxes}, boxes.shown)) {
        pass.edge += boxes.boxes;
        written += next - at;
        return true;
    }
    next = at;
    return false;
}

inline Affine FrameRecord::ownTransform(const Group& group, const NodeSpot& spot) {
    return group.upright ? Node::uprightTransformOf(spot) : spot.node->transform();
}

bool FrameRecord::passOver(Pass& pass, Entry* const from, const Entry* const end) {
    DrawList& list = pass.list;
    // The common case, a node that moved or stayed, is taken here with what the loop reads and writes in registers;
    // anything else goes to the entry's own function, which begins from `pass`.
    std::size_t next = pass.next;
    std::uint32_t groupIndex = pass.group;
    std::size_t written = 0;
    // The entries that have another this far ahead to ask for, told by comparing pointers rather than by counting the
    // entries between, which divides by an entry's size.
    const Entry* const lastAhead = from + std::max<std::ptrdiff_t>(end - from - kEntriesAhead, 0);
    // The clip that pictures are placed against, made again after the entries that change it: those of clips, layers
    // and stencils. Each other entry's function leaves the clip as it found it.
    PicturePlacing pictures(list.cullingClip());
    // Where the pictures' corners are written, read again after each entry's own function, which may move them.
    Corners* corners = list.cornersInPlace();
    // The group of the last picture taken here, its marks and what placing a picture takes of its transform: the
    // pictures of one parent mostly come one after another, or with only the entries of other groups' nodes between,
    // which change nothing of it. Forgotten after each entry's own function, which may change any group.
    std::uint32_t pictureGroup = kNoGroup;
    unsigned pictureGroupMarks = 0;
    PicturePlacing::Parent pictureParent{};
    // A group's subtree that stays out of the list is passed over unread, as `hideSubtree` passes over it.
    const auto passOverHidden = [&](Entry * &entry, NodeSpot & spot, const Group& group)
        __attribute__((always_inline)) {
        spot.marks = 0;
        next += group.blanks;
        groupIndex = group.groupsAfter;
        pass.edge = group.edgesAfter;
        entry = entries_.data() + entry->shown - 1;
    };
    // A group's subtree that stands as it stood, stepped over whole.
    const auto passOverStill = [&](Entry * &entry) __attribute__((always_inline)) {
        const StillSubtree* const still = standsStill(list, *entry, groupIndex - 1, next, pass.edge);
        if (!still) return false;
        next += still->quads;
        groupIndex = still->groupsUntil;
        pass.edge = still->edgesUntil;
        entry = entries_.data() + still->until - 1;
        return true;
    };
    // A group's own boxes, where they follow its entry, placed with it rather than in a turn of their own; the loop
    // then asks for what the entry after them would have asked for.
    const auto ownBoxesAfter = [&](Entry * &entry, const Group& group, bool moved) __attribute__((always_inline)) {
        if (!takeOwnBoxes(pass, entry[1], group, moved, next, written)) return;
        ++entry;
        if (entry < lastAhead) prefetchLine(entry[kEntriesAhead].owner);
    };
    // A label's glyphs that only moved with its node, or stayed, placed with its group's entry where they follow it,
    // rather than in a turn of their own, from the transform at hand. Left to their own case, which then finds what it
    // found, where they do not follow it, or where a glyph came into view or left it.
    const auto labelAfter = [&](Entry * &entry, const Affine& world, unsigned marks) __attribute__((always_inline)) {
        Entry* const label = entry + 1;
        if (label == end || label->kind != Kind::Label || label->group != groupIndex - 1 ||
            (marks & ~unsigned{Node::kMovedMark}) != 0) {
            return;
        }
        if (marks == 0) {
            next += quadsOf(label->shown);
        } else {
            if (!world.onlyMoves()) return;
            const std::span boxes(static_cast<const DrawList::Edges*>(label->owner), label->boxes);
            const std::size_t at = next;
            if (!list.redrawPlacedBoxes(next, pictures.movedBy(GlyphMesh::offsetFor(world)), boxes, label->shown)) {
                next = at;
                return;
            }
            written += next - at;
        }
        entry = label;
        if (entry < lastAhead) prefetchLine(entry[kEntriesAhead].owner);
    };
    // A plain group that moved or stayed, or stays hidden itself; false where its own function is to take it.
    const auto plainGroup = [&](Entry * &entry, auto boxed) __attribute__((always_inline)) {
        NodeSpot& spot = spotOf(*entry);
        Group& group = groups_[groupIndex];
        const unsigned other = (spot.marks & ~unsigned{Node::kMovedMark}) | unsigned{group.hidden};
        if (other == 0) [[likely]] {
            const Group& parent = groups_[entry->group];
            const bool moved = spot.marks != 0 || (parent.marks & Node::kMovedMark) != 0;
            const Affine world = moved ? placedAgain(group, spot, parent.world) : group.world;
            group.world = world;
            // Moved alone, it turns as it did; within a layer that moved, and not moved within it, it stands as it
            // stood there.
            const unsigned shifted = moved ? 0 : parent.marks & kShiftedMark;
            const unsigned marks = (moved ? Node::kMovedMark : 0) | shifted | (group.marks & kTurnedMark);
            group.marks = static_cast<std::uint8_t>(marks);
            spot.marks = 0;
            ++groupIndex;
            if (!moved && passOverStill(entry)) return true;
            if constexpr (decltype(boxed)::value) {
                ownBoxesAfter(entry, group, moved);
            } else {
                labelAfter(entry, world, marks);
            }
            return true;
        }
        // Hidden as it was, as many are beside a node that shows in their place. A turn is read all the same: whether
        // the node stands upright decides how it is placed once it shows.
        if (group.hiddenItself && (spot.marks & (Node::kRepaintedMark | Node::kRedrawnMark | Node::kChildrenMark |
                                                 Node::kRotatedMark)) == 0) {
            passOverHidden(entry, spot, group);
            return true;
        }
        return false;
    };
    // A box of a dragged map, or a group that culls what it holds, that only moved, itself or with what holds it, and
    // is shown or culled as it was: tested by its box as last placed, which holds while its node does not change, and
    // placed by one transform, worked out once.
    const auto cullingGroup = [&](Entry * &entry, auto boxed) __attribute__((always_inline)) {
        NodeSpot& spot = spotOf(*entry);
        Group& group = groups_[groupIndex];
        if ((spot.marks & ~unsigned{Node::kMovedMark}) != 0 || !group.upright) return false;
        // Hidden as it was, as a row that a list built ahead is, culled or not.
        if (group.hiddenItself) [[unlikely]] {
            if (spot.marks != 0) return false;
            passOverHidden(entry, spot, group);
            return true;
        }
        if (spot.marks != 0 || !group.boxKnown) [[unlikely]]
            keepBox(group, spot);
        const Rect* inView = cullingView(pass, *entry);
        const bool culled = inView && !group.boxEmpty && !inView->intersects(group.box);
        if (culled && group.hidden) {
            group.hiddenItself = !spot.node->visible_;
            passOverHidden(entry, spot, group);
            return true;
        }
        if (culled || group.hidden) return false;
        const Group& parent = groups_[entry->group];
        const bool moved = spot.marks != 0 || (parent.marks & Node::kMovedMark) != 0;
        if (moved) group.world = Node::placed(parent.world, group.own);
        const unsigned shifted = moved ? 0 : parent.marks & kShiftedMark;
        group.marks = static_cast<std::uint8_t>((moved ? Node::kMovedMark : 0) | shifted | (group.marks & kCullsMark) |
                                                turnedMarkOf(group.world));
        spot.marks = 0;
        ++groupIndex;
        if (!moved && (group.marks & kCullsMark) == 0 && passOverStill(entry)) return true;
        if constexpr (decltype(boxed)::value) ownBoxesAfter(entry, group, moved);
        return true;
    };
    // A part, such as a button's title, whose node is not marked and whose owner neither moved nor was repainted, and
    // that neither hid nor left blanks: it stands as it stood, and its group's marks are what `redrawGroup` gives it,
    // without the call. Every row of a scrolling list holds a few.
    const auto standingPart = [&](const Entry& part) __attribute__((always_inline)) {
        const NodeSpot& spot = spotOf(part);
        Group& group = groups_[groupIndex];
        const Group& owner = groups_[part.group];
        if (spot.marks != 0 || group.hidden || group.blanks != 0 ||
            (owner.marks & (Node::kMovedMark | Node::kRepaintedMark)) != 0) {
            return false;
        }
        group.boxKnown = false;
        group.hiddenItself = false;
        group.changedHidden = false;
        group.marks = static_cast<std::uint8_t>((owner.marks & kShiftedMark) | (group.marks & kCullsMark) |
                                                turnedMarkOf(group.world));
        ++groupIndex;
        return true;
    };
    // Any other entry, or one that its case above leaves, goes to its own function, which begins from `pass`; false
    // where the list is to be built anew.
    const auto byOwnFunction = [&](Entry * &entry) __attribute__((always_inline)) {
        // The function of an entry that draws takes its group as moved where the group only moved with a layer: none
        // of them tells that apart, and each finds what comes into view or leaves it as it does for a move. A group's
        // function tells it apart.
        const std::uint32_t owner = entry->group;
        const std::uint8_t ownerMarks = groups_[owner].marks;
        const bool shifted = (ownerMarks & kShiftedMark) != 0 && drawsQuads(entry->kind);
        if (shifted) [[unlikely]]
            groups_[owner].marks = static_cast<std::uint8_t>((ownerMarks & ~unsigned{kShiftedMark}) | Node::kMovedMark);
        pass.next = next;
        pass.group = groupIndex;
        bool drawn = true;
        const Kind kind = entry->kind;
        const bool changesClip = kind == Kind::Clip || kind == Kind::Unclip || kind == Kind::Layer ||
                                 kind == Kind::Unlayer || kind == Kind::Stencil || kind == Kind::Unstencil;
        switch (kind) {
            case Kind::Root:
            case Kind::Group:
            case Kind::CullingGroup:
            case Kind::BoxedGroup:
            case Kind::BoxedCullingGroup:
            case Kind::Part: {
                // Each call that may step the pass on takes a copy, so that the loop's own pointer need not live in
                // memory for a call to move it.
                Entry* last = entry;
                drawn = redrawGroup(pass, last);
                entry = last;
                break;
            }
            case Kind::Picture: drawn = redrawPicture(pass, *entry); break;
            case Kind::Label:
            case Kind::MoreGlyphs: {
                Entry* last = entry;
                drawn = redrawLabel(pass, last);
                entry = last;
                break;
            }
            case Kind::Boxes: drawn = redrawBoxes(pass, *entry); break;
            case Kind::Shapes: drawn = redrawShapes(pass, *entry); break;
            case Kind::Turned:
            case Kind::TurnedAlone: {
                Entry* last = entry;
                drawn = redrawTurned(pass, last);
                entry = last;
                break;
            }
            case Kind::Hidden: {
                // Its subtree was never recorded: it is, where it stands, once it shows.
                const bool leftOut = !nodeOf(*entry).visible_ || isCulled(pass, *entry);
                drawn = leftOut || recordShown(pass, *entry);
                break;
            }
            case Kind::Clip: drawn = redrawClip(pass, *entry); break;
            case Kind::Unclip: endClip(pass); break;
            case Kind::Layer: redrawLayer(pass, *entry); break;
            case Kind::Unlayer: endLayer(pass); break;
            case Kind::Stencil: {
                Entry* last = entry;
                drawn = redrawStencil(pass, last);
                entry = last;
                break;
            }
            case Kind::Unstencil: endStencil(pass, *entry); break;
        }
        if (changesClip) pictures = PicturePlacing(list.cullingClip());
        if (!drawn) return false;
        if (shifted) [[unlikely]]
            groups_[owner].marks = ownerMarks;
        next = pass.next;
        groupIndex = pass.group;
        corners = list.cornersInPlace();
        pictureGroup = kNoGroup;
        return true;
    };
    Entry* entry = from;
    if (!pass.adding) {
        for (; entry != end; ++entry) {
            // What replaying reads of a node that moved lies in its spot: its marks and placement. A label's box edges
            // are read in order with the entries.
            if (entry < lastAhead) prefetchLine(entry[kEntriesAhead].owner);
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch-enum"
            // One jump by the kind, and no test of one kind before it, which every entry of another kind paid for.
            // Every kind is listed, and a kind added without a case of its own fails the build, since the jump trusts
            // the kind to be one of them.
            switch (entry->kind) {
                case Kind::Picture: {
                    NodeSpot& spot = spotOf(*entry);
                    if (entry->group != pictureGroup) [[unlikely]] {
                        pictureGroup = entry->group;
                        const Group& group = groups_[pictureGroup];
                        pictureGroupMarks = group.marks;
                        pictureParent = PicturePlacing::parentOf(group.world);
                    }
                    const unsigned marks = spot.marks | pictureGroupMarks;
                    // Anything but a move of it or its group, a group that turns, or a picture that is not drawn for
                    // another reason than lying out of view, in one test: or-ed, and not one branch each. A node that
                    // is not marked shows as it did.
                    const std::uint64_t other =
                        (marks & ~unsigned{Node::kMovedMark}) | (entry->shown & (kWasHidden | kCannotShow));
                    if (other == 0) [[likely]] {
                        // Drawn or not, as nothing else is left in its bits.
                        const std::size_t drawn = entry->shown;
                        if ((marks & Node::kMovedMark) == 0) {
                            next += drawn;
                            continue;
                        }
                        EdgePlacing::Placed placed;
                        if (pictures.place(spot, pictureParent, placed) == (drawn != 0)) {
                            if (drawn != 0) EdgePlacing::writeCorners(placed, corners[next]);
                            next += drawn;
                            written += drawn;
                            spot.marks = 0;
                            continue;
                        }
                    } else if (marks == kShiftedMark && (entry->shown & (kWasHidden | kCannotShow)) == 0) {
                        // Within a layer that moved, it stands where it stood, and is drawn as it was while it lies in
                        // view or out of it as it did.
                        const bool drawn = entry->shown == kDrawn;
                        const Affine& parent = groups_[entry->group].world;
                        if (list.showsPlainPicture(Node::pictureToWorldOf(spot, parent), spot.size) == drawn) {
                            next += entry->shown;
                            continue;
                        }
                    } else if ((marks & ~unsigned{Node::kMovedMark}) == 0 && (entry->shown & kHiddenItself) != 0) {
                        // Hidden itself, and since then only moved: it stays out of the list, since showing it again
                        // marks it. The call that would find as much is spared, and so is the node's line.
                        spot.marks = 0;
                        next += (entry->shown & kBlanked) != 0 ? 1 : 0;
                        continue;
                    }
                    break;
                }
                case Kind::Group:
                    if (plainGroup(entry, std::false_type{})) continue;
                    break;
                case Kind::BoxedGroup:
                    if (plainGroup(entry, std::true_type{})) continue;
                    break;
                case Kind::CullingGroup:
                    if (cullingGroup(entry, std::false_type{})) continue;
                    break;
                case Kind::BoxedCullingGroup:
                    if (cullingGroup(entry, std::true_type{})) continue;
                    break;
                case Kind::Boxes: {
                    // A node's own boxes, upright, that only moved with it or stayed, as the rooms of a dragged map.
                    const Group& group = groups_[entry->group];
                    const unsigned changed =
                        group.marks & (Node::kMovedMark | Node::kRepaintedMark | Node::kResizedMark | kShiftedMark);
                    const std::span boxes(edges_.data() + pass.edge, entry->boxes);
                    if (changed == 0 || (changed == kShiftedMark && group.world.isUpright() &&
                                         list.shownUpright(group.world, boxes) == entry->shown)) {
                        pass.edge += entry->boxes;
                        next += quadsOf(entry->shown);
                        continue;
                    }
                    const std::size_t at = next;
                    if (changed == Node::kMovedMark && group.world.isUpright() &&
                        list.redrawUprightBoxes(next, group.world, boxes, entry->shown)) {
                        pass.edge += entry->boxes;
                        written += next - at;
                        continue;
                    }
                    next = at;
                    break;
                }
                case Kind::TurnedAlone: {
                    // A picture widget that turns itself, as each of a box's lines in a dragged map, whose node only
                    // moved or stayed: placed here as `redrawTurned` places it, and by the same arithmetic.
                    const Group& group = groups_[entry->group];
                    const unsigned changed = group.marks & ~unsigned{kTurnedMark | kCullsMark};
                    const bool drawn = (entry->shown & kDrawn) != 0;
                    if (changed == 0) {
                        next += drawn ? 1 : 0;
                        continue;
                    }
                    const auto& picture = *static_cast<const DrawList::TurnedPicture*>(entry->owner);
                    // Within a layer that moved, it stands where it stood, and is drawn as it was while it lies in view
                    // or out of it as it did.
                    if (changed == kShiftedMark && list.turnedPictureStays(group.world, picture, drawn)) {
                        next += drawn ? 1 : 0;
                        continue;
                    }
                    const std::size_t at = next;
                    if (changed == Node::kMovedMark && list.moveTurnedPicture(next, group.world, picture, drawn)) {
                        written += next - at;
                        continue;
                    }
                    break;
                }
                case Kind::Label:
                case Kind::MoreGlyphs: {
                    const Group& group = groups_[entry->group];
                    if ((group.marks & ~Node::kMovedMark) == 0) [[likely]] {
                        if ((group.marks & Node::kMovedMark) == 0) {
                            next += quadsOf(entry->shown);
                            continue;
                        }
                        const Affine& world = group.world;
                        const std::span boxes(static_cast<const DrawList::Edges*>(entry->owner), entry->boxes);
                        const std::size_t at = next;
                        if (world.onlyMoves() &&
                            list.redrawPlacedBoxes(next, pictures.movedBy(GlyphMesh::offsetFor(world)), boxes,
                                                   entry->shown)) {
                            written += next - at;
                            continue;
                        }
                        next = at;
                    } else if (group.marks == kShiftedMark && group.world.onlyMoves()) {
                        // Within a layer that moved: in view whole or out of it whole as it was, told by the box
                        // round its glyphs, or each glyph in or out as it was.
                        const auto* edges = static_cast<const DrawList::Edges*>(entry->owner);
                        const Vec2 offset = GlyphMesh::offsetFor(group.world);
                        const std::uint64_t shown = entry->shown;
                        const bool whole = shown == allBoxesOf(entry->boxes);
                        if ((whole && list.holdsMoved(edges[-1], offset)) ||
                            (shown == 0 && list.missesMoved(edges[-1], offset)) ||
                            list.shownMoved(offset, {edges, entry->boxes}) == shown) {
                            next += quadsOf(shown);
                            continue;
                        }
                    }
                    break;
                }
                case Kind::Part:
                    if (standingPart(*entry)) continue;
                    break;
                case Kind::Root:
                case Kind::Turned:
                case Kind::Hidden:
                case Kind::Clip:
                case Kind::Unclip:
                case Kind::Stencil:
                case Kind::Unstencil:
                case Kind::Shapes:
                case Kind::Layer:
                case Kind::Unlayer: break;
                // Every entry is of one of the kinds above, so that the jump asks nothing before it.
                default: __builtin_unreachable();
            }
#pragma GCC diagnostic pop
            if (!byOwnFunction(entry)) return false;
            // Once the pass adds, every entry after goes to its own function, which adds it: told here, after the
            // functions that begin adding, rather than for every entry.
            if (pass.adding) [[unlikely]] {
                ++entry;
                break;
            }
        }
    }
    for (; entry != end; ++entry) {
        if (entry < lastAhead) prefetchLine(entry[kEntriesAhead].owner);
        if (!byOwnFunction(entry)) return false;
    }
    written_ += written;
    pass.next = next;
    pass.group = groupIndex;
    return true;
}

bool FrameRecord::redrawGroup(Pass& pass, Entry*& entry) {
    NodeSpot& spot = spotOf(*entry);
    const Node& node = *spot.node;
    Group& group = groups_[pass.group++];
    // From the spot at hand, not through the node, whose line may still be on its way.
    const std::uint8_t marks = std::exchange(spot.marks, std::uint8_t{0});
    // Its node's box is placed anew once it is taken in the loop again, since what changed may be its size.
    group.boxKnown = false;
    // Its own drawing changed: its subtree is recorded again.
    if ((marks & Node::kRedrawnMark) != 0) return recordAgain(pass, entry);
    // What the pass reads of a group that shows as it did, such as a box of a map that a finger drags, lies in its
    // node's spot: a node that showed and has not been repainted since is visible still, one that has not
    // turned is upright still, and one that culls its children still does, or it would have been redrawn.
    const bool hides = (group.hidden || (marks & Node::kRepaintedMark) != 0) && !spot.visible;
    if ((marks & Node::kRotatedMark) != 0) group.upright = node.isPlacedUpright();
    // Read again now, since its marks are: a group that stays hidden or culled is later tested by it.
    if ((marks & Node::kMovedMark) != 0) group.own = ownTransform(group, spot);
    const bool culled = !hides && isCulled(pass, *entry, group.upright);
    // Children added or removed: those added are recorded where they stand, among those that stayed, which are
    // written again as any others. Hidden, it is recorded again whole, as what it holds is then not read.
    const bool childrenChanged = (marks & Node::kChildrenMark) != 0;
    if (childrenChanged && (hides || culled || !childrenStayInOrder(*entry, group))) return recordAgain(pass, entry);
    if (hides || culled) {
        group.hiddenItself = hides;
        group.changedHidden = group.changedHidden || (marks & (Node::kRepaintedMark | Node::kResizedMark)) != 0;
        hideSubtree(pass, entry);
        return true;
    }
    const Group* parent = entry->kind == Kind::Root ? nullptr : &groups_[entry->group];
    const bool part = entry->kind == Kind::Part;
    // A part is drawn in its node's colour, and placed by its node's size, which a resize marks as a move.
    const std::uint8_t paintedBy = part ? Node::kRepaintedMark : 0;
    const bool wasHidden = std::exchange(group.hidden, false);
    const bool changedHidden = std::exchange(group.changedHidden, false);
    group.hiddenItself = false;
    // Drawn again in place of its blanks.
    if (const std::size_t blanks = std::exchange(group.blanks, 0); blanks != 0) {
        dropBlanks(blanks);
        if (!pass.adding) edit(pass, blanks, {}, {});
    }
    const bool moved = wasHidden || (marks & (Node::kMovedMark | Node::kResizedMark)) != 0 ||
                       (parent && (parent->marks & Node::kMovedMark) != 0);
    if (moved) {
        // As `Node::visit` places the scene and a part, and `Node::visitIn` a child.
        if (!parent) {
            group.world = Affine{} * node.transform();
        } else if (part) {
            group.world = parent->world * parent->node->partsToNode() * node.transform();
        } else {
            if (wasHidden || (marks & Node::kResizedMark) != 0) group.own = ownTransform(group, spot);
            group.world = Node::placed(parent->world, group.own);
        }
    }
    const bool repainted =
        wasHidden || (marks & Node::kRepaintedMark) != 0 || (parent && (parent->marks & paintedBy) != 0);
    bool asItWas = false;
    if (repainted) {
        // What a group passes on to its subtree is followed only as it was recorded: the subtree is recorded again.
        if (!wasHidden && (node.cascadesColor_ || node.cascadesOpacity_)) return recordAgain(pass, entry);
        const Color before = group.color;
        if (!parent) {
            group.color = node.drawnColor(kWhite);
        } else {
            group.color = node.drawnColor(part ? parent->color : parent->node->passedOn(parent->color));
        }
        asItWas = wasHidden && !changedHidden && (marks & (Node::kRepaintedMark | Node::kResizedMark)) == 0 &&
                  group.color == before;
    }
    // Within a layer that moved, and not moved within it, it stands as it stood there.
    const unsigned shifted = !moved && parent ? parent->marks & kShiftedMark : 0;
    group.marks = static_cast<std::uint8_t>((marks & Node::kResizedMark) | (moved ? Node::kMovedMark : 0) | shifted |
                                            (repainted ? Node::kRepaintedMark : 0) | (asItWas ? kAsItWasMark : 0) |
                                            (group.marks & kCullsMark) | turnedMarkOf(group.world));
    return !childrenChanged || recordChildren(pass, entry);
}

bool FrameRecord::isCulled(Pass& pass, const Entry& entry, bool upright) {
    const Rect* inView = cullingView(pass, entry);
    if (!inView) return false;
    const Node& node = nodeOf(entry);
    return upright ? node.isCulledUprightIn(*inView) : node.isCulledIn(*inView);
}

inline const Rect* FrameRecord::cullingView(Pass& pass, const Entry& entry) {
    // A part is drawn by its node, not among the children that it culls.
    if (entry.kind == Kind::Root || entry.kind == Kind::Part) return nullptr;
    const Group& parent = groups_[entry.group];
    if ((parent.marks & kCullsMark) == 0) return nullptr;
    // The clip stands as it did for the first child: a clip within a child ends before the next.
    if (pass.culling != entry.group) {
        pass.culling = entry.group;
        pass.inView = parent.node->childrenInView(parent.world, pass.list.cullingClip());
    }
    return pass.inView ? &*pass.inView : nullptr;
}

bool FrameRecord::redrawPicture(Pass& pass, Entry& entry) {
    // Its marks, visibility, tint and placing lie in the spot at hand, and of its node only the line of its picture
    // is read, asked for at once: the node's first line, which held its tint and visibility, was waited for by each
    // repainted picture as long as its picture's line.
    NodeSpot& spot = spotOf(entry);
    const Node& node = *spot.node;
    prefetchLine(&node.picture_);
    const Group& group = groups_[entry.group];
    const std::uint8_t marks = std::exchange(spot.marks, std::uint8_t{0});
    // Given children, it is drawn as a group.
    if ((marks & (Node::kRedrawnMark | Node::kChildrenMark)) != 0) return false;
    const bool wasDrawn = (entry.shown & kDrawn) != 0;
    // A blank stands where it was drawn before it hid, unless the list was cut short before it.
    bool blanked = (entry.shown & kBlanked) != 0;
    if (blanked && pass.adding) {
        dropBlanks(1);
        blanked = false;
    }
    const bool hidden = !spot.visible;
    if (hidden || isCulled(pass, entry)) {
        // Hidden by its own node, it leaves a blank where it was drawn, into which it is drawn again once it shows:
        // what follows it in the list then stays where it stands, both times.
        bool blanks = false;
        if (hidden && blanked) {
            ++pass.next;
            blanks = true;
        } else if (hidden && wasDrawn && mayBlank(pass, 1)) {
            blank(pass, 1);
            blanks = true;
        } else if (wasDrawn || blanked) {
            if (blanked) dropBlanks(1);
            edit(pass, 1, {}, {});
        }
        entry.shown = (entry.shown & kCannotShow) | kWasHidden | (hidden ? kHiddenItself : 0) | (blanks ? kBlanked : 0);
        return true;
    }
    const bool repainted = (entry.shown & kWasHidden) != 0 ||
                           (marks & (Node::kRepaintedMark | Node::kResizedMark)) != 0 ||
                           (group.marks & Node::kRepaintedMark) != 0;
    const bool moved = repainted || (marks & Node::kMovedMark) != 0 || (group.marks & Node::kMovedMark) != 0;
    if (!moved && !pass.adding) {
        pass.next += wasDrawn ? 1 : 0;
        return true;
    }
    const Node::Picture& picture = node.picture_;
    // Without a picture, or under a turned parent, it would be drawn as a node of its own.
    if (!picture.texture || !group.world.isUpright()) return false;
    const Affine toWorld = Node::pictureToWorldOf(spot, group.world);
    const Size size = spot.size;
    const Color color = Node::drawnColorOf(spot.tint, group.node->passedOn(group.color));
    const std::uint64_t cannotShow = pass.list.canShow(color, size) ? 0 : kCannotShow;
    if (pass.adding) {
        const std::size_t before = pass.list.quads().size();
        pass.list.addPlainPicture(*picture.texture, picture.uv, toWorld, size, color);
        const std::size_t added = pass.list.quads().size() - before;
        pass.next += added;
        written_ += added;
        entry.shown = added | cannotShow;
        return true;
    }
    Quad quad;
    const bool drawn = pass.list.plainPictureQuad(quad, picture.uv, toWorld, size, color);
    entry.shown = (drawn ? kDrawn : 0) | cannotShow;
    if (blanked) {
        // In place of its blank.
        dropBlanks(1);
        if (drawn) {
            edit(pass, 1, {&quad, 1u}, {picture.texture});
        } else {
            edit(pass, 1, {}, {});
        }
        return true;
    }
    // Drawn in its parent's loop, it takes the plain looks, so only its texture gives its quad another material.
    const bool sameMaterial = wasDrawn && (marks & Node::kRetexturedMark) == 0;
    replaceOne(pass, wasDrawn, sameMaterial, drawn ? &quad : nullptr, {picture.texture});
    return true;
}

DrawState FrameRecord::stateOf(const Group& group) const {
    const Node& node = *group.node;
    return {group.world, group.color, node.blend_, node.shader_.get(), node.gray_};
}

}  // namespace kingdom
