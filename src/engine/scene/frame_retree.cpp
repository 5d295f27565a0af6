#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/render/draw_list_rewrite.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"

// Recording a group again while a frame is written again in place, where its children, their order or its own drawing
// changed: its subtree drawn anew where the pass stands, its quads put in place by edits, and once the pass is over its
// entries, groups and boxes put in place of the old ones. The pass itself is in frame_replay.cpp.

namespace kingdom {

bool FrameRecord::recordAgain(Pass& pass, Entry*& entry) {
    // The scene is drawn from the top, and a part by its node: neither in a parent's loop.
    if (entry->kind == Kind::Root || entry->kind == Kind::Part) return false;
    const Node& node = nodeOf(*entry);
    const auto groupIndex = static_cast<std::uint32_t>(pass.group - 1);
    const Group parent = groups_[entry->group];
    const Group& group = groups_[groupIndex];
    const bool culled = node.visible_ && isCulled(pass, *entry);
    Retree retree{entry->group,
                  kNoGroup,
                  static_cast<std::uint32_t>(entry - entries_.data()),
                  static_cast<std::uint32_t>(entry->shown),
                  groupIndex,
                  group.groupsAfter,
                  static_cast<std::uint32_t>(pass.edge),
                  group.edgesAfter};
    // The old subtree's quads are dropped, and the pass steps past its groups and boxes: nothing of it is read again.
    Entry* const last = entries_.data() + entry->shown - 1;
    const std::size_t blanks = std::exchange(groups_[groupIndex].blanks, 0);
    dropBlanks(blanks);
    const std::size_t removed = hideEntries(pass, entry, last) + blanks;
    entry = last;
    // As its parent's loop draws it: hidden or culled, or placed and tinted by the parent.
    return recordInPlace(pass, retree, parent, removed, 1, [&](DrawList& target) {
        if (!node.visible_ || culled) return noteHidden(node, target, parent.world);
        const_cast<Node&>(node).visitIn(target, parent.world, parent.node->passedOn(parent.color));
    });
}

namespace {

bool isChild(const void* owner, const std::unique_ptr<Node>& child) {
    return owner == &child->spot();
}

/// Where a subtree put in place lies in one of the record's vectors: the old one from `from` up to `to`, the new one
/// `added` long, by how much that moves what follows it, and by how much what follows it moves with the subtrees
/// before it.
struct Cut {
    std::size_t from, to, added;
    std::int64_t by, shift;
};

/// Moves what lies between the old subtrees of `cuts` and after the last of them, each run once and by the shift of
/// the cut before it: one pass over what follows the first subtree, where moving it for each subtree went over it once
/// a subtree. The room made for each new subtree holds copies, to be written over. Gives the old size.
template <class T>
std::size_t moveAround(std::vector<T>& kept, std::span<const Cut> cuts) {
    static_assert(std::is_trivially_copyable_v<T>, "moved as bytes");
    const std::size_t size = kept.size();
    const std::int64_t by = cuts.back().shift;
    if (by > 0) kept.resize(size + static_cast<std::size_t>(by));
    T* const data = kept.data();
    const auto endOf = [&](std::size_t cut) { return data + (cut + 1 < cuts.size() ? cuts[cut + 1].from : size); };
    // First the runs that move towards the start, from the start, and then those that move towards the end, from the
    // end, so that no element is written over before it is read.
    for (std::size_t cut = 0; cut < cuts.size(); ++cut) {
        if (cuts[cut].shift < 0) std::copy(data + cuts[cut].to, endOf(cut), data + cuts[cut].to + cuts[cut].shift);
    }
    for (std::size_t cut = cuts.size(); cut-- > 0;) {
        if (cuts[cut].shift > 0) std::copy_backward(data + cuts[cut].to, endOf(cut), endOf(cut) + cuts[cut].shift);
    }
    if (by < 0) kept.resize(static_cast<std::size_t>(static_cast<std::int64_t>(size) + by));
    return size;
}

/// The run of `kept` that `moveAround` moved after the cut `at`, where it now lies, of a vector `size` long before.
template <class T>
std::span<T> movedAfter(std::vector<T>& kept, std::span<const Cut> cuts, std::size_t at, std::size_t size) {
    const std::size_t end = at + 1 < cuts.size() ? cuts[at + 1].from : size;
    return std::span(kept).subspan(static_cast<std::size_t>(static_cast<std::int64_t>(cuts[at].to) + cuts[at].shift),
                                   end - cuts[at].to);
}

}  // namespace

bool FrameRecord::childrenStayInOrder(const Entry& entry, const Group& group) const {
    if (group.drawsParts) return false;
    const Node& node = *group.node;
    const Entry* at = &entry + 1;
    const Entry* end = entries_.data() + entry.shown;
    if (at != end && (at->kind == Kind::Clip || at->kind == Kind::Layer)) {
        ++at;
        --end;
    }
    // Only the addresses are compared: a child that was removed may be gone, and one added at its address is marked.
    auto child = node.children_.begin();
    const auto stays = [&] {
        while (child != node.children_.end() && ((*child)->spot_->marks & Node::kAddedMark) != 0) ++child;
        return child != node.children_.end();
    };
    for (; at != end; at = entries_.data() + afterSubtree(*at)) {
        const bool ofChild = isChildGroup(at->kind) || at->kind == Kind::Picture || at->kind == Kind::Hidden;
        if (!ofChild) return false;
        if (stays() && isChild(at->owner, *child)) ++child;
    }
    return !stays();
}

bool FrameRecord::recordChildren(Pass& pass, Entry*& entry) {
    const Node& node = nodeOf(*entry);
    const auto holderGroup = static_cast<std::uint32_t>(pass.group - 1);
    Entry* at = entry + 1;
    Entry* const end = entries_.data() + entry->shown;
    // A clip's or a layer's entries open and close the children's.
    const bool clips = at != end && (at->kind == Kind::Clip || at->kind == Kind::Layer);
    if (clips && !passOver(pass, at, at + 1)) return false;
    // Under an empty clip nothing of the subtree is drawn, nor recorded, and its children are drawn once it comes into
    // view, as a rebuild then draws them: those added or removed meanwhile change nothing.
    if (clips && at->kind == Kind::Clip && pass.list.mask().clip.isEmpty()) {
        if (!passOver(pass, end - 1, end)) return false;
        entry = end - 1;
        return true;
    }
    if (clips) ++at;
    Entry* const childrenEnd = clips ? end - 1 : end;
    const std::span<const std::unique_ptr<Node>> children = node.children_;
    auto run = children.begin();
    while (true) {
        // The next child that stayed, and the run of those added before it; the entries up to its own are of those
        // removed.
        auto stayed = run;
        while (stayed != children.end() && ((*stayed)->spot_->marks & Node::kAddedMark) != 0) ++stayed;
        Entry* kept = at;
        while (kept != childrenEnd && (stayed == children.end() || !isChild(kept->owner, *stayed))) {
            kept = entries_.data() + afterSubtree(*kept);
        }
        const auto added = std::span(run, stayed);
        if ((kept != at || !added.empty()) && !recordChildrenRun(pass, *entry, holderGroup, at, kept, added))
            return false;
        if (stayed == children.end()) break;
        at = entries_.data() + afterSubtree(*kept);
        if (!passOver(pass, kept, at)) return false;
        run = stayed + 1;
    }
    if (clips && !passOver(pass, childrenEnd, end)) return false;
    entry = end - 1;
    return true;
}

bool FrameRecord::recordChildrenRun(Pass& pass, const Entry& holder, std::uint32_t holderGroup, Entry* from, Entry* end,
                                    std::span<const std::unique_ptr<Node>> added) {
    const Node& node = nodeOf(holder);
    const Group group = groups_[holderGroup];
    Retree retree{holderGroup,
                  static_cast<std::uint32_t>(&holder - entries_.data()),
                  static_cast<std::uint32_t>(from - entries_.data()),
                  static_cast<std::uint32_t>(end - entries_.data()),
                  pass.group,
                  0,
                  static_cast<std::uint32_t>(pass.edge),
                  0};
    const std::size_t removed = hideEntries(pass, from - 1, end - 1);
    retree.groupEnd = pass.group;
    retree.edgeEnd = static_cast<std::uint32_t>(pass.edge);
    // As the group's loop draws them, culled by the clip that they are drawn in.
    const std::optional<Rect> inView =
        node.cullsChildren_ ? node.childrenInView(group.world, pass.list.cullingClip()) : std::optional<Rect>{};
    return recordInPlace(pass, retree, group, removed, added.size(), [&](DrawList& target) {
        for (const std::unique_ptr<Node>& child : added) {
            // Hidden itself, it is recorded when it shows rather than drawn apart now: a list adds the rows that it
            // builds ahead so, and a row that shows is drawn then all the same.
            if (!child->visible_ && !child->isDrawnInLoop(group.world)) {
                noteLeftOut(*child);
                continue;
            }
            if (!child->visible_ || (inView && child->isCulledIn(*inView))) {
                noteHidden(*child, target, group.world);
                continue;
            }
            child->visitIn(target, group.world, node.passedOn(group.color));
        }
    });
}

bool FrameRecord::recordShown(Pass& pass, Entry& entry) {
    const Node& node = nodeOf(entry);
    const Group parent = groups_[entry.group];
    // A part is drawn by its node's drawing, which the record does not draw alone.
    if (node.parent() != parent.node) return false;
    const auto at = static_cast<std::uint32_t>(&entry - entries_.data());
    Retree retree{entry.group,
                  kNoGroup,
                  at,
                  at + 1,
                  pass.group,
                  pass.group,
                  static_cast<std::uint32_t>(pass.edge),
                  static_cast<std::uint32_t>(pass.edge)};
    return recordInPlace(pass, retree, parent, 0, 1, [&](DrawList& target) {
        const_cast<Node&>(node).visitIn(target, parent.world, parent.node->passedOn(parent.color));
    });
}

bool FrameRecord::recordInPlace(Pass& pass, Retree& retree, const Group& holder, std::size_t removed, std::size_t nodes,
                                BorrowedCall<DrawList&> draw) {
    if (retrees_.size() == kMostRetrees) return false;
    if (retrees_.empty()) {
        retreeEntries_.clear();
        retreeGroups_.clear();
        retreeEdges_.clear();
        retreeClips_.clear();
        retreeStencils_.clear();
    }
    // Recorded after what this pass recorded so far, under the copy of the holder as the open group.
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
    groups_.push_back(holder);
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
    recordingInPlace_ = true;
    draw(target);
    recordingInPlace_ = false;
    recording_ = nullptr;
    // As `end` checks a record: every quad noted, and no change while drawing.
    const bool followed = !spoiled_ && open_.size() == 1 && entries_.size() - retree.entriesFrom >= nodes &&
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
    if (retreeList_.batches().empty() && dropped != 0) edit(pass, dropped, {}, {});
    for (std::size_t batch = 0; batch < retreeList_.batches().size(); ++batch) {
        const DrawList::Batch& looks = retreeList_.batches()[batch];
        edit(pass, std::exchange(dropped, 0), retreeList_.quadsOf(batch), looks.material, looks.mask);
    }
    return true;
}

void FrameRecord::putRetrees() {
    if (retrees_.empty()) return;
    stillsStale_ = true;
    // Where each subtree lies in the three vectors, old and new, and by how much what follows it moves.
    std::array<Cut, kMostRetrees> entryCuts;
    std::array<Cut, kMostRetrees> groupCuts;
    std::array<Cut, kMostRetrees> edgeCuts;
    const std::size_t count = retrees_.size();
    const auto shiftBefore = [](const std::array<Cut, kMostRetrees>& all, std::size_t at) {
        return at == 0 ? 0 : all[at - 1].shift;
    };
    for (std::size_t at = 0; at < count; ++at) {
        const Retree& retree = retrees_[at];
        const auto cut = [&](std::array<Cut, kMostRetrees>& all, std::uint32_t from, std::uint32_t to,
                             std::uint32_t added) {
            const std::int64_t by = static_cast<std::int64_t>(added) - static_cast<std::int64_t>(to - from);
            all[at] = {from, to, added, by, shiftBefore(all, at) + by};
        };
        cut(entryCuts, retree.entry, retree.entryEnd, retree.entriesTo - retree.entriesFrom);
        // The copy of the parent is no group of the subtree.
        cut(groupCuts, retree.group, retree.groupEnd, retree.groupsTo - retree.groupsFrom - 1);
        cut(edgeCuts, retree.edge, retree.edgeEnd, retree.edgesTo - retree.edgesFrom);
    }
    const auto cuts = [count](const std::array<Cut, kMostRetrees>& all) { return std::span(all.data(), count); };
    // A group's index moves by the shifts of the subtrees that come before it: up to `last`, as the group stands
    // before the one after it. Added as nought where it stands before one rather than tested, in no order that a
    // branch could learn.
    const auto groupShift = [&groupCuts](std::uint32_t group, std::size_t last) {
        std::int64_t shift = 0;
        for (std::size_t at = 0; at <= last; ++at) shift += group >= groupCuts[at].to ? groupCuts[at].by : 0;
        return shift;
    };

    // What points past each old subtree from before it, and what it held, read before anything moves, from the last,
    // so that each finds the record before it as the pass left it. Before a subtree, only the groups that hold it point
    // past it: children put in where none were removed end where a child before them ends, which holds them only when
    // it is their parent or holds it, and the edges of one that ends where the subtree begins stay. After it, every
    // entry and group does, but the entries of the groups that hold it.
    for (std::size_t at = count; at-- > 0;) {
        const Retree& retree = retrees_[at];
        shiftHolders(retree, entryCuts[at].by, groupCuts[at].by, edgeCuts[at].by);
        for (std::size_t index = retree.entry; index < retree.entryEnd; ++index) {
            const Entry& entry = entries_[index];
            droppedGlyphs_ += isLabel(entry.kind) ? entry.boxes : 0;
            droppedLooks_ += entry.kind == Kind::Boxes ? entry.boxes : 0;
            droppedClips_ += entry.kind == Kind::Clip || entry.kind == Kind::Stencil ? 1 : 0;
        }
    }
    // The new subtrees' own numbers, for where each goes once those before it are in place; their clips, stencils
    // and glyph edges taken after the others from the last, as they always were.
    for (std::size_t at = count; at-- > 0;) {
        const Retree& retree = retrees_[at];
        numberRetree(retree, shiftBefore(entryCuts, at), shiftBefore(groupCuts, at), shiftBefore(edgeCuts, at),
                     retree.parent + groupShift(retree.parent, at));
    }

    // What lies between and after the old subtrees is moved once, by the sum of the shifts before it, as bytes, and
    // then numbered again where it now lies, while it is at hand; the new subtrees are written into the room left.
    // Copied element by element with its numbers, a group of 96 bytes took several times as long as moved whole.
    const std::size_t entryCount = moveAround(entries_, cuts(entryCuts));
    const std::size_t groupCount = moveAround(groups_, cuts(groupCuts));
    moveAround(edges_, cuts(edgeCuts));
    for (std::size_t at = 0; at < count; ++at) {
        // An entry's group is mostly one after the cut, and otherwise one that holds it, before it, which the
        // subtrees before this one may have moved too. Shifted by nought where a shift does not apply, rather than
        // tested: the kinds of the entries follow one another in no order that a branch could learn.
        const std::int64_t entriesBy = entryCuts[at].shift;
        const std::int64_t groupsBy = groupCuts[at].shift;
        const std::size_t groupEnd = groupCuts[at].to;
        for (Entry& entry : movedAfter(entries_, cuts(entryCuts), at, entryCount)) {
            const bool ofHolder = entry.group < groupEnd;
            std::int64_t groupBy = ofHolder ? 0 : groupsBy;
            if (ofHolder && at != 0) groupBy = groupShift(entry.group, at - 1);
            entry.group = static_cast<std::uint32_t>(entry.group + groupBy);
            entry.shown = static_cast<std::uint64_t>(static_cast<std::int64_t>(entry.shown) +
                                                     (isGroup(entry.kind) ? entriesBy : 0));
        }
        const std::int64_t edgesBy = edgeCuts[at].shift;
        for (Group& group : movedAfter(groups_, cuts(groupCuts), at, groupCount)) {
            group.groupsAfter = static_cast<std::uint32_t>(group.groupsAfter + groupsBy);
            group.edgesAfter = static_cast<std::uint32_t>(group.edgesAfter + edgesBy);
        }
    }
    for (std::size_t at = 0; at < count; ++at) {
        const Retree& retree = retrees_[at];
        const auto placed = [&](const std::array<Cut, kMostRetrees>& all) {
            return static_cast<std::ptrdiff_t>(all[at].from + shiftBefore(all, at));
        };
        std::copy(retreeEntries_.begin() + retree.entriesFrom, retreeEntries_.begin() + retree.entriesTo,
                  entries_.begin() + placed(entryCuts));
        std::copy(retreeGroups_.begin() + retree.groupsFrom + 1, retreeGroups_.begin() + retree.groupsTo,
                  groups_.begin() + placed(groupCuts));
        std::copy(retreeEdges_.begin() + retree.edgesFrom, retreeEdges_.begin() + retree.edgesTo,
                  edges_.begin() + placed(edgeCuts));
    }
    retrees_.clear();
    // What the old subtrees held of clips, stencils and glyph edges is left unread where it lies until it is as much
    // as what is read: a list that adds and drops rows as it scrolls would otherwise number and copy all of them in
    // every frame that it does.
    if (droppedClips_ * 2 > clips_.size() + stencils_.size()) numberClipsInOrder();
    if (glyphsElsewhere_ || droppedGlyphs_ * 2 > glyphEdges_.size()) keepGlyphEdges();
    if (droppedLooks_ > kMostLooksLeft && droppedLooks_ * 2 > looks_.kept()) keepBoxLooks();
}

void FrameRecord::numberRetree(const Retree& retree, std::int64_t entriesBefore, std::int64_t groupsBefore,
                               std::int64_t edgesBefore, std::int64_t parent) {
    // From where it was recorded to where it now goes; its clips and stencils are numbered after all the others, and
    // its glyph edges copied after the others while there is room for them where they lie, so that no copy that an
    // entry points at moves.
    const auto entryAt = static_cast<std::uint32_t>(retree.entry + entriesBefore);
    const auto groupAt = static_cast<std::uint32_t>(retree.group + groupsBefore);
    const auto edgeAt = static_cast<std::uint32_t>(retree.edge + edgesBefore);
    const auto entries = std::span(retreeEntries_).subspan(retree.entriesFrom, retree.entriesTo - retree.entriesFrom);
    const auto groupOf = [&](std::uint32_t index) {
        return index == retree.groupsFrom ? static_cast<std::uint32_t>(parent)
                                          : groupAt + (index - retree.groupsFrom - 1);
    };
    for (Entry& entry : entries) {
        // A label's colours are those of its node's mesh, whose group is still the one that it was recorded under.
        const Color* const colors =
            isLabel(entry.kind) ? meshColorsOf(entry, *retreeGroups_[entry.group].node) : nullptr;
        entry.group = groupOf(entry.group);
        if (isGroup(entry.kind)) entry.shown = entryAt + (entry.shown - retree.entriesFrom);
        if (entry.kind == Kind::Clip) entry.shown = entry.shown - retree.clipsFrom + clips_.size();
        if (entry.kind == Kind::Stencil || entry.kind == Kind::Unstencil) {
            entry.shown = entry.shown - retree.stencilsFrom + stencils_.size();
        }
        if (!isLabel(entry.kind)) continue;
        if (glyphEdges_.size() + 1 + entry.boxes > glyphEdges_.capacity()) {
            glyphsElsewhere_ = true;
            continue;
        }
        keepGlyphsOf(entry, glyphEdges_, glyphColors_, Bounds::Found, colors);
    }
    const auto groups =
        std::span(retreeGroups_).subspan(retree.groupsFrom + 1, retree.groupsTo - retree.groupsFrom - 1);
    for (Group& group : groups) {
        group.groupsAfter = groupOf(group.groupsAfter);
        group.edgesAfter = edgeAt + (group.edgesAfter - retree.edgesFrom);
    }
    clips_.insert(clips_.end(), retreeClips_.begin() + retree.clipsFrom, retreeClips_.end());
    stencils_.insert(stencils_.end(), retreeStencils_.begin() + retree.stencilsFrom, retreeStencils_.end());
}

void FrameRecord::shiftHolders(const Retree& retree, std::int64_t entriesBy, std::int64_t groupsBy,
                               std::int64_t edgesBy) {
    // A run of children is held by its parent, and ends where it begins when it was only put in; anything else is
    // held by the groups that hold all of it.
    const bool ofParent = retree.parentEntry != kNoGroup;
    const std::size_t limit = ofParent ? retree.parentEntry + 1 : retree.entry;
    const auto holds = [&](std::size_t at) {
        const Entry& entry = entries_[at];
        if (!isGroup(entry.kind)) return false;
        return ofParent ? entry.shown > retree.parentEntry : entry.shown >= retree.entryEnd;
    };
    const auto shift = [](auto& index, std::int64_t by) {
        index = static_cast<std::remove_reference_t<decltype(index)>>(static_cast<std::int64_t>(index) + by);
    };
    // From the scene down, passing over the subtrees of the children that do not hold it, as a hidden group's is.
    std::size_t at = 0;
    std::uint32_t group = 0;
    while (true) {
        std::size_t child = at + 1;
        std::uint32_t childGroup = group + 1;
        shift(entries_[at].shown, entriesBy);
        shift(groups_[group].groupsAfter, groupsBy);
        shift(groups_[group].edgesAfter, edgesBy);
        for (; child < limit && !holds(child); ++child) {
            if (!isGroup(entries_[child].kind)) continue;
            childGroup = groups_[childGroup].groupsAfter;
            child = entries_[child].shown - 1;
        }
        if (child >= limit) return;
        at = child;
        group = childGroup;
    }
}

void FrameRecord::numberClipsInOrder() {
    // Written into vectors kept for their room, which the old ones become: a list that scrolls numbers them again
    // every few frames.
    std::vector<Rect>& clips = clipsInOrder_;
    std::vector<StencilClip>& stencils = stencilsInOrder_;
    std::vector<std::uint32_t>& stencilNumbers = stencilNumbers_;
    clips.clear();
    stencils.clear();
    stencilNumbers.assign(stencils_.size(), 0);
    for (Entry& entry : entries_) {
        if (entry.kind == Kind::Clip) {
            clips.push_back(clips_[entry.shown]);
            entry.shown = clips.size() - 1;
        } else if (entry.kind == Kind::Stencil) {
            stencilNumbers[entry.shown] = static_cast<std::uint32_t>(stencils.size());
            stencils.push_back(stencils_[entry.shown]);
            entry.shown = stencils.size() - 1;
        } else if (entry.kind == Kind::Unstencil) {
            entry.shown = stencilNumbers[entry.shown];
        }
    }
    clips_.swap(clips);
    stencils_.swap(stencils);
    droppedClips_ = 0;
}

}  // namespace kingdom
