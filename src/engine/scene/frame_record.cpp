#include "engine/scene/frame_record.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include "base/prefetch.h"
#include "engine/scene/node.h"
#include "engine/scene/shapes.h"
#include "engine/text/glyph_mesh.h"

namespace kingdom {
namespace {

/// Room made at the start for the record's first entries and open groups, so that a scene which spoils its record
/// near the top, as most screens do, records without allocating.
constexpr std::size_t kFirstEntries = 64;
/// A label with more glyph boxes than `Entry::shown` has bits is recorded in entries of that many, one after another.
constexpr std::size_t kMostBoxes = 64;
/// Replaying asks for what an entry reads this many entries ahead, as drawing asks for a child.
constexpr std::ptrdiff_t kEntriesAhead = 16;

// A picture's bits in `Entry::shown`.
constexpr std::uint64_t kDrawn = 1;       ///< its quad is in the list
constexpr std::uint64_t kCannotShow = 2;  ///< its tint or size lets it show nowhere
constexpr std::uint64_t kWasHidden = 4;   ///< it was hidden, so where it stands and how it looks are not known

/// A group's own mark beside those of its node: its transform turns or shears, which a picture drawn in its loop
/// cannot follow. Kept with the marks, so that a picture tests it with them.
constexpr std::uint8_t kTurnedMark = 0x40;

std::uint8_t turnedMarkOf(const Affine& world) {
    return world.isUpright() ? 0 : kTurnedMark;
}

std::size_t quadsOf(std::uint64_t shown) {
    return static_cast<std::size_t>(std::popcount(shown));
}

std::string demangled(const char* name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                               &std::free);
    return status == 0 ? readable.get() : name;
}

}  // namespace

FrameRecord::FrameRecord() {
    entries_.reserve(kFirstEntries);
    open_.reserve(kFirstEntries);
    groups_.reserve(kFirstEntries);
}

bool FrameRecord::replay(DrawList& list, const Rect& view) {
    written_ = 0;
    edits_.clear();
    added_.clear();
    remasks_.clear();
    clipsOpen_.clear();
    remasksOpen_ = 0;
    const bool replayedBefore = std::exchange(replayed_, false);
    recordsAtOnce_ = false;
    if (!holds_ || resets_ != recordedResets_ || !(list.view() == view)) return false;
    holds_ = redraw(list);
    replayed_ = holds_;
    // A scene that replayed until it changed in a way that the record does not follow mostly goes on as it did
    // after the change, such as a line of text that is set anew: it is recorded in the rebuild, not a frame later.
    // Not in two frames running, so that a scene that changes so in every frame pays for recording only once.
    recordsAtOnce_ = replayedBefore && !holds_;
    return holds_;
}

void FrameRecord::rebuild(DrawList& list, Node& scene, const Rect& view) {
    holds_ = false;
    list.reset(view);
    const bool records = (changes_ == seenChanges_ || recordsAtOnce_) && touches_ != spoiledTouches_;
    if (records) begin();
    scene.visit(list, {});
    if (records) end(list);
    seenChanges_ = changes_;
}

void FrameRecord::begin() {
    entries_.clear();
    open_.clear();
    groups_.clear();
    edges_.clear();
    clips_.clear();
    stencils_.clear();
    notedQuads_ = 0;
    spoiled_ = false;
    drawingOwn_ = false;
    partNext_ = false;
    recordedResets_ = resets_;
    recordedChanges_ = changes_;
    recordedTouches_ = touches_;
    recording_ = this;
}

void FrameRecord::end(const DrawList& list) {
    recording_ = nullptr;
    // A quad that no entry accounts for was drawn some other way; a change while drawing leaves the scene unlike the
    // one recorded.
    holds_ = !spoiled_ && !entries_.empty() && open_.empty() && notedQuads_ == list.quads().size() &&
             changes_ == recordedChanges_ && resets_ == recordedResets_;
    if (holds_) return;
    spoiledTouches_ = recordedTouches_;
    if (spoiled_) return;
    if (changes_ != recordedChanges_ || resets_ != recordedResets_) {
        ++spoils_["a change while drawing"];
    } else if (notedQuads_ != list.quads().size()) {
        ++spoils_["quads drawn unnoted"];
    }
}

