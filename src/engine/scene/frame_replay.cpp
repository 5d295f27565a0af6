#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "base/prefetch.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"
#include "engine/scene/shapes.h"
#include "engine/text/glyph_mesh.h"

// Writing a recorded frame again: the pass over the record, the edits of the list that it finds, and drawing anew the
// nodes whose quads it cannot place where they stand. What is recorded, and how, is in frame_record.cpp.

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
    // The common case, a node that moved or stayed, is taken here with what the loop reads and writes in registers;
    // anything else goes to the entry's own function, which begins from `pass`.
    std::size_t next = 0;
    std::uint32_t groupIndex = 0;
    std::size_t written = 0;
    Entry* const end = entries_.data() + entries_.size();
    for (Entry* entry = entries_.data(); entry != end; ++entry) {
        // What replaying reads of a node that moved lies in its first line: its marks and placement. A label's box
        // edges are read in order with the entries.
        if (end - entry > kEntriesAhead) prefetchLine(entry[kEntriesAhead].owner);
        if (!pass.adding) [[likely]] {
            if (entry->kind == Kind::Picture) {
                const Node& node = *static_cast<const Node*>(entry->owner);
                const Group& group = groups_[entry->group];
                const unsigned marks = node.marks_ | group.marks;
                // Anything but a move of it or its group, a group that turns, or a picture that is not drawn for
                // another reason than lying out of view, in one test: or-ed, and not one branch each. A node that is
                // not marked shows as it did.
                const std::uint64_t other =
                    (marks & ~unsigned{Node::kMovedMark}) | (entry->shown & (kWasHidden | kCannotShow));
                if (other == 0) [[likely]] {
                    const bool drawn = entry->shown == kDrawn;
                    if ((marks & Node::kMovedMark) == 0) {
                        next += entry->shown;
                        continue;
                    }
                    const std::size_t at = next;
                    if (list.redrawPlainPicture(next, node.pictureToWorld(group.world), node.contentSize(), drawn)) {
                        node.marks_ = 0;
                        written += next - at;
                        continue;
                    }
                    next = at;
                } else if ((marks & ~unsigned{Node::kMovedMark}) == 0 && (entry->shown & kWasHidden) != 0 &&
                           !node.visible_) {
                    // Hidden itself, and since then only moved: it stays out of the list, since showing it again marks
                    // it. The call that would find as much is spared.
                    node.marks_ = 0;
                    continue;
                }
            } else if (entry->kind == Kind::Group) {
                const Node& node = *static_cast<const Node*>(entry->owner);
                Group& group = groups_[groupIndex];
                const unsigned other = (node.marks_ & ~unsigned{Node::kMovedMark}) | unsigned{group.hidden};
                if (other == 0) [[likely]] {
                    const Group& parent = groups_[entry->group];
                    const bool moved = node.marks_ != 0 || (parent.marks & Node::kMovedMark) != 0;
                    if (moved) {
                        group.world =
                            group.upright ? node.placedUprightUnder(parent.world) : node.placedUnder(parent.world);
                    }
                    // Moved alone, it turns as it did.
                    group.marks =
                        static_cast<std::uint8_t>((moved ? Node::kMovedMark : 0) | (group.marks & kTurnedMark));
                    node.marks_ = 0;
                    ++groupIndex;
                    continue;
                }
                if (group.hiddenItself && (node.marks_ & (Node::kRepaintedMark | Node::kRedrawnMark)) == 0) {
                    // Hidden as it was, as many are beside a node that shows in their place: its subtree stays out of
                    // the list unread, as `hideSubtree` passes over it.
                    node.marks_ = 0;
                    groupIndex = group.groupsAfter;
                    pass.edge = group.edgesAfter;
                    entry = entries_.data() + entry->shown - 1;
                    continue;
                }
            } else if (entry->kind == Kind::Label || entry->kind == Kind::MoreGlyphs) {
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
                }
            }
        }
        pass.next = next;
        pass.group = groupIndex;
        bool drawn = true;
        switch (entry->kind) {
            case Kind::Root:
            case Kind::Group:
            case Kind::CullingGroup:
            case Kind::Part: {
                // Through a copy, so that the loop's own pointer need not live in memory for the call to move it.
                Entry* last = entry;
                drawn = redrawGroup(pass, last);
                entry = last;
                break;
            }
            case Kind::Picture: drawn = redrawPicture(pass, *entry); break;
            case Kind::Label:
            case Kind::MoreGlyphs: drawn = redrawLabel(pass, entry); break;
            case Kind::Boxes: drawn = redrawBoxes(pass, *entry); break;
            case Kind::Shapes: drawn = redrawShapes(pass, *entry); break;
            case Kind::Turned: {
                Entry* last = entry;
                drawn = redrawTurned(pass, last);
                entry = last;
                break;
            }
            case Kind::Hidden:
                // Its subtree was never recorded.
                drawn = !static_cast<const Node*>(entry->owner)->visible_ || isCulled(pass, *entry);
                break;
            case Kind::Clip: drawn = redrawClip(pass, *entry); break;
            case Kind::Unclip: endClip(pass); break;
            case Kind::Stencil: drawn = redrawStencil(pass, entry); break;
            case Kind::Unstencil: endStencil(pass, *entry); break;
        }
        if (!drawn) return false;
        next = pass.next;
        groupIndex = pass.group;
    }
    written_ += written;
    if (pass.adding) return true;
    if (next != list.quads().size()) return false;
    pass.next = next;
    applyEdits(pass);
    return true;
}

