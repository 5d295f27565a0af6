#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "engine/render/corner_placing.h"
#include "engine/render/draw_list_rewrite.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"
#include "engine/text/glyph_mesh.h"

// Writing again, in a replayed frame, the quads of the nodes that draw their own: labels, boxes of a node of its own,
// shapes and turned pictures, placed where they stand when they only moved, and drawn anew where they cannot be. The
// pass that reaches them is in frame_replay.cpp.

namespace kingdom {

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
        const bool tintAlone = !pass.adding && (group.marks & Node::kResizedMark) == 0;
        return (tintAlone && retintLabel(pass, entry, drawn)) || drawLabelAnew(pass, entry, drawn);
    }
    if ((group.marks & Node::kMovedMark) == 0) {
        pass.next += quadsOf(entry->shown);
        return true;
    }
    const std::size_t start = pass.next;
    if (pass.list.redrawGlyphBoxes(pass.next, drawn, boxes, entry->shown)) {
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

bool FrameRecord::retintLabel(Pass& pass, Entry*& entry, const Affine& drawn) {
    const Group& group = groups_[entry->group];
    // As `GlyphMesh::draw` tints its glyphs: the same glyphs must show, told from the record's own edges before the
    // label's mesh is read, since a label shown again, as many are, mostly shows others.
    Entry* const first = entry;
    Entry* last = first;
    for (const Entry* const end = entries_.data() + entries_.size(); last != end; ++last) {
        if (last != first && last->kind != Kind::MoreGlyphs) break;
        const std::span boxes(static_cast<const DrawList::Edges*>(last->owner), last->boxes);
        if (shownOf(group, pass.list, drawn, boxes) != last->shown) return false;
    }
    // Its mesh is as recorded: one made stale is redrawn, which records the label again, or the glyph atlas begun
    // afresh, after which no frame is replayed until the scene is recorded anew. Its glyphs' colours are read from
    // the copies beside their edges, or from the mesh where the entries point at its edges.
    const GlyphMesh* mesh = group.node->drawnGlyphs();
    if (!mesh) return false;
    const bool kept = keptColorsOf(*first) != nullptr;
    const std::span<const Color> meshColors = kept ? std::span<const Color>{} : mesh->boxColors();
    std::size_t box = 0;
    tints_.clear();
    for (const Entry* part = first; part != last; ++part) {
        const std::size_t boxes = part->boxes;
        const Color* colors = kept ? keptColorsOf(*part) : meshColors.data() + box;
        if (!colors || (!kept && box + boxes > meshColors.size())) return false;
        // None of the glyphs may be turned transparent by the tint.
        for (std::uint64_t shown = part->shown; shown != 0; shown &= shown - 1) {
            const Color color = colors[std::countr_zero(shown)];
            const Color tint = group.color == kWhite ? color : group.color * color;
            if (!pass.list.showsIn(tint)) return false;
            tints_.push_back(tint);
        }
        box += boxes;
    }
    if (!kept && box != meshColors.size()) return false;
    const std::size_t start = pass.next;
    if ((group.marks & Node::kMovedMark) != 0) {
        for (const Entry* part = first; part != last; ++part) {
            const std::span boxes(static_cast<const DrawList::Edges*>(part->owner), part->boxes);
            if (!pass.list.redrawGlyphBoxes(pass.next, drawn, boxes, part->shown)) {
                pass.next = start;
                return false;
            }
        }
    }
    pass.list.recolorBoxes(start, tints_);
    pass.next = start + tints_.size();
    written_ += tints_.size();
    entry = last - 1;
    return true;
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
    // Shown again as it was, as a row's round head whose stencil had clipped it to nothing, its boxes only moved.
    const bool repainted = (group.marks & (Node::kRepaintedMark | kAsItWasMark)) == Node::kRepaintedMark;
    if (pass.adding || repainted || (group.marks & Node::kResizedMark) != 0) {
        return drawOwnAnew(pass, entry, {}, boxes.data());
    }
    if ((group.marks & Node::kMovedMark) == 0) {
        pass.next += quadsOf(entry.shown);
        return true;
    }
    // A turned node's boxes are drawn anew, and patched in where they are as many, of the same materials; so are
    // those of one whose looks there was no room for.
    if (!group.world.isUpright() || entry.owner == nullptr) return drawOwnAnew(pass, entry, {}, boxes.data());
    const std::size_t start = pass.next;
    if (pass.list.redrawUprightBoxes(pass.next, group.world, boxes, entry.shown)) {
        written_ += pass.next - start;
        return true;
    }
    // A box came into view or left it: those that stay are placed where they stand, those that leave dropped, and
    // those that come in written as its node draws them, from their looks as it drew them last.
    pass.next = start;
    bringBoxesIn(pass, entry, boxes, pass.list.shownUpright(group.world, boxes));
    return true;
}

void FrameRecord::bringBoxesIn(Pass& pass, Entry& entry, std::span<const DrawList::Edges> boxes, std::uint64_t shown) {
    const Affine& upright = groups_[entry.group].world;
    const auto* const looks = static_cast<const DrawList::BoxLooks*>(entry.owner);
    std::uint64_t was = std::exchange(entry.shown, shown);
    // Those that come in wait for the next that stays, or one of another material, and go in one edit with those that
    // leave among them, which are dropped where they go.
    std::size_t leaving = 0;
    std::size_t coming = 0;
    const DrawList::Material* material = nullptr;
    const auto flush = [&] {
        if (leaving == 0 && coming == 0) return;
        edit(pass, std::exchange(leaving, 0), {comingQuads_.data(), std::exchange(coming, 0)},
             material ? *material : DrawList::Material{});
    };
    for (std::size_t index = 0; index < boxes.size(); ++index, was >>= 1, shown >>= 1) {
        if ((shown & 1) == 0) {
            leaving += was & 1;
            continue;
        }
        if ((was & 1) != 0) {
            flush();
            pass.list.placeUprightBox(pass.next++, upright, boxes[index]);
            ++written_;
            continue;
        }
        if (coming != 0 && !(looks[index].material == *material)) flush();
        material = &looks[index].material;
        DrawList::keptBoxQuad(comingQuads_[coming++], upright, boxes[index], looks[index]);
    }
    flush();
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
    Entry* last = entry + entry->boxes;
    if (entry->boxes == 0) {
        Entry* const end = entries_.data() + entries_.size();
        for (last = entry + 1; last != end && last->kind == Kind::Turned && last->group == groupIndex;) ++last;
    }
    const std::span<Entry> parts(entry, last);
    entry = last - 1;
    // Its node marks a change of what it keeps as a repaint, or as a move when only where the pictures stand in it
    // changed, as in most of a figure's poses.
    const bool unchanged = (group.marks & ~(kTurnedMark | kCullsMark)) == 0 && !pass.adding;
    const auto stepPast = [&] {
        for (const Entry& part : parts) pass.next += part.shown & kDrawn;
        return true;
    };
    if (unchanged) return stepPast();
    Node& node = const_cast<Node&>(*group.node);
    const bool shows = node.prepareTurned(pass.list.cullingClip(), group.world);
    const auto drawn = [](const Entry& part) { return (part.shown & kDrawn) != 0; };
    // A figure that showed no part, such as one in a box of a map beyond the view's edge though within its reach,
    // mostly stays out of view: when its node can tell as much of it whole, no part is placed to be tested.
    if (!pass.adding && std::ranges::none_of(parts, drawn) &&
        (!shows || node.showsNoTurned(pass.list.cullingClip(), group.world))) {
        return true;
    }
    if (!pass.adding && (group.marks & (Node::kRepaintedMark | Node::kResizedMark)) == 0) {
        // Mostly its parts show where they showed, or stay out of view, all of them: gone through in one run.
        const std::size_t moved = shows ? moveTurnedRun(pass, parts, group) : 0;
        if (moved != parts.size()) moveTurned(pass, parts.subspan(moved), group, shows);
        return true;
    }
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
    for (Entry& part : parts) {
        const auto& picture = *static_cast<const DrawList::TurnedPicture*>(part.owner);
        const bool wasDrawn = (part.shown & kDrawn) != 0;
        // Mostly it shows where it showed, and is written there at once.
        if (wasDrawn && shows && pass.list.rewriteTurnedPicture(pass.next, pass.batch, state, picture)) {
            ++pass.next;
            ++written;
            continue;
        }
        replaceTurned(pass, part, state, shows);
    }
    written_ += written;
    return true;
}

std::size_t FrameRecord::moveTurnedRun(Pass& pass, std::span<const Entry> parts, const Group& group) {
    // Neither repainted nor resized, its node keeps the pictures that it kept, tinted as they were, so a part drawn
    // last frame that still shows is of the material, the texture coordinates and the colour of its quad: only its
    // corners are written again. One that was not drawn, for want of a picture or a tint, still is not.
    const auto pictureOf = [](const Entry& part) -> const DrawList::TurnedPicture& {
        return *static_cast<const DrawList::TurnedPicture*>(part.owner);
    };
    const auto wasDrawn = [](const Entry& part) { return (part.shown & kDrawn) != 0; };
    const DrawList::TurnedMoved moved = pass.list.moveTurnedCorners(pass.next, group.world, parts, pictureOf, wasDrawn);
    pass.next += moved.quads;
    written_ += moved.quads;
    return moved.parts;
}

void FrameRecord::moveTurned(Pass& pass, std::span<Entry> parts, const Group& group, bool shows) {
    // Only a part that comes into view or leaves it, or one drawn last frame of a node that now shows nothing, asks
    // for the state.
    std::optional<DrawState> state;
    for (std::size_t at = 0; at < parts.size();) {
        Entry& part = parts[at++];
        if (shows || (part.shown & kDrawn) != 0) {
            if (!state) state = stateOf(group);
            replaceTurned(pass, part, *state, shows);
        }
        if (shows) at += moveTurnedRun(pass, parts.subspan(at), group);
    }
}

void FrameRecord::replaceTurned(Pass& pass, Entry& part, const DrawState& state, bool shows) {
    const auto& picture = *static_cast<const DrawList::TurnedPicture*>(part.owner);
    const bool wasDrawn = (part.shown & kDrawn) != 0;
    // A slot that shows no part, as many do, a figure out of sight, or a part that stays out of view: nothing to
    // take away, and nothing to add.
    Quad quad;
    const bool drawn = shows && pass.list.turnedPictureQuad(quad, state, picture);
    if (!wasDrawn && !drawn) return;
    const DrawList::Material material = DrawList::turnedMaterial(state, picture);
    const bool sameMaterial = wasDrawn && pass.list.materialAt(pass.next, pass.batch) == material;
    part.shown = drawn ? kDrawn : 0;
    replaceOne(pass, wasDrawn, sameMaterial, drawn ? &quad : nullptr, material);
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
        if (!kept) return;
        std::copy(notes_.boxes.begin(), notes_.boxes.end(), kept);
        if (entry.owner) {
            std::copy(notes_.looks.begin(), notes_.looks.end(),
                      const_cast<DrawList::BoxLooks*>(static_cast<const DrawList::BoxLooks*>(entry.owner)));
        }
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
            if (own_.batches().empty()) edit(pass, removed, {}, {});
            for (std::size_t batch = 0; batch < own_.batches().size(); ++batch) {
                edit(pass, std::exchange(removed, 0), own_.quadsOf(batch), own_.batches()[batch].material);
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
    if (!drawn.isUpright()) return list.shownTurned(drawn, boxes);
    // Placed and tested four edges to a register, as `DrawList::shownUpright` places and tests them one by one: a
    // label that the list's edge cuts is asked box by box in every frame that a glyph of it comes into view.
    const EdgePlacing placing(drawn, list.cullingClip());
    EdgePlacing::Placed placed;
    std::uint64_t shown = 0;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        shown |= static_cast<std::uint64_t>(placing.place(boxes[index], placed)) << index;
    }
    return shown;
}

}  // namespace kingdom