void FrameRecord::spoil(std::string_view why) {
    spoiled_ = true;
    recording_ = nullptr;
    // What a hidden node drew is left out of the record, which it does not spoil.
    if (drawingHidden_) return;
    const auto counted = spoils_.find(why);
    if (counted == spoils_.end()) {
        spoils_.emplace(why, 1);
    } else {
        ++counted->second;
    }
}

void FrameRecord::spoilBy(const Node& node) {
    spoil(demangled(typeid(node).name()));
}

void FrameRecord::openGroup(const Node& node, const DrawState& state) {
    const bool part = std::exchange(partNext_, false);
    // A node that a node's own drawing visits is placed by that drawing, which the record does not follow.
    if (drawingOwn_) return spoil("a node drawn by another's drawing");
    if (!node.drawsAsRecorded()) return spoilBy(node);
    // A turned clip is a stencil, which the replay does not draw.
    if (node.clipping_ && !state.transform.isUpright()) return spoil("a turned clip");
    node.marks_ = 0;
    if (open_.empty()) {
        // Only the scene itself is drawn from the top.
        if (!entries_.empty() || part) return spoil("a second scene");
        entries_.push_back({&node, 0, Kind::Root, 0, 0});
    } else {
        const bool culling = node.cullsChildren_ || groups_[open_.back().group].node->cullsChildren_;
        const Kind kind = part ? Kind::Part : culling ? Kind::CullingGroup : Kind::Group;
        entries_.push_back({&node, open_.back().group, kind, 0, 0});
    }
    open_.push_back(
        {static_cast<std::uint32_t>(groups_.size()), static_cast<std::uint32_t>(entries_.size() - 1), false});
    groups_.push_back({&node, state.transform, state.color, turnedMarkOf(state.transform), false});
}

void FrameRecord::noteClip(const DrawList& list) {
    OpenGroup& open = open_.back();
    entries_.push_back({groups_[open.group].node, open.group, Kind::Clip, 0, clips_.size()});
    clips_.push_back(list.clip());
    open.clips = true;
}

void FrameRecord::noteStencil(const ClippingNode& node, const DrawList& list) {
    recording_ = this;
    if (open_.empty() || groups_[open_.back().group].node != &node) return spoil("a stencil drawn alone");
    OpenGroup& open = open_.back();
    const std::size_t shape = list.quads().size() - notedQuads_;
    open.stencil = static_cast<std::uint32_t>(stencils_.size());
    entries_.push_back({&node, open.group, Kind::Stencil, 0, open.stencil});
    stencils_.push_back({list.clip(), static_cast<std::uint32_t>(shape), false});
    notedQuads_ += shape;
}

void FrameRecord::noteUnstencil(const DrawList& list) {
    OpenGroup& open = open_.back();
    if (open.stencil == kNoGroup) return spoil("a stencil drawn alone");
    const std::size_t lowered = list.quads().size() - notedQuads_;
    // Lowering the stencil covers the clip with one quad, when there is a clip.
    if (lowered != (stencils_[open.stencil].clip.isEmpty() ? 0 : 1)) return spoil("a stencil lowered otherwise");
    entries_.push_back({groups_[open.group].node, open.group, Kind::Unstencil, 0, open.stencil});
    open.stencil = kNoGroup;
    notedQuads_ += lowered;
}

void FrameRecord::closeGroup() {
    const OpenGroup& open = open_.back();
    if (open.clips) entries_.push_back({groups_[open.group].node, open.group, Kind::Unclip, 0, 0});
    entries_[open.entry].shown = entries_.size();
    Group& group = groups_[open.group];
    group.groupsAfter = static_cast<std::uint32_t>(groups_.size());
    group.edgesAfter = static_cast<std::uint32_t>(edges_.size());
    open_.pop_back();
}