bool FrameRecord::redrawGroup(Pass& pass, Entry*& entry) {
    const Node& node = *static_cast<const Node*>(entry->owner);
    Group& group = groups_[pass.group++];
    const std::uint8_t marks = std::exchange(node.marks_, std::uint8_t{0});
    // Its children, their order or its own drawing changed: its subtree is recorded again.
    if ((marks & Node::kRedrawnMark) != 0) return recordAgain(pass, entry);
    // What the pass reads of a group that shows as it did, such as a box of a map that a finger drags, lies in its
    // node's first line: a node that showed and has not been repainted since is visible still, one that has not
    // turned is upright still, and one that culls its children still does, or it would have been redrawn.
    const bool hides = (group.hidden || (marks & Node::kRepaintedMark) != 0) && !node.visible_;
    if ((marks & Node::kRotatedMark) != 0) group.upright = node.isPlacedUpright();
    if (hides || isCulled(pass, *entry, group.upright)) {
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
            group.world = group.upright ? node.placedUprightUnder(parent->world) : node.placedUnder(parent->world);
        }
    }
    const bool repainted =
        wasHidden || (marks & Node::kRepaintedMark) != 0 || (parent && (parent->marks & paintedBy) != 0);
    if (repainted) {
        // What a group passes on to its subtree is followed only as it was recorded: the subtree is recorded again.
        if (!wasHidden && (node.cascadesColor_ || node.cascadesOpacity_)) return recordAgain(pass, entry);
        if (!parent) {
            group.color = node.drawnColor(kWhite);
        } else {
            group.color = node.drawnColor(part ? parent->color : parent->node->passedOn(parent->color));
        }
    }
    group.marks = static_cast<std::uint8_t>((marks & Node::kResizedMark) | (moved ? Node::kMovedMark : 0) |
                                            (repainted ? Node::kRepaintedMark : 0) | (group.marks & kCullsMark) |
                                            turnedMarkOf(group.world));
    return true;
}

