#include <cstddef>
#include <utility>

#include "engine/render/draw_list_rewrite.h"
#include "engine/scene/frame_record.h"

// What the pass over a recorded frame takes out of the list and puts in: a subtree that hides, with its entries, the
// blanks that a node hidden itself leaves in its place, and the edits of the list, made as the pass finds them or
// once it is over, or before it goes on adding quads anew. The pass itself is in frame_replay.cpp.

namespace kingdom {

void FrameRecord::hideSubtree(Pass& pass, Entry*& entry) {
    Group& group = groups_[pass.group - 1];
    Entry* const last = entries_.data() + entry->shown - 1;
    // Hidden last frame as well, its subtree is hidden as it stands: nothing in it has been drawn since.
    if (std::exchange(group.hidden, true)) {
        // Its blanks stay, unless the list was cut short before them.
        if (pass.adding) {
            dropBlanks(std::exchange(group.blanks, 0));
        } else {
            pass.next += group.blanks;
        }
        pass.group = group.groupsAfter;
        pass.edge = group.edgesAfter;
        entry = last;
        return;
    }
    const bool child = isChildGroup(entry->kind);
    const std::size_t quads = hideEntries(pass, entry, last);
    entry = last;
    if (quads == 0 || pass.adding) return;
    // Hidden by its own node, its subtree leaves blanks as a picture does, which it is drawn into again once it shows.
    // A part is drawn with its node's own drawing, which counts its quads alone.
    if (group.hiddenItself && child && mayBlank(pass, quads)) {
        blank(pass, quads);
        group.blanks = static_cast<std::uint32_t>(quads);
    } else {
        edit(pass, quads, {}, {});
    }
}

std::size_t FrameRecord::hideEntries(Pass& pass, Entry* entry, const Entry* last) {
    std::size_t quads = 0;
    for (Entry* inner = entry + 1; inner <= last; ++inner) {
        if (isChildGroup(inner->kind) || inner->kind == Kind::Part) {
            // Its blanks go with the subtree's quads.
            Group& group = groups_[pass.group++];
            group.hidden = true;
            const std::size_t blanks = std::exchange(group.blanks, 0);
            dropBlanks(blanks);
            quads += blanks;
        }
        if (inner->kind == Kind::Boxes) pass.edge += inner->boxes;
        quads += hide(*inner);
    }
    return quads;
}

std::size_t FrameRecord::hide(Entry& entry) {
    switch (entry.kind) {
        case Kind::Picture: {
            // A blank goes as its quad would.
            const std::size_t blank = (entry.shown & kBlanked) != 0 ? 1 : 0;
            dropBlanks(blank);
            const std::size_t drawn = (entry.shown & kDrawn) + blank;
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

void FrameRecord::blank(Pass& pass, std::size_t count) {
    edits_.push_back({pass.next, count, count, {}, pass.list.mask(), true});
    pass.list.blankAt(edits_.back());
    pass.next += count;
    blanks_ += count;
}

void FrameRecord::edit(Pass& pass, std::size_t removed, const QuadRange& added, const DrawList::Material& material) {
    edit(pass, removed, added, material, pass.list.mask());
}

void FrameRecord::edit(Pass& pass, std::size_t removed, const QuadRange& added, const DrawList::Material& material,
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

}  // namespace kingdom