void FrameRecord::notePicture(const Node& node, const DrawList& list, bool visible) {
    node.marks_ = 0;
    const std::size_t added = list.quads().size() - notedQuads_;
    if (added > 1 || (!visible && added != 0) || open_.empty()) return spoil("a picture of many boxes");
    entries_.push_back({&node, open_.back().group, Kind::Picture, 0, added | (visible ? 0 : kCannotShow)});
    notedQuads_ += added;
}

void FrameRecord::noteHidden(const Node& node, const DrawList& list, const Affine& parentToWorld) {
    if (open_.empty()) return spoil("a hidden scene");
    node.marks_ = 0;
    // A part is placed and tinted by its node's drawing, which drawing it apart does not follow: it is recorded when
    // it shows.
    if (std::exchange(partNext_, false)) {
        entries_.push_back({&node, open_.back().group, Kind::Hidden, 0, kWasHidden});
        return;
    }
    // A hidden picture that would be drawn in the loop is followed as one that draws nothing.
    if (node.isDrawnInLoop(parentToWorld)) {
        entries_.push_back({&node, open_.back().group, Kind::Picture, 0, kWasHidden});
        return;
    }
    // A child that its parent culls is left out so as not to be drawn at all, and a list may cull thousands: it is
    // recorded when it comes into view.
    if (node.visible_) {
        entries_.push_back({&node, open_.back().group, Kind::Hidden, 0, kWasHidden});
        return;
    }
    if (drawingHidden_) return drawHidden(node, parentToWorld);
    // So is a large hidden subtree, such as a page of a list that another covers: drawing it apart in every frame
    // that is recorded would cost more than building the frame anew once it shows.
    std::size_t nodesLeft = kMostNodesDrawnHidden;
    if (!fitsIn(node, nodesLeft)) {
        entries_.push_back({&node, open_.back().group, Kind::Hidden, 0, kWasHidden});
        return;
    }
    // Anything else is drawn apart, within the clip that it would be drawn in, and recorded as hidden, so that
    // showing it again is followed too. Drawing that the record cannot follow leaves it to be recorded when it
    // shows, as it spoils only then.
    const Marker marker = markerHere();
    hidden_.resetWithin(list);
    notedQuads_ = 0;
    drawingHidden_ = true;
    drawHidden(node, parentToWorld);
    drawingHidden_ = false;
    const bool followed = !spoiled_ && open_.size() == marker.open && notedQuads_ == hidden_.quads().size();
    notedQuads_ = marker.quads;
    if (!followed) {
        backTo(marker);
        entries_.push_back({&node, open_.back().group, Kind::Hidden, 0, kWasHidden});
        return;
    }
    for (auto group = groups_.begin() + marker.groups; group != groups_.end(); ++group) group->hidden = true;
    for (auto entry = entries_.begin() + marker.entries; entry != entries_.end(); ++entry) hide(*entry);
}

bool FrameRecord::fitsIn(const Node& node, std::size_t& nodesLeft) {
    if (nodesLeft == 0) return false;
    --nodesLeft;
    return std::all_of(node.children_.begin(), node.children_.end(),
                       [&](const std::unique_ptr<Node>& child) { return fitsIn(*child, nodesLeft); });
}

void FrameRecord::drawHidden(const Node& node, const Affine& parentToWorld) {
    const Group& parent = groups_[open_.back().group];
    const Color inherited = parent.node->passedOn(parent.color);
    const_cast<Node&>(node).visitPlaced(hidden_, node.placedUnder(parentToWorld), inherited);
}

FrameRecord::Marker FrameRecord::markerHere() const {
    return {entries_.size(), groups_.size(), edges_.size(), open_.size(), notedQuads_};
}

void FrameRecord::backTo(const Marker& marker) {
    entries_.resize(marker.entries);
    groups_.resize(marker.groups);
    edges_.resize(marker.edges);
    open_.resize(marker.open);
    spoiled_ = false;
    partNext_ = false;
    recording_ = this;
}

void FrameRecord::beginOwn(DrawList& list) {
    notes_.start(groups_[open_.back().group].world);
    list.noteBoxes(&notes_);
    labelNoted_ = false;
    turnedNoted_ = false;
    drawingOwn_ = true;
}