bool FrameRecord::recordAgain(Pass& pass, Entry*& entry) {
    // The scene is drawn from the top, and a part by its node: neither in a parent's loop.
    if (entry->kind == Kind::Root || entry->kind == Kind::Part) return false;
    const Node& node = *static_cast<const Node*>(entry->owner);
    const auto groupIndex = static_cast<std::uint32_t>(pass.group - 1);
    const Group parent = groups_[entry->group];
    const Group& group = groups_[groupIndex];
    const bool culled = node.visible_ && isCulled(pass, *entry);
    if (retrees_.empty()) {
        retreeEntries_.clear();
        retreeGroups_.clear();
        retreeEdges_.clear();
        retreeClips_.clear();
        retreeStencils_.clear();
    }
    Retree retree{entry->group,
                  static_cast<std::uint32_t>(entry - entries_.data()),
                  static_cast<std::uint32_t>(entry->shown),
                  groupIndex,
                  group.groupsAfter,
                  static_cast<std::uint32_t>(pass.edge),
                  group.edgesAfter};
    // The old subtree's quads are dropped, and the pass steps past its groups and boxes: nothing of it is read again.
    Entry* const last = entries_.data() + entry->shown - 1;
    const std::size_t removed = hideEntries(pass, entry, last);
    entry = last;

    // Recorded after what this pass recorded so far, under a copy of the parent as the open group, as its parent's
    // loop draws it: hidden or culled, or placed and tinted by the parent.
    entries_.swap(retreeEntries_);
    groups_.swap(retreeGroups_);
    edges_.swap(retreeEdges_);
    clips_.swap(retreeClips_);
    stencils_.swap(retreeStencils_);
    retree.entriesFrom = static_cast<std::uint32_t>(entries_.size());
    retree.groupsFrom = static_cast<std::uint32_t>(groups_.size());
    retree.edgesFrom = static_cast<std::uint32_t>(edges_.size());
    retree.clipsFrom = static_cast<std::uint32_t>(clips_.size());
    retree.stencilsFrom = static_cast<std::uint32_t>(stencils_.size());
    groups_.push_back(parent);
    open_.push_back({retree.groupsFrom, 0, false});
    DrawList& target = pass.adding ? pass.list : retreeList_;
    if (!pass.adding) retreeList_.resetUnder(pass.list);
    const std::size_t before = target.quads().size();
    notedQuads_ = before;
    spoiled_ = false;
    culledNodesLeft_ = kMostCulledNodesDrawn;
    const std::uint64_t touches = touches_;
    const std::uint64_t resets = resets_;
    recording_ = this;
    if (!node.visible_ || culled) {
        noteHidden(node, target, parent.world);
    } else {
        const_cast<Node&>(node).visitIn(target, parent.world, parent.node->passedOn(parent.color));
    }
    recording_ = nullptr;
    // As `end` checks a record: every quad noted, and no change while drawing.
    const bool followed = !spoiled_ && open_.size() == 1 && entries_.size() > retree.entriesFrom &&
                          notedQuads_ == target.quads().size() && touches_ == touches && resets_ == resets;
    open_.clear();
    retree.entriesTo = static_cast<std::uint32_t>(entries_.size());
    retree.groupsTo = static_cast<std::uint32_t>(groups_.size());
    retree.edgesTo = static_cast<std::uint32_t>(edges_.size());
    entries_.swap(retreeEntries_);
    groups_.swap(retreeGroups_);
    edges_.swap(retreeEdges_);
    clips_.swap(retreeClips_);
    stencils_.swap(retreeStencils_);
    if (!followed) return false;
    retrees_.push_back(retree);

    const std::size_t added = target.quads().size() - before;
    if (pass.adding) {
        pass.next += added;
        written_ += added;
        return true;
    }
    // One edit drops the old quads and adds the first batch of the new, and one more adds each batch after it.
    std::size_t dropped = removed;
    const std::span<const Quad> quads = retreeList_.quads();
    if (retreeList_.batches().empty() && dropped != 0) edit(pass, dropped, {}, {});
    for (const DrawList::Batch& batch : retreeList_.batches()) {
        edit(pass, std::exchange(dropped, 0), quads.subspan(batch.firstQuad, batch.quadCount), batch.material,
             batch.mask);
    }
    return true;
}

void FrameRecord::putRetrees() {
    if (retrees_.empty()) return;
    // From the last, so that each finds the record before it as the pass left it.
    for (auto retree = retrees_.rbegin(); retree != retrees_.rend(); ++retree) putRetree(*retree);
    retrees_.clear();
    numberClipsInOrder();
    keepGlyphEdges();
}

