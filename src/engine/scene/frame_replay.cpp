#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "base/prefetch.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"
#include "engine/text/glyph_mesh.h"

// Writing a recorded frame again: the pass over the record, its groups, clips and stencils, and the edits of the list
// that it finds. Nodes that draw their own quads are placed or drawn anew in frame_own_drawing.cpp, and a group whose
// children changed is recorded again in frame_retree.cpp; what is recorded, and how, is in frame_record.cpp.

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
    if (!passOver(pass, entries_.data(), entries_.data() + entries_.size())) return false;
    if (pass.adding) return true;
    if (pass.next != list.quads().size()) return false;
    applyEdits(pass);
    return true;
}

inline Affine FrameRecord::placedAgain(Group& group, const Node& node, const Affine& parentToWorld) {
    // Only what holds it moved: its transform is as the record last read it, and the node's placement is not read.
    if ((node.marks_ & Node::kMovedMark) != 0) group.own = ownTransform(group, node);
    return Node::placed(parentToWorld, group.own);
}

inline void FrameRecord::keepBox(Group& group, const Node& node) {
    // As `Node::isCulledUprightIn` places the box, once for as long as neither the node nor its placement changes.
    if (node.marks_ != 0) group.own = node.uprightTransform();
    group.box = group.own.apply(node.contentRect());
    group.boxEmpty = node.place_.size.isEmpty();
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

inline Affine FrameRecord::ownTransform(const Group& group, const Node& node) {
    return group.upright ? node.uprightTransform() : node.transform();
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
    // A group's subtree that stays out of the list is passed over unread, as `hideSubtree` passes over it.
    const auto passOverHidden = [&](Entry * &entry, const Node& node, const Group& group)
        __attribute__((always_inline)) {
        node.marks_ = 0;
        groupIndex = group.groupsAfter;
        pass.edge = group.edgesAfter;
        entry = entries_.data() + entry->shown - 1;
    };
    // A group's own boxes, where they follow its entry, placed with it rather than in a turn of their own; the loop
    // then asks for what the entry after them would have asked for.
    const auto ownBoxesAfter = [&](Entry * &entry, const Group& group, bool moved) __attribute__((always_inline)) {
        if (!takeOwnBoxes(pass, entry[1], group, moved, next, written)) return;
        ++entry;
        if (entry < lastAhead) prefetchLine(entry[kEntriesAhead].owner);
    };
    // A plain group that moved or stayed, or stays hidden itself; false where its own function is to take it.
    const auto plainGroup = [&](Entry * &entry, auto boxed) __attribute__((always_inline)) {
        const Node& node = *static_cast<const Node*>(entry->owner);
        Group& group = groups_[groupIndex];
        const unsigned other = (node.marks_ & ~unsigned{Node::kMovedMark}) | unsigned{group.hidden};
        if (other == 0) [[likely]] {
            const Group& parent = groups_[entry->group];
            const bool moved = node.marks_ != 0 || (parent.marks & Node::kMovedMark) != 0;
            if (moved) group.world = placedAgain(group, node, parent.world);
            // Moved alone, it turns as it did; within a layer that moved, and not moved within it, it stands as it
            // stood there.
            const unsigned shifted = moved ? 0 : parent.marks & kShiftedMark;
            group.marks =
                static_cast<std::uint8_t>((moved ? Node::kMovedMark : 0) | shifted | (group.marks & kTurnedMark));
            node.marks_ = 0;
            ++groupIndex;
            if constexpr (decltype(boxed)::value) ownBoxesAfter(entry, group, moved);
            return true;
        }
        // Hidden as it was, as many are beside a node that shows in their place.
        if (group.hiddenItself &&
            (node.marks_ & (Node::kRepaintedMark | Node::kRedrawnMark | Node::kChildrenMark)) == 0) {
            passOverHidden(entry, node, group);
            return true;
        }
        return false;
    };
    // A box of a dragged map, or a group that culls what it holds, that only moved, itself or with what holds it, and
    // is shown or culled as it was: tested by its box as last placed, which holds while its node does not change, and
    // placed by one transform, worked out once.
    const auto cullingGroup = [&](Entry * &entry, auto boxed) __attribute__((always_inline)) {
        const Node& node = *static_cast<const Node*>(entry->owner);
        Group& group = groups_[groupIndex];
        if ((node.marks_ & ~unsigned{Node::kMovedMark}) != 0 || !group.upright) return false;
        // Hidden as it was, as a row that a list built ahead is, culled or not.
        if (group.hiddenItself) [[unlikely]] {
            if (node.marks_ != 0) return false;
            passOverHidden(entry, node, group);
            return true;
        }
        if (node.marks_ != 0 || !group.boxKnown) [[unlikely]]
            keepBox(group, node);
        const Rect* inView = cullingView(pass, *entry);
        const bool culled = inView && !group.boxEmpty && !inView->intersects(group.box);
        if (culled && group.hidden) {
            group.hiddenItself = !node.visible_;
            passOverHidden(entry, node, group);
            return true;
        }
        if (culled || group.hidden) return false;
        const Group& parent = groups_[entry->group];
        const bool moved = node.marks_ != 0 || (parent.marks & Node::kMovedMark) != 0;
        if (moved) group.world = Node::placed(parent.world, group.own);
        const unsigned shifted = moved ? 0 : parent.marks & kShiftedMark;
        group.marks = static_cast<std::uint8_t>((moved ? Node::kMovedMark : 0) | shifted | (group.marks & kCullsMark) |
                                                turnedMarkOf(group.world));
        node.marks_ = 0;
        ++groupIndex;
        if constexpr (decltype(boxed)::value) ownBoxesAfter(entry, group, moved);
        return true;
    };
    for (Entry* entry = from; entry != end; ++entry) {
        // What replaying reads of a node that moved lies in its first line: its marks and placement. A label's box
        // edges are read in order with the entries.
        if (entry < lastAhead) prefetchLine(entry[kEntriesAhead].owner);
        if (!pass.adding) [[likely]] {
            // One jump by the kind, and no test of one kind before it, which every entry of another kind paid for.
            switch (entry->kind) {
                case Kind::Picture: {
                    const Node& node = *static_cast<const Node*>(entry->owner);
                    const Group& group = groups_[entry->group];
                    const unsigned marks = node.marks_ | group.marks;
                    // Anything but a move of it or its group, a group that turns, or a picture that is not drawn for
                    // another reason than lying out of view, in one test: or-ed, and not one branch each. A node that
                    // is not marked shows as it did.
                    const std::uint64_t other =
                        (marks & ~unsigned{Node::kMovedMark}) | (entry->shown & (kWasHidden | kCannotShow));
                    if (other == 0) [[likely]] {
                        const bool drawn = entry->shown == kDrawn;
                        if ((marks & Node::kMovedMark) == 0) {
                            next += entry->shown;
                            continue;
                        }
                        const std::size_t at = next;
                        if (list.redrawPlainPicture(next, node.pictureToWorld(group.world), node.contentSize(),
                                                    drawn)) {
                            node.marks_ = 0;
                            written += next - at;
                            continue;
                        }
                        next = at;
                    } else if (marks == kShiftedMark && (entry->shown & (kWasHidden | kCannotShow)) == 0) {
                        // Within a layer that moved, it stands where it stood, and is drawn as it was while it lies in
                        // view or out of it as it did.
                        const bool drawn = entry->shown == kDrawn;
                        if (list.showsPlainPicture(node.pictureToWorld(group.world), node.contentSize()) == drawn) {
                            next += entry->shown;
                            continue;
                        }
                    } else if ((marks & ~unsigned{Node::kMovedMark}) == 0 && (entry->shown & kWasHidden) != 0 &&
                               !node.visible_) {
                        // Hidden itself, and since then only moved: it stays out of the list, since showing it again
                        // marks it. The call that would find as much is spared.
                        node.marks_ = 0;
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
                    const std::size_t at = next;
                    if (changed == Node::kMovedMark &&
                        list.moveTurnedPicture(next, group.world,
                                               *static_cast<const DrawList::TurnedPicture*>(entry->owner), drawn)) {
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
                            list.redrawMovedBoxes(next, GlyphMesh::offsetFor(world), boxes, entry->shown)) {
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
                default: break;
            }
        }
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
        switch (entry->kind) {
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
                const bool leftOut = !static_cast<const Node*>(entry->owner)->visible_ || isCulled(pass, *entry);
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
        if (!drawn) return false;
        if (shifted) [[unlikely]]
            groups_[owner].marks = ownerMarks;
        next = pass.next;
        groupIndex = pass.group;
    }
    written_ += written;
    pass.next = next;
    pass.group = groupIndex;
    return true;
}

bool FrameRecord::redrawGroup(Pass& pass, Entry*& entry) {
    const Node& node = *static_cast<const Node*>(entry->owner);
    Group& group = groups_[pass.group++];
    const std::uint8_t marks = std::exchange(node.marks_, std::uint8_t{0});
    // Its node's box is placed anew once it is taken in the loop again, since what changed may be its size.
    group.boxKnown = false;
    // Its own drawing changed: its subtree is recorded again.
    if ((marks & Node::kRedrawnMark) != 0) return recordAgain(pass, entry);
    // What the pass reads of a group that shows as it did, such as a box of a map that a finger drags, lies in its
    // node's first line: a node that showed and has not been repainted since is visible still, one that has not
    // turned is upright still, and one that culls its children still does, or it would have been redrawn.
    const bool hides = (group.hidden || (marks & Node::kRepaintedMark) != 0) && !node.visible_;
    if ((marks & Node::kRotatedMark) != 0) group.upright = node.isPlacedUpright();
    // Read again now, since its marks are: a group that stays hidden or culled is later tested by it.
    if ((marks & Node::kMovedMark) != 0) group.own = ownTransform(group, node);
    const bool culled = !hides && isCulled(pass, *entry, group.upright);
    // Children added or removed: those added are recorded where they stand, among those that stayed, which are
    // written again as any others. Hidden, it is recorded again whole, as what it holds is then not read.
    const bool childrenChanged = (marks & Node::kChildrenMark) != 0;
    if (childrenChanged && (hides || culled || !childrenStayInOrder(*entry, group))) return recordAgain(pass, entry);
    if (hides || culled) {
        group.hiddenItself = hides;
        hideSubtree(pass, entry);
        return true;
    }
    const Group* parent = entry->kind == Kind::Root ? nullptr : &groups_[entry->group];
    const bool part = entry->kind == Kind::Part;
    // A part is drawn in its node's colour, and placed by its node's size, which a resize marks as a move.
    const std::uint8_t paintedBy = part ? Node::kRepaintedMark : 0;
    const bool wasHidden = std::exchange(group.hidden, false);
    group.hiddenItself = false;
    const bool moved = wasHidden || (marks & (Node::kMovedMark | Node::kResizedMark)) != 0 ||
                       (parent && (parent->marks & Node::kMovedMark) != 0);
    if (moved) {
        // As `Node::visit` places the scene and a part, and `Node::visitIn` a child.
        if (!parent) {
            group.world = Affine{} * node.transform();
        } else if (part) {
            group.world = parent->world * parent->node->partsToNode() * node.transform();
        } else {
            if (wasHidden || (marks & Node::kResizedMark) != 0) group.own = ownTransform(group, node);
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
        asItWas = wasHidden && (marks & (Node::kRepaintedMark | Node::kResizedMark)) == 0 && group.color == before;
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
    const Node& node = *static_cast<const Node*>(entry.owner);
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

bool FrameRecord::redrawClip(Pass& pass, const Entry& entry) {
    const Group& group = groups_[entry.group];
    if (!group.world.isUpright()) return false;
    pass.list.pushClip(group.world.apply(group.node->contentRect()));
    Rect& recorded = clips_[entry.shown];
    const DrawList::Mask& mask = pass.list.mask();
    const bool same = mask.clip == recorded;
    // Under an empty clip nothing of the subtree is drawn, nor recorded.
    if (!same && mask.clip.isEmpty() != recorded.isEmpty()) return false;
    // Within a clip that moved, one that did not is noted too, so that its quads keep their mask even where it was
    // the same as the outer clip's.
    if (pass.adding || (same && remasksOpen_ == remasksAroundLayer())) [[likely]] {
        // What is added is drawn under the clip as it now stands, which the next frame is to compare with.
        recorded = mask.clip;
        clipsOpen_.push_back(kNoRemask);
        return true;
    }
    DrawList::Mask old = mask;
    old.clip = recorded;
    clipsOpen_.push_back(static_cast<std::uint32_t>(remasks_.size()));
    remasks_.push_back({pass.next, pass.next, old, mask});
    ++remasksOpen_;
    recorded = mask.clip;
    return true;
}

void FrameRecord::endClip(Pass& pass) {
    pass.list.popMask();
    const std::uint32_t remask = clipsOpen_.back();
    clipsOpen_.pop_back();
    if (remask == kNoRemask || pass.adding) return;
    remasks_[remask].to = pass.next;
    --remasksOpen_;
}

void FrameRecord::redrawLayer(Pass& pass, const Entry& entry) {
    Group& group = groups_[entry.group];
    LayerPlace& place = *static_cast<LayerPlace*>(const_cast<void*>(entry.owner));
    Vec2 offset = place.offset;
    bool turned = false;
    if ((group.marks & Node::kMovedMark) != 0) {
        // Placed again as any group, it stands where the layer does, as `Node::visitLayer` draws it.
        offset = Node::layerOffsetOf(group.world);
        group.world = Node::inLayerOf(group.world);
        turned = !(group.world == place.inLayer);
        place.inLayer = group.world;
    }
    const Rect outer = pass.list.clip();
    pass.list.pushLayer(offset, group.node);
    const bool moved = !(offset == place.offset) || !(outer == place.outer);
    // What it holds moves where the transform within it changed. Where only the layer or the view around it moved,
    // its quads stand where they stood, and only those that come into view or leave it are to be written: what it
    // holds is marked as shifted (`kShiftedMark`), and tested for the view without being placed again.
    const unsigned kept = group.marks & ~unsigned{Node::kMovedMark | kShiftedMark};
    const unsigned now = turned ? Node::kMovedMark : moved ? kShiftedMark : 0;
    group.marks = static_cast<std::uint8_t>(kept | now);
    place.offset = offset;
    place.outer = outer;
    layersOpen_.push_back({&place, pass.next, moved && !pass.adding, remasksOpen_});
}

void FrameRecord::endLayer(Pass& pass) {
    pass.list.popMask();
    const OpenLayer open = layersOpen_.back();
    layersOpen_.pop_back();
    // The batches of its quads as they stood, which the edits then merge with those that they add under it, as it
    // stands now.
    if (open.moved) pass.list.placeLayer(open.first, pass.next, open.place->offset, open.place->outer);
}

void FrameRecord::placeOpenLayers(Pass& pass) {
    for (OpenLayer& open : layersOpen_) {
        if (!std::exchange(open.moved, false)) continue;
        pass.list.placeLayer(open.first, pass.next, open.place->offset, open.place->outer);
    }
}

bool FrameRecord::redrawStencil(Pass& pass, Entry*& entry) {
    StencilClip& stencil = stencils_[entry->shown];
    // Back from a hidden group, whose hiding took its quads out of the list, it comes into view as its shape does.
    const bool wasHidden = std::exchange(stencil.hidden, false);
    const auto& node = *static_cast<const ClippingNode*>(entry->owner);
    const Group& group = groups_[entry->group];
    const Affine& world = group.world;
    // The shape is no part of the scene, and its marks are read here alone: drawn whole below, it shows what they say.
    const Node& shape = *node.stencil();
    const std::uint8_t shapeMarks = std::exchange(shape.marks_, std::uint8_t{0});
    if (pass.adding) {
        pass.list.beginStencil(node.stencilThreshold());
        node.stencil()->visit(pass.list, world);
        pass.list.endStencil();
        const bool empty = pass.list.clip().isEmpty();
        if (empty != stencil.clip.isEmpty() && !stencil.contentKnown) return false;
        stencil.clip = pass.list.clip();
        clipsOpen_.push_back(kNoRemask);
        if (empty) hideStencilContent(pass, entry);
        return true;
    }
    // The shape is drawn under the clip around it, which would have to be followed as it moved; within a layer, that
    // is the layer's own alone.
    if (remasksOpen_ != remasksAroundLayer()) return false;
    Rect clip;
    bool comesOrGoes = false;
    if (wasHidden || !moveShape(pass, stencil, shape, shapeMarks, group, clip)) {
        own_.resetWithin(pass.list);
        own_.beginStencil(node.stencilThreshold());
        node.stencil()->visit(own_, world);
        own_.endStencil();
        // A shape that clips within itself puts its quads under a clip of its own, which moves with it, and which
        // neither copying them over the old ones nor putting them in under the stencil's mask follows.
        const DrawList::Mask raised = raisedMask(pass, node);
        const auto& batches = own_.batches();
        if (!std::all_of(batches.begin(), batches.end(), [&](const auto& batch) { return batch.mask == raised; })) {
            return false;
        }
        clip = own_.clip();
        comesOrGoes = wasHidden || clip.isEmpty() != stencil.clip.isEmpty();
        const auto drawn = pass.list.quads().begin() + static_cast<std::ptrdiff_t>(pass.next);
        if (comesOrGoes || own_.quads().size() != stencil.shapeQuads) {
            if (!stencil.contentKnown) return false;
            replaceShape(pass, stencil, node);
        } else if (std::equal(own_.quads().begin(), own_.quads().end(), drawn, [](const Quad& now, const Quad& was) {
                       return std::memcmp(&now, &was, sizeof(Quad)) == 0;
                   })) {
            pass.next += stencil.shapeQuads;
        } else {
            if (!pass.list.patch(pass.next, own_, stencil.shapeQuads)) return false;
            written_ += stencil.shapeQuads;
        }
    }
    pass.list.enterStencil(clip);
    // Content that comes into view or leaves it with the clip is all edits, and none of it keeps a mask.
    if (clip == stencil.clip || comesOrGoes) {
        clipsOpen_.push_back(kNoRemask);
    } else {
        DrawList::Mask old = pass.list.mask();
        old.clip = stencil.clip;
        clipsOpen_.push_back(static_cast<std::uint32_t>(remasks_.size()));
        remasks_.push_back({pass.next, pass.next, old, pass.list.mask()});
        ++remasksOpen_;
    }
    stencil.clip = clip;
    if (clip.isEmpty()) hideStencilContent(pass, entry);
    return true;
}

bool FrameRecord::moveShape(Pass& pass, const StencilClip& stencil, const Node& shape, std::uint8_t marks,
                            const Group& group, Rect& clip) {
    // A bare picture drawn whole last frame, since when it has at most moved: its one quad is of the material, the
    // texture coordinates and the colour that it had, and only its corners are worked out again, as drawing it does.
    const bool bare = shape.visible_ && shape.picture_.texture && !shape.clipping_ && shape.children_.empty();
    if (stencil.shapeQuads != 1 || stencil.clip.isEmpty() || (marks & ~unsigned{Node::kMovedMark}) != 0 || !bare ||
        !shape.isExactly<Sprite>()) {
        return false;
    }
    // Neither it nor what places it moved, and the clip around it stands as it stood, or a remask would be open.
    // Within a layer that moved, it stays in view, or the clip that it gives changes.
    if (marks == 0 && (group.marks & Node::kMovedMark) == 0) {
        if ((group.marks & kShiftedMark) != 0 && !pass.list.showsBox(pass.list.quads()[pass.next])) return false;
        clip = stencil.clip;
        ++pass.next;
        return true;
    }
    // As `Node::visit` places it, and `Sprite::draw` adds its picture over its content under an upright transform.
    const Affine toWorld = group.world * shape.transform();
    if (!toWorld.isUpright()) return false;
    std::size_t next = pass.next;
    if (!pass.list.redrawPlainPicture(next, toWorld, shape.contentSize(), true)) return false;
    clip = DrawList::shapeClip(pass.list.clip(), {&pass.list.quads()[pass.next], 1});
    // Once the clip is empty, the content goes with it, which drawing the shape apart follows.
    if (clip.isEmpty()) return false;
    pass.next = next;
    ++written_;
    return true;
}

DrawList::Mask FrameRecord::raisedMask(const Pass& pass, const ClippingNode& node) {
    // As `DrawList::beginStencil` raises a stencil within the clip where the pass stands.
    const DrawList::Mask& mask = pass.list.mask();
    return mask.with(mask.clip, DrawList::Stencil::Raise, mask.level, node.stencilThreshold());
}

void FrameRecord::replaceShape(Pass& pass, StencilClip& stencil, const ClippingNode& node) {
    const DrawList::Mask raised = raisedMask(pass, node);
    std::size_t removed = stencil.shapeQuads;
    if (own_.batches().empty()) edit(pass, removed, {}, {});
    for (std::size_t batch = 0; batch < own_.batches().size(); ++batch) {
        edit(pass, std::exchange(removed, 0), own_.quadsOf(batch), own_.batches()[batch].material, raised);
    }
    stencil.shapeQuads = static_cast<std::uint32_t>(own_.quads().size());
}

void FrameRecord::hideStencilContent(Pass& pass, Entry*& entry) {
    const std::uint64_t stencil = entry->shown;
    Entry* last = entry + 1;
    while (last->kind != Kind::Unstencil || last->shown != stencil) ++last;
    const std::size_t quads = hideEntries(pass, entry, last - 1);
    entry = last - 1;
    if (quads != 0 && !pass.adding) edit(pass, quads, {}, {});
}

void FrameRecord::endStencil(Pass& pass, const Entry& entry) {
    StencilClip& stencil = stencils_[entry.shown];
    const bool lowers = !stencil.clip.isEmpty();
    const bool lowered = std::exchange(stencil.lowered, lowers);
    const std::uint32_t remask = clipsOpen_.back();
    clipsOpen_.pop_back();
    // Lowering the stencil is added as drawing adds it.
    if (pass.adding) return pass.list.popMask();
    const DrawList::Mask inside = pass.list.mask();
    pass.list.leaveStencil();
    if (remask != kNoRemask) {
        remasks_[remask].to = pass.next;
        --remasksOpen_;
    }
    // The quad that lowers the stencil covers the clip, under a mask of its own.
    const DrawList::Mask lowering =
        inside.with(inside.clip, DrawList::Stencil::Lower, inside.level, DrawList::kNoAlphaTest);
    if (!lowered) {
        const Quad cover = pass.list.coverQuad();
        if (lowers) edit(pass, 0, {&cover, 1}, {}, lowering);
        return;
    }
    if (!lowers) return edit(pass, 1, {}, {});
    if (remask != kNoRemask) {
        DrawList::Mask old = lowering;
        old.clip = remasks_[remask].old.clip;
        remasks_.push_back({pass.next, pass.next + 1, old, lowering});
    }
    ++pass.next;
}

void FrameRecord::hideSubtree(Pass& pass, Entry*& entry) {
    Group& group = groups_[pass.group - 1];
    Entry* const last = entries_.data() + entry->shown - 1;
    // Hidden last frame as well, its subtree is hidden as it stands: nothing in it has been drawn since.
    if (std::exchange(group.hidden, true)) {
        pass.group = group.groupsAfter;
        pass.edge = group.edgesAfter;
        entry = last;
        return;
    }
    const std::size_t quads = hideEntries(pass, entry, last);
    entry = last;
    if (quads != 0 && !pass.adding) edit(pass, quads, {}, {});
}

std::size_t FrameRecord::hideEntries(Pass& pass, Entry* entry, const Entry* last) {
    std::size_t quads = 0;
    for (Entry* inner = entry + 1; inner <= last; ++inner) {
        if (isChildGroup(inner->kind) || inner->kind == Kind::Part) {
            groups_[pass.group++].hidden = true;
        }
        if (inner->kind == Kind::Boxes) pass.edge += inner->boxes;
        quads += hide(*inner);
    }
    return quads;
}

std::size_t FrameRecord::hide(Entry& entry) {
    switch (entry.kind) {
        case Kind::Picture: {
            const std::size_t drawn = entry.shown & kDrawn;
            entry.shown = (entry.shown & kCannotShow) | kWasHidden;
            return drawn;
        }
        case Kind::Turned:
        case Kind::TurnedAlone: return std::exchange(entry.shown, 0) & kDrawn;
        case Kind::Label:
        case Kind::MoreGlyphs:
        case Kind::Boxes:
        case Kind::Shapes: return quadsOf(std::exchange(entry.shown, 0));
        case Kind::Stencil: {
            StencilClip& stencil = stencils_[entry.shown];
            stencil.hidden = true;
            const std::size_t quads = stencil.shapeQuads + (stencil.lowered ? 1 : 0);
            stencil.shapeQuads = 0;
            stencil.lowered = false;
            return quads;
        }
        default: return 0;
    }
}

bool FrameRecord::redrawPicture(Pass& pass, Entry& entry) {
    const Node& node = *static_cast<const Node*>(entry.owner);
    const Group& group = groups_[entry.group];
    const std::uint8_t marks = std::exchange(node.marks_, std::uint8_t{0});
    // Given children, it is drawn as a group.
    if ((marks & (Node::kRedrawnMark | Node::kChildrenMark)) != 0) return false;
    const bool wasDrawn = (entry.shown & kDrawn) != 0;
    if (!node.visible_ || isCulled(pass, entry)) {
        if (wasDrawn) edit(pass, 1, {}, {});
        entry.shown = (entry.shown & kCannotShow) | kWasHidden;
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
    const Affine toWorld = node.pictureToWorld(group.world);
    const Size size = node.contentSize();
    const Color color = node.drawnColor(group.node->passedOn(group.color));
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
    // Drawn in its parent's loop, it takes the plain looks, so only its texture gives its quad another material.
    const bool sameMaterial = wasDrawn && (marks & Node::kRetexturedMark) == 0;
    replaceOne(pass, wasDrawn, sameMaterial, drawn ? &quad : nullptr, {picture.texture});
    return true;
}

void FrameRecord::replaceOne(Pass& pass, bool wasDrawn, bool sameMaterial, const Quad* drawn,
                             const DrawList::Material& material) {
    if (drawn && sameMaterial) {
        pass.list.replaceQuad(pass.next++, *drawn);
        ++written_;
        return;
    }
    // A quad that comes or goes, or one of another material, which begins or ends a batch.
    if (wasDrawn || drawn) edit(pass, wasDrawn ? 1 : 0, {drawn, drawn ? 1u : 0u}, material);
}

void FrameRecord::edit(Pass& pass, std::size_t removed, std::span<const Quad> added,
                       const DrawList::Material& material) {
    edit(pass, removed, added, material, pass.list.mask());
}

void FrameRecord::edit(Pass& pass, std::size_t removed, std::span<const Quad> added, const DrawList::Material& material,
                       const DrawList::Mask& mask) {
    edits_.push_back({pass.next, removed, added.size(), material, mask});
    // The quads before it are written: the list takes the quads that it adds, and may move those kept since the edit
    // before while they are at hand. Those still to be written stand where they stood until the pass is over.
    if (!pass.adding) pass.list.editAt(edits_.back(), added);
    written_ += added.size();
    pass.next += removed;
}

void FrameRecord::applyEdits(Pass& pass) {
    std::ptrdiff_t shift = 0;
    for (const DrawList::Edit& edit : edits_) {
        shift += static_cast<std::ptrdiff_t>(edit.added) - static_cast<std::ptrdiff_t>(edit.removed);
    }
    pass.list.endEdits(edits_, remasks_);
    pass.next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pass.next) + shift);
    clearEdits();
}

void FrameRecord::clearEdits() {
    edits_.clear();
    remasks_.clear();
}

void FrameRecord::startAdding(Pass& pass) {
    if (pass.adding) return;
    // What follows is added under the clips as they now stand.
    for (const std::uint32_t remask : clipsOpen_) {
        if (remask != kNoRemask) remasks_[remask].to = pass.next;
    }
    remasksOpen_ = 0;
    placeOpenLayers(pass);
    applyEdits(pass);
    pass.list.truncate(pass.next);
    pass.adding = true;
}

DrawState FrameRecord::stateOf(const Group& group) const {
    const Node& node = *group.node;
    return {group.world, group.color, node.blend_, node.shader_.get(), node.gray_};
}

}  // namespace kingdom