void FrameRecord::endOwn(DrawList& list) {
    list.noteBoxes(nullptr);
    drawingOwn_ = false;
    if (spoiled_ || labelNoted_ || turnedNoted_) return;
    const std::size_t added = list.quads().size() - notedQuads_;
    if (!notes_.followed || quadsOf(notes_.shown) != added) return spoilBy(*groups_[open_.back().group].node);
    if (notes_.boxes.empty()) return;
    const Node& node = *groups_[open_.back().group].node;
    const auto boxes = static_cast<std::uint8_t>(notes_.boxes.size());
    entries_.push_back({&node, open_.back().group, Kind::Boxes, boxes, notes_.shown});
    edges_.insert(edges_.end(), notes_.boxes.begin(), notes_.boxes.end());
    notedQuads_ += added;
}

void FrameRecord::noteLabel(const GlyphMesh& mesh, const DrawList& list, const Affine& drawn) {
    const std::span<const DrawList::Edges> boxes = mesh.boxEdges();
    if (open_.empty()) return spoil("a label drawn alone");
    const std::uint32_t group = open_.back().group;
    std::size_t count = 0;
    for (std::size_t from = 0; from == 0 || from < boxes.size(); from += kMostBoxes) {
        const auto part = boxes.subspan(from, std::min(kMostBoxes, boxes.size() - from));
        const std::uint64_t shown = shownOf(groups_[group], list, drawn, part);
        count += quadsOf(shown);
        const auto kept = static_cast<std::uint8_t>(part.size());
        entries_.push_back({part.data(), group, from == 0 ? Kind::Label : Kind::MoreGlyphs, kept, shown});
    }
    if (count != list.quads().size() - notedQuads_) return spoil("a label drawn otherwise");
    notedQuads_ += count;
    labelNoted_ = true;
}