bool FrameRecord::isCulled(Pass& pass, const Entry& entry, bool upright) {
    // A part is drawn by its node, not among the children that it culls.
    if (entry.kind == Kind::Root || entry.kind == Kind::Part) return false;
    const Group& parent = groups_[entry.group];
    if ((parent.marks & kCullsMark) == 0) return false;
    // The clip stands as it did for the first child: a clip within a child ends before the next.
    if (pass.culling != entry.group) {
        pass.culling = entry.group;
        pass.inView = parent.node->childrenInView(parent.world, pass.list.clip());
    }
    if (!pass.inView) return false;
    const Node& node = *static_cast<const Node*>(entry.owner);
    return upright ? node.isCulledUprightIn(*pass.inView) : node.isCulledIn(*pass.inView);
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
    if (pass.adding || (same && remasksOpen_ == 0)) [[likely]] {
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

bool FrameRecord::redrawStencil(Pass& pass, Entry*& entry) {
    StencilClip& stencil = stencils_[entry->shown];
    // Back from a hidden group, whose hiding took its quads out of the list, it comes into view as its shape does.
    const bool wasHidden = std::exchange(stencil.hidden, false);
    const auto& node = *static_cast<const ClippingNode*>(entry->owner);
    const Affine& world = groups_[entry->group].world;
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
    // The shape is drawn under the clip around it, which would have to be followed as it moved.
    if (remasksOpen_ != 0) return false;
    own_.resetWithin(pass.list);
    own_.beginStencil(node.stencilThreshold());
    node.stencil()->visit(own_, world);
    own_.endStencil();
    const Rect clip = own_.clip();
    const bool comesOrGoes = wasHidden || clip.isEmpty() != stencil.clip.isEmpty();
    const auto shape = pass.list.quads().begin() + static_cast<std::ptrdiff_t>(pass.next);
    if (comesOrGoes || own_.quads().size() != stencil.shapeQuads) {
        if (!stencil.contentKnown) return false;
        replaceShape(pass, stencil, node);
    } else if (std::equal(own_.quads().begin(), own_.quads().end(), shape, [](const Quad& drawn, const Quad& was) {
                   return std::memcmp(&drawn, &was, sizeof(Quad)) == 0;
               })) {
        pass.next += stencil.shapeQuads;
    } else {
        if (!pass.list.patch(pass.next, own_, stencil.shapeQuads)) return false;
        written_ += stencil.shapeQuads;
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

void FrameRecord::replaceShape(Pass& pass, StencilClip& stencil, const ClippingNode& node) {
    // As `DrawList::beginStencil` raises a stencil within the clip where the pass stands.
    const DrawList::Mask raised{pass.list.clip(), DrawList::Stencil::Raise, pass.list.mask().level,
                                node.stencilThreshold()};
    std::size_t removed = stencil.shapeQuads;
    const std::span<const Quad> quads = own_.quads();
    if (own_.batches().empty()) edit(pass, removed, {}, {});
    for (const DrawList::Batch& batch : own_.batches()) {
        edit(pass, std::exchange(removed, 0), quads.subspan(batch.firstQuad, batch.quadCount), batch.material, raised);
    }
    stencil.shapeQuads = static_cast<std::uint32_t>(quads.size());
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
    const DrawList::Mask lowering{inside.clip, DrawList::Stencil::Lower, inside.level, DrawList::kNoAlphaTest};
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
        if (inner->kind == Kind::Group || inner->kind == Kind::CullingGroup || inner->kind == Kind::Part) {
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
        case Kind::Turned: return std::exchange(entry.shown, 0) & kDrawn;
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
    if ((marks & Node::kRedrawnMark) != 0) return false;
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
    // The quads before it are written: those kept since the edit before are moved now, while they are at hand.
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

bool FrameRecord::redrawLabel(Pass& pass, Entry*& entry) {
    const Group& group = groups_[entry->group];
    const std::span boxes(static_cast<const DrawList::Edges*>(entry->owner), entry->boxes);
    // As `GlyphMesh::draw` places a label: snapped to whole pixels.
    Affine drawn = group.world;
    const Vec2 offset = GlyphMesh::offsetFor(group.world);
    drawn.tx = offset.x;
    drawn.ty = offset.y;
    // The label's first entry draws it whole, for all its entries, and those that follow are then passed over.
    const bool first = entry->kind == Kind::Label;
    if (first && (pass.adding || (group.marks & (Node::kRepaintedMark | Node::kResizedMark)) != 0)) {
        return drawLabelAnew(pass, entry, drawn);
    }
    if ((group.marks & Node::kMovedMark) == 0) {
        pass.next += quadsOf(entry->shown);
        return true;
    }
    const std::size_t start = pass.next;
    const bool placed = drawn.onlyMoves()   ? pass.list.redrawMovedBoxes(pass.next, offset, boxes, entry->shown)
                        : drawn.isUpright() ? pass.list.redrawUprightBoxes(pass.next, drawn, boxes, entry->shown)
                                            : pass.list.redrawTurnedBoxes(pass.next, drawn, boxes, entry->shown);
    if (placed) {
        written_ += pass.next - start;
        return true;
    }
    // A glyph came into view or left it: the label is drawn anew and put in place of its old glyphs, which leaves the
    // quads after it as they stand. Back to where it begins, before the glyphs of its entries that were just placed.
    pass.next = start;
    while (entry->kind == Kind::MoreGlyphs) {
        --entry;
        pass.next -= quadsOf(entry->shown);
    }
    Entry& label = *entry;
    const std::span<Entry> parts = findShownGlyphs(pass, entry, drawn);
    // Mostly glyphs only leave, at the edge of a list that scrolls: those still in view stay as they are, placed
    // upright. A turned label is drawn anew.
    if (!drawn.isUpright() || !leaveOnly(parts, shownParts_)) return drawOwnAnew(pass, label, shownParts_, nullptr);
    std::size_t leaving = 0;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const std::span boxes(static_cast<const DrawList::Edges*>(parts[part].owner), parts[part].boxes);
        const std::uint64_t now = shownParts_[part];
        keepShownBoxes(pass, boxes, std::exchange(parts[part].shown, now), now, drawn, leaving);
    }
    if (leaving != 0) edit(pass, leaving, {}, {});
    return true;
}

std::span<FrameRecord::Entry> FrameRecord::findShownGlyphs(Pass& pass, Entry*& entry, const Affine& drawn) {
    const Group& group = groups_[entry->group];
    Entry* last = entry;
    shownParts_.clear();
    for (Entry* const end = entries_.data() + entries_.size(); last != end; ++last) {
        if (last != entry && last->kind != Kind::MoreGlyphs) break;
        const std::span boxes(static_cast<const DrawList::Edges*>(last->owner), last->boxes);
        shownParts_.push_back(shownOf(group, pass.list, drawn, boxes));
    }
    const std::span<Entry> parts(entry, last);
    entry = last - 1;
    return parts;
}

bool FrameRecord::drawLabelAnew(Pass& pass, Entry*& entry, const Affine& drawn) {
    Entry& first = *entry;
    findShownGlyphs(pass, entry, drawn);
    return drawOwnAnew(pass, first, shownParts_, nullptr);
}

bool FrameRecord::leaveOnly(std::span<const Entry> parts, std::span<const std::uint64_t> shown) {
    for (std::size_t part = 0; part < parts.size(); ++part) {
        if ((shown[part] & ~parts[part].shown) != 0) return false;
    }
    return true;
}

void FrameRecord::keepShownBoxes(Pass& pass, std::span<const DrawList::Edges> boxes, std::uint64_t was,
                                 std::uint64_t now, const Affine& upright, std::size_t& leaving) {
    for (std::size_t index = 0; index < boxes.size(); ++index, was >>= 1, now >>= 1) {
        if ((was & 1) == 0) continue;
        if ((now & 1) == 0) {
            ++leaving;
            continue;
        }
        // The quads that left before it go in one edit.
        if (leaving != 0) edit(pass, std::exchange(leaving, 0), {}, {});
        pass.list.placeUprightBox(pass.next++, upright, boxes[index]);
        ++written_;
    }
}

bool FrameRecord::redrawBoxes(Pass& pass, Entry& entry) {
    const Group& group = groups_[entry.group];
    const std::span boxes(edges_.data() + pass.edge, entry.boxes);
    pass.edge += entry.boxes;
    if (pass.adding || (group.marks & (Node::kRepaintedMark | Node::kResizedMark)) != 0) {
        return drawOwnAnew(pass, entry, {}, boxes.data());
    }
    if ((group.marks & Node::kMovedMark) == 0) {
        pass.next += quadsOf(entry.shown);
        return true;
    }
    // A turned node's boxes are drawn anew, and patched in where they are as many, of the same materials.
    if (!group.world.isUpright()) return drawOwnAnew(pass, entry, {}, boxes.data());
    const std::size_t start = pass.next;
    if (pass.list.redrawUprightBoxes(pass.next, group.world, boxes, entry.shown)) {
        written_ += pass.next - start;
        return true;
    }
    // A box came into view or left it: as a label's glyphs, drawn anew in place of the old, unless boxes only left.
    pass.next = start;
    const std::uint64_t shown = pass.list.shownUpright(group.world, boxes);
    if (!leaveOnly({&entry, 1}, {&shown, 1})) return drawOwnAnew(pass, entry, {}, boxes.data());
    std::size_t leaving = 0;
    keepShownBoxes(pass, boxes, std::exchange(entry.shown, shown), shown, group.world, leaving);
    if (leaving != 0) edit(pass, leaving, {}, {});
    return true;
}

bool FrameRecord::redrawShapes(Pass& pass, Entry& entry) {
    // Where its quads stand is not kept, so a move draws it anew as a new look does.
    constexpr unsigned kChanged = Node::kMovedMark | Node::kResizedMark | Node::kRepaintedMark;
    if (!pass.adding && (groups_[entry.group].marks & kChanged) == 0) {
        pass.next += quadsOf(entry.shown);
        return true;
    }
    return drawOwnAnew(pass, entry, {}, nullptr);
}

bool FrameRecord::redrawTurned(Pass& pass, Entry*& entry) {
    const std::uint32_t groupIndex = entry->group;
    const Group& group = groups_[groupIndex];
    // A node's pictures follow one another, and are placed again together, as drawing adds them together: its node
    // is made ready once, its state found once.
    Entry* const end = entries_.data() + entries_.size();
    Entry* last = entry + 1;
    while (last != end && last->kind == Kind::Turned && last->group == groupIndex) ++last;
    const std::span<Entry> parts(entry, last);
    entry = last - 1;
    // Its node marks a change of what it keeps, such as a new pose, as a repaint.
    if ((group.marks & ~(kTurnedMark | kCullsMark)) == 0 && !pass.adding) {
        for (const Entry& part : parts) pass.next += part.shown & kDrawn;
        return true;
    }
    const bool shows = const_cast<Node&>(*group.node).prepareTurned(pass.list.clip(), group.world);
    const DrawState state = stateOf(group);
    if (pass.adding) {
        for (Entry& part : parts) {
            const auto& picture = *static_cast<const DrawList::TurnedPicture*>(part.owner);
            const std::size_t added = shows ? pass.list.addTurnedPictures(state, {&picture, 1}) : 0;
            part.shown = added;
            pass.next += added;
            written_ += added;
        }
        return true;
    }
    std::size_t written = 0;
    Quad quad;
    for (Entry& part : parts) {
        const auto& picture = *static_cast<const DrawList::TurnedPicture*>(part.owner);
        const bool wasDrawn = (part.shown & kDrawn) != 0;
        // Mostly it shows where it showed, and is written there at once.
        if (wasDrawn && shows && pass.list.rewriteTurnedPicture(pass.next, pass.batch, state, picture)) {
            ++pass.next;
            ++written;
            continue;
        }
        // A slot that shows no part, as many do, a figure out of sight, or a part that stays out of view: nothing to
        // take away, and nothing to add.
        const bool drawn = shows && pass.list.turnedPictureQuad(quad, state, picture);
        if (!wasDrawn && !drawn) continue;
        const DrawList::Material material = DrawList::turnedMaterial(state, picture);
        const bool sameMaterial = wasDrawn && pass.list.materialAt(pass.next, pass.batch) == material;
        part.shown = drawn ? kDrawn : 0;
        replaceOne(pass, wasDrawn, sameMaterial, drawn ? &quad : nullptr, material);
    }
    written_ += written;
    return true;
}

bool FrameRecord::drawOwnAnew(Pass& pass, Entry& entry, std::span<const std::uint64_t> shown, DrawList::Edges* kept) {
    const Group& group = groups_[entry.group];
    Node& node = const_cast<Node&>(*group.node);
    const DrawState state = stateOf(group);
    // The boxes that a node of its own draws must be the same boxes, in number, for the record to follow them; the
    // quads of shapes need only be drawn as the record notes them.
    const bool shapes = entry.kind == Kind::Shapes;
    const bool noted = kept || shapes;
    const auto follows = [&] { return !noted || (notes_.followed && (shapes || notes_.boxes.size() == entry.boxes)); };
    const auto keep = [&] {
        if (kept) std::copy(notes_.boxes.begin(), notes_.boxes.end(), kept);
    };
    DrawList& target = pass.adding ? pass.list : own_;
    if (!pass.adding) own_.resetWithin(pass.list);
    const std::size_t before = target.quads().size();
    notes_.start(group.world);
    if (noted) target.noteBoxes(&notes_);
    node.draw(target, state);
    target.noteBoxes(nullptr);
    if (noted) shown = {&notes_.shown, 1};
    // Entries of a label follow one another.
    Entry* const parts = &entry;
    std::size_t count = 0;
    bool same = true;
    for (std::size_t part = 0; part < shown.size(); ++part) {
        count += quadsOf(shown[part]);
        same = same && shown[part] == parts[part].shown;
    }
    if (!pass.adding) {
        if (follows() && same && pass.list.patch(pass.next, own_, count)) {
            keep();
            written_ += count;
            return true;
        }
        // Boxes that come or go, as a label that shows again brings its glyphs back, are edits: one that drops the
        // old quads and adds the first batch of the new, and one more for each batch after it.
        const auto unmasked = [&](const DrawList::Batch& batch) { return batch.mask == own_.mask(); };
        if (follows() && own_.quads().size() == count && std::ranges::all_of(own_.batches(), unmasked)) {
            keep();
            std::size_t removed = 0;
            for (std::size_t part = 0; part < shown.size(); ++part) {
                removed += quadsOf(std::exchange(parts[part].shown, shown[part]));
            }
            const std::span<const Quad> quads = own_.quads();
            if (own_.batches().empty()) edit(pass, removed, {}, {});
            for (const DrawList::Batch& batch : own_.batches()) {
                edit(pass, std::exchange(removed, 0), quads.subspan(batch.firstQuad, batch.quadCount), batch.material);
            }
            return true;
        }
        startAdding(pass);
        return drawOwnAnew(pass, entry, shown, kept);
    }
    if (!follows() || target.quads().size() - before != count) return false;
    keep();
    for (std::size_t part = 0; part < shown.size(); ++part) parts[part].shown = shown[part];
    pass.next += count;
    written_ += count;
    return true;
}

std::uint64_t FrameRecord::shownOf(const Group& label, const DrawList& list, const Affine& drawn,
                                   std::span<const DrawList::Edges> boxes) {
    // A label with no opacity at all draws none of its glyphs.
    if (label.color.a == 0) return 0;
    return drawn.isUpright() ? list.shownUpright(drawn, boxes) : list.shownTurned(drawn, boxes);
}

void FrameRecord::startAdding(Pass& pass) {
    if (pass.adding) return;
    // What follows is added under the clips as they now stand.
    for (const std::uint32_t remask : clipsOpen_) {
        if (remask != kNoRemask) remasks_[remask].to = pass.next;
    }
    remasksOpen_ = 0;
    applyEdits(pass);
    pass.list.truncate(pass.next);
    pass.adding = true;
}

DrawState FrameRecord::stateOf(const Group& group) const {
    const Node& node = *group.node;
    return {group.world, group.color, node.blend_, node.shader_.get(), node.gray_};
}

}  // namespace kingdom
