#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"

// Recording a group again while a frame is written again in place, where its children, their order or its own drawing
// changed: its subtree drawn anew where the pass stands, its quads put in place by edits, and once the pass is over its
// entries, groups and boxes put in place of the old ones. The pass itself is in frame_replay.cpp.

namespace kingdom {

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
    if (retreeList_.batches().empty() && dropped != 0) edit(pass, dropped, {}, {});
    for (std::size_t batch = 0; batch < retreeList_.batches().size(); ++batch) {
        const DrawList::Batch& looks = retreeList_.batches()[batch];
        edit(pass, std::exchange(dropped, 0), retreeList_.quadsOf(batch), looks.material, looks.mask);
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

void FrameRecord::putRetree(const Retree& retree) {
    const auto by = [](std::uint32_t to, std::uint32_t from, std::uint32_t oldEnd, std::uint32_t oldFrom) {
        return static_cast<std::int64_t>(to - from) - static_cast<std::int64_t>(oldEnd - oldFrom);
    };
    const std::int64_t entriesBy = by(retree.entriesTo, retree.entriesFrom, retree.entryEnd, retree.entry);
    // The copy of the parent is no group of the subtree.
    const std::int64_t groupsBy = by(retree.groupsTo, retree.groupsFrom + 1, retree.groupEnd, retree.group);
    const std::int64_t edgesBy = by(retree.edgesTo, retree.edgesFrom, retree.edgeEnd, retree.edge);
    const auto shifted = [](auto index, std::int64_t shift) {
        return static_cast<decltype(index)>(static_cast<std::int64_t>(index) + shift);
    };
    const auto isGroup = [](Kind kind) {
        return kind == Kind::Root || kind == Kind::Group || kind == Kind::CullingGroup || kind == Kind::Part;
    };

    // What the rest of the record points at past the old subtree moves with it. An entry or a group before the
    // subtree points past it only when it holds it; the edges of one that ends where the subtree begins stay.
    for (Entry& entry : entries_) {
        if (entry.group >= retree.groupEnd) entry.group = shifted(entry.group, groupsBy);
        if (isGroup(entry.kind) && entry.shown >= retree.entryEnd) entry.shown = shifted(entry.shown, entriesBy);
    }
    for (std::size_t index = 0; index < groups_.size(); ++index) {
        Group& group = groups_[index];
        const bool holdsOrFollows = index >= retree.groupEnd || group.groupsAfter >= retree.groupEnd;
        if (!holdsOrFollows) continue;
        group.groupsAfter = shifted(group.groupsAfter, groupsBy);
        group.edgesAfter = shifted(group.edgesAfter, edgesBy);
    }

    // The new subtree's own numbers, from where it was recorded to where it now goes; its clips and stencils are
    // numbered after all the others, and in order once all are in.
    const auto entries = std::span(retreeEntries_).subspan(retree.entriesFrom, retree.entriesTo - retree.entriesFrom);
    const auto groupOf = [&](std::uint32_t index) {
        return index == retree.groupsFrom ? retree.parent : retree.group + (index - retree.groupsFrom - 1);
    };
    for (Entry& entry : entries) {
        entry.group = groupOf(entry.group);
        if (isGroup(entry.kind)) entry.shown = retree.entry + (entry.shown - retree.entriesFrom);
        if (entry.kind == Kind::Clip) entry.shown = entry.shown - retree.clipsFrom + clips_.size();
        if (entry.kind == Kind::Stencil || entry.kind == Kind::Unstencil) {
            entry.shown = entry.shown - retree.stencilsFrom + stencils_.size();
        }
    }
    const auto groups =
        std::span(retreeGroups_).subspan(retree.groupsFrom + 1, retree.groupsTo - retree.groupsFrom - 1);
    for (Group& group : groups) {
        group.groupsAfter = groupOf(group.groupsAfter);
        group.edgesAfter = retree.edge + (group.edgesAfter - retree.edgesFrom);
    }
    clips_.insert(clips_.end(), retreeClips_.begin() + retree.clipsFrom, retreeClips_.end());
    stencils_.insert(stencils_.end(), retreeStencils_.begin() + retree.stencilsFrom, retreeStencils_.end());

    const auto replace = [](auto& kept, std::size_t from, std::size_t end, auto made) {
        const auto at = kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(from),
                                   kept.begin() + static_cast<std::ptrdiff_t>(end));
        kept.insert(at, made.begin(), made.end());
    };
    replace(entries_, retree.entry, retree.entryEnd, entries);
    replace(groups_, retree.group, retree.groupEnd, groups);
    replace(edges_, retree.edge, retree.edgeEnd,
            std::span(retreeEdges_).subspan(retree.edgesFrom, retree.edgesTo - retree.edgesFrom));
}

void FrameRecord::numberClipsInOrder() {
    std::vector<Rect> clips;
    std::vector<StencilClip> stencils;
    std::vector<std::uint32_t> stencilNumbers(stencils_.size());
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
}

}  // namespace kingdom