void FrameRecord::noteTurned(std::span<const DrawList::TurnedPicture> pictures, const DrawList& list, bool inView) {
    if (open_.empty() || !drawingOwn_) return spoil("turned pictures of no node's own");
    const std::uint32_t group = open_.back().group;
    const DrawState state = stateOf(groups_[group]);
    std::size_t count = 0;
    Quad quad;
    for (const DrawList::TurnedPicture& picture : pictures) {
        const bool drawn = inView && list.turnedPictureQuad(quad, state, picture);
        entries_.push_back({&picture, group, Kind::Turned, 0, drawn ? kDrawn : 0});
        count += drawn ? 1 : 0;
    }
    if (count != list.quads().size() - notedQuads_) return spoil("turned pictures drawn otherwise");
    notedQuads_ += count;
    turnedNoted_ = true;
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
        if (end - entry > kEntriesAhead) {
            // What replaying reads lies in the two lines from where an entry points: a node's flags and placement,
            // or a short label's box edges. Asked for line by line, without a loop, as this runs for every entry.
            const auto* ahead = static_cast<const char*>(entry[kEntriesAhead].owner);
            prefetchLine(ahead);
            prefetchLine(ahead + kCacheLine);
        }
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
                }
            } else if (entry->kind == Kind::Group) {
                const Node& node = *static_cast<const Node*>(entry->owner);
                Group& group = groups_[groupIndex];
                const unsigned other = (node.marks_ & ~unsigned{Node::kMovedMark}) | unsigned{group.hidden};
                if (other == 0) [[likely]] {
                    const Group& parent = groups_[entry->group];
                    const bool moved = node.marks_ != 0 || (parent.marks & Node::kMovedMark) != 0;
                    if (moved) group.world = node.placedUnder(parent.world);
                    // Moved alone, it turns as it did.
                    group.marks =
                        static_cast<std::uint8_t>((moved ? Node::kMovedMark : 0) | (group.marks & kTurnedMark));
                    node.marks_ = 0;
                    ++groupIndex;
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
            case Kind::Turned: drawn = redrawTurned(pass, *entry); break;
            case Kind::Hidden:
                // Its subtree was never recorded.
                drawn = !static_cast<const Node*>(entry->owner)->visible_ || isCulled(pass, *entry);
                break;
            case Kind::Clip: drawn = redrawClip(pass, *entry); break;
            case Kind::Unclip: endClip(pass); break;
            case Kind::Stencil: drawn = redrawStencil(pass, *entry); break;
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
    if ((marks & Node::kRedrawnMark) != 0) return false;
    if (!node.visible_ || isCulled(pass, *entry)) {
        hideSubtree(pass, entry);
        return true;
    }
    const Group* parent = entry->kind == Kind::Root ? nullptr : &groups_[entry->group];
    const bool part = entry->kind == Kind::Part;
    // A part is drawn in its node's colour, and placed by its node's size, which a resize marks as a move.
    const std::uint8_t paintedBy = part ? Node::kRepaintedMark : 0;
    const bool wasHidden = std::exchange(group.hidden, false);
    const bool moved = wasHidden || (marks & (Node::kMovedMark | Node::kResizedMark)) != 0 ||
                       (parent && (parent->marks & Node::kMovedMark) != 0);
    if (moved) {
        // As `Node::visit` places the scene and a part, and `Node::visitIn` a child.
        if (!parent) {
            group.world = Affine{} * node.transform();
        } else if (part) {
            group.world = parent->world * parent->node->partsToNode() * node.transform();
        } else {
            group.world = node.placedUnder(parent->world);
        }
    }
    const bool repainted =
        wasHidden || (marks & Node::kRepaintedMark) != 0 || (parent && (parent->marks & paintedBy) != 0);
    if (repainted) {
        // What a group passes on to its subtree is followed only as it was recorded.
        if (!wasHidden && (node.cascadesColor_ || node.cascadesOpacity_)) return false;
        if (!parent) {
            group.color = node.drawnColor(kWhite);
        } else {
            group.color = node.drawnColor(part ? parent->color : parent->node->passedOn(parent->color));
        }
    }
    group.marks = static_cast<std::uint8_t>((marks & Node::kResizedMark) | (moved ? Node::kMovedMark : 0) |
                                            (repainted ? Node::kRepaintedMark : 0) |
                                            (node.cullsChildren_ ? kCullsMark : 0) | turnedMarkOf(group.world));
    return true;
}

bool FrameRecord::isCulled(Pass& pass, const Entry& entry) {
    // A part is drawn by its node, not among the children that it culls.
    if (entry.kind == Kind::Root || entry.kind == Kind::Part) return false;
    const Group& parent = groups_[entry.group];
    if ((parent.marks & kCullsMark) == 0) return false;
    // The clip stands as it did for the first child: a clip within a child ends before the next.
    if (pass.culling != entry.group) {
        pass.culling = entry.group;
        pass.inView = parent.node->childrenInView(parent.world, pass.list.clip());
    }
    return pass.inView && static_cast<const Node*>(entry.owner)->isCulledIn(*pass.inView);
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

bool FrameRecord::redrawStencil(Pass& pass, const Entry& entry) {
    StencilClip& stencil = stencils_[entry.shown];
    // Its quads left the list with its group, and are not followed back in.
    if (stencil.hidden) return false;
    const auto& node = *static_cast<const ClippingNode*>(entry.owner);
    const Affine& world = groups_[entry.group].world;
    if (pass.adding) {
        pass.list.beginStencil(node.stencilThreshold());
        node.stencil()->visit(pass.list, world);
        pass.list.endStencil();
        // Under an empty clip the content was not drawn, nor recorded.
        if (pass.list.clip().isEmpty() != stencil.clip.isEmpty()) return false;
        stencil.clip = pass.list.clip();
        clipsOpen_.push_back(kNoRemask);
        return true;
    }
    // The shape is drawn under the clip around it, which would have to be followed as it moved.
    if (remasksOpen_ != 0) return false;
    own_.resetWithin(pass.list);
    own_.beginStencil(node.stencilThreshold());
    node.stencil()->visit(own_, world);
    own_.endStencil();
    const Rect clip = own_.clip();
    if (clip.isEmpty() != stencil.clip.isEmpty() || own_.quads().size() != stencil.shapeQuads) return false;
    const auto shape = pass.list.quads().begin() + static_cast<std::ptrdiff_t>(pass.next);
    if (std::equal(own_.quads().begin(), own_.quads().end(), shape,
                   [](const Quad& drawn, const Quad& was) { return std::memcmp(&drawn, &was, sizeof(Quad)) == 0; })) {
        pass.next += stencil.shapeQuads;
    } else {
        if (!pass.list.patch(pass.next, own_, stencil.shapeQuads)) return false;
        written_ += stencil.shapeQuads;
    }
    pass.list.enterStencil(clip);
    if (clip == stencil.clip) {
        clipsOpen_.push_back(kNoRemask);
        return true;
    }
    DrawList::Mask old = pass.list.mask();
    old.clip = stencil.clip;
    clipsOpen_.push_back(static_cast<std::uint32_t>(remasks_.size()));
    remasks_.push_back({pass.next, pass.next, old, pass.list.mask()});
    ++remasksOpen_;
    stencil.clip = clip;
    return true;
}

void FrameRecord::endStencil(Pass& pass, const Entry& entry) {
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
    if (stencils_[entry.shown].clip.isEmpty()) return;
    if (remask != kNoRemask) {
        // The quad that lowers the stencil covers the clip, under a mask of its own.
        const DrawList::Mask lowered{inside.clip, DrawList::Stencil::Lower, inside.level, DrawList::kNoAlphaTest};
        DrawList::Mask old = lowered;
        old.clip = remasks_[remask].old.clip;
        remasks_.push_back({pass.next, pass.next + 1, old, lowered});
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
    std::size_t quads = 0;
    for (Entry* inner = entry + 1; inner <= last; ++inner) {
        if (inner->kind == Kind::Group || inner->kind == Kind::CullingGroup || inner->kind == Kind::Part) {
            groups_[pass.group++].hidden = true;
        }
        if (inner->kind == Kind::Boxes) pass.edge += inner->boxes;
        quads += hide(*inner);
    }
    entry = last;
    if (quads != 0 && !pass.adding) edit(pass, quads, {}, {});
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
        case Kind::Boxes: return quadsOf(std::exchange(entry.shown, 0));
        case Kind::Stencil: {
            StencilClip& stencil = stencils_[entry.shown];
            if (std::exchange(stencil.hidden, true)) return 0;
            return stencil.shapeQuads + (stencil.clip.isEmpty() ? 0 : 1);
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
    replaceOne(pass, wasDrawn, drawn ? &quad : nullptr, {picture.texture});
    return true;
}

void FrameRecord::replaceOne(Pass& pass, bool wasDrawn, const Quad* drawn, const DrawList::Material& material) {
    if (drawn && wasDrawn && pass.list.materialAt(pass.next) == material) {
        pass.list.replaceQuad(pass.next++, *drawn);
        ++written_;
        return;
    }
    // A quad that comes or goes, or one of another material, which begins or ends a batch.
    if (wasDrawn || drawn) edit(pass, wasDrawn ? 1 : 0, {drawn, drawn ? 1u : 0u}, material);
}

void FrameRecord::edit(Pass& pass, std::size_t removed, std::span<const Quad> added,
                       const DrawList::Material& material) {
    edits_.push_back({pass.next, removed, added.size(), material, pass.list.mask()});
    added_.insert(added_.end(), added.begin(), added.end());
    written_ += added.size();
    pass.next += removed;
}

void FrameRecord::applyEdits(Pass& pass) {
    std::ptrdiff_t shift = 0;
    for (const DrawList::Edit& edit : edits_) {
        shift += static_cast<std::ptrdiff_t>(edit.added) - static_cast<std::ptrdiff_t>(edit.removed);
    }
    pass.list.applyEdits(edits_, added_, remasks_);
    pass.next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pass.next) + shift);
    edits_.clear();
    added_.clear();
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
    if (!drawn.isUpright()) return false;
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
    const bool placed = drawn.onlyMoves() ? pass.list.redrawMovedBoxes(pass.next, offset, boxes, entry->shown)
                                          : pass.list.redrawUprightBoxes(pass.next, drawn, boxes, entry->shown);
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
    return drawLabelAnew(pass, entry, drawn);
}

bool FrameRecord::drawLabelAnew(Pass& pass, Entry*& entry, const Affine& drawn) {
    const Group& group = groups_[entry->group];
    Entry* last = entry;
    shownParts_.clear();
    for (Entry* const end = entries_.data() + entries_.size(); last != end; ++last) {
        if (last != entry && last->kind != Kind::MoreGlyphs) break;
        const std::span boxes(static_cast<const DrawList::Edges*>(last->owner), last->boxes);
        shownParts_.push_back(shownOf(group, pass.list, drawn, boxes));
    }
    Entry& first = *entry;
    entry = last - 1;
    return drawOwnAnew(pass, first, shownParts_, nullptr);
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
    // A box came into view or left it: as a label's glyphs, drawn anew in place of the old.
    pass.next = start;
    return drawOwnAnew(pass, entry, {}, boxes.data());
}

bool FrameRecord::redrawTurned(Pass& pass, Entry& entry) {
    const Group& group = groups_[entry.group];
    const bool wasDrawn = (entry.shown & kDrawn) != 0;
    // Its node marks a change of what it keeps, such as a new pose, as a repaint.
    if ((group.marks & ~(kTurnedMark | kCullsMark)) == 0 && !pass.adding) {
        pass.next += wasDrawn ? 1 : 0;
        return true;
    }
    if (pass.readied != entry.group) {
        // Once for all the node's pictures, as drawing does it once before adding them.
        pass.readied = entry.group;
        pass.readiedShows = const_cast<Node&>(*group.node).prepareTurned(pass.list.clip(), group.world);
        pass.readiedState = stateOf(group);
    }
    const auto& picture = *static_cast<const DrawList::TurnedPicture*>(entry.owner);
    const DrawState& state = pass.readiedState;
    if (pass.adding) {
        const std::size_t added = pass.readiedShows ? pass.list.addTurnedPictures(state, {&picture, 1}) : 0;
        entry.shown = added;
        pass.next += added;
        written_ += added;
        return true;
    }
    const DrawList::Material material = DrawList::turnedMaterial(state, picture);
    // Mostly it shows where it showed, and is written there at once.
    if (wasDrawn && pass.readiedShows && pass.list.materialAt(pass.next, pass.batch) == material &&
        pass.list.rewriteTurnedPicture(pass.next, state, picture)) {
        ++pass.next;
        ++written_;
        return true;
    }
    Quad quad;
    const bool drawn = pass.readiedShows && pass.list.turnedPictureQuad(quad, state, picture);
    entry.shown = drawn ? kDrawn : 0;
    replaceOne(pass, wasDrawn, drawn ? &quad : nullptr, material);
    return true;
}

bool FrameRecord::drawOwnAnew(Pass& pass, Entry& entry, std::span<const std::uint64_t> shown, DrawList::Edges* kept) {
    const Group& group = groups_[entry.group];
    Node& node = const_cast<Node&>(*group.node);
    const DrawState state = stateOf(group);
    // The boxes that a node of its own draws must be the same boxes, in number, for the record to follow them.
    const auto follows = [&] { return !kept || (notes_.followed && notes_.boxes.size() == entry.boxes); };
    const auto keep = [&] {
        if (kept) std::copy(notes_.boxes.begin(), notes_.boxes.end(), kept);
    };
    DrawList& target = pass.adding ? pass.list : own_;
    if (!pass.adding) own_.resetWithin(pass.list);
    const std::size_t before = target.quads().size();
    notes_.start(group.world);
    if (kept) target.noteBoxes(&notes_);
    node.draw(target, state);
    target.noteBoxes(nullptr);
    if (kept) shown = {&notes_.shown, 1};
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
    return label.color.a == 0 ? 0 : list.shownUpright(drawn, boxes);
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
