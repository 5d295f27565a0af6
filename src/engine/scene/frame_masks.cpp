#include <algorithm>
#include <utility>

#include "engine/render/draw_list_rewrite.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"

// What the pass over a recorded frame meets of what masks the quads: a group's clip, a layer, and a stencil's shape,
// content and lowering, each followed where it moved and put under the mask that it gives now. The pass itself is in
// frame_replay.cpp.

namespace kingdom {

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
    const auto& node = static_cast<const ClippingNode&>(nodeOf(*entry));
    const Group& group = groups_[entry->group];
    const Affine& world = group.world;
    // The shape is no part of the scene, and its marks are read here alone: drawn whole below, it shows what they say.
    const Node& shape = *node.stencil();
    const std::uint8_t shapeMarks = std::exchange(shape.spot_->marks, std::uint8_t{0});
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
        if (comesOrGoes || own_.quads().size() != stencil.shapeQuads) {
            if (!stencil.contentKnown) return false;
            replaceShape(pass, stencil, node);
        } else if (own_.quads().range().sameAs(pass.list.quads().range(pass.next, stencil.shapeQuads))) {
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
        // The content was culled against the clip as it stood: where the shape alone changed, nothing of the content
        // moved, and it is placed again as if all of it had, so that each part of it is tested against the new clip.
        groups_[entry->group].marks |= Node::kMovedMark;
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
        if ((group.marks & kShiftedMark) != 0 && !pass.list.showsBox(pass.list.quads().corners()[pass.next])) {
            return false;
        }
        clip = stencil.clip;
        ++pass.next;
        return true;
    }
    // As `Node::visit` places it, and `Sprite::draw` adds its picture over its content under an upright transform.
    const Affine toWorld = group.world * shape.transform();
    if (!toWorld.isUpright()) return false;
    std::size_t next = pass.next;
    if (!pass.list.redrawPlainPicture(next, toWorld, shape.contentSize(), true)) return false;
    // Of its corners alone, which are all that moving it wrote.
    clip = DrawList::shapeClip(pass.list.clip(), {pass.list.quads().corners() + pass.next, 1});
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

}  // namespace kingdom
