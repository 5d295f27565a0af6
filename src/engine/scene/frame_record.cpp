#include "engine/scene/frame_record.h"

#include <bit>
#include <span>

#include "base/prefetch.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/text/glyph_mesh.h"

namespace kingdom {
namespace {

/// Room made at the start for the record's first entries and open groups, so that a scene which spoils its record
/// near the top, as most screens do, records without allocating.
constexpr std::size_t kFirstEntries = 64;
/// A label with more glyph boxes than `Entry::shown` has bits is not recorded.
constexpr std::size_t kMostBoxes = 64;
/// Replaying asks for what an entry reads this many entries ahead, as drawing asks for a child.
constexpr std::ptrdiff_t kEntriesAhead = 16;

}  // namespace

FrameRecord::FrameRecord() {
    entries_.reserve(kFirstEntries);
    open_.reserve(kFirstEntries);
}

bool FrameRecord::replay(DrawList& list, const Rect& view) {
    if (!holds_ || changes_ != recordedChanges_ || !(list.view() == view)) return false;
    holds_ = redraw(list);
    return holds_;
}

void FrameRecord::rebuild(DrawList& list, Node& scene, const Rect& view) {
    holds_ = false;
    list.reset(view);
    const bool records = changes_ == seenChanges_ && changes_ != spoiledChanges_;
    if (records) begin();
    scene.visit(list, {});
    if (records) end(list);
    seenChanges_ = changes_;
}

void FrameRecord::begin() {
    entries_.clear();
    open_.clear();
    groups_ = 0;
    notedQuads_ = 0;
    spoiled_ = false;
    recordedChanges_ = changes_;
    recording_ = this;
}

void FrameRecord::end(const DrawList& list) {
    recording_ = nullptr;
    // A quad that no entry accounts for was drawn some other way; a change while drawing leaves the scene unlike the
    // one recorded.
    holds_ = !spoiled_ && open_.empty() && notedQuads_ == list.quads().size() && changes_ == recordedChanges_;
    if (!holds_) {
        spoiledChanges_ = recordedChanges_;
        return;
    }
    worlds_.resize(groups_);
}

void FrameRecord::spoil() {
    spoiled_ = true;
    recording_ = nullptr;
}

void FrameRecord::openGroup(const Node& node) {
    if (!node.drawsAsRecorded() || node.clipping_ || node.cullsChildren_) return spoil();
    if (open_.empty()) {
        // Only the scene itself is drawn from the top.
        if (!entries_.empty()) return spoil();
        entries_.push_back({&node, 0, Kind::Root, 0, 0});
    } else {
        entries_.push_back({&node, open_.back(), Kind::Group, 0, 0});
    }
    open_.push_back(groups_++);
}

void FrameRecord::notePicture(const Node& node, const DrawList& list, bool visible) {
    const std::size_t added = list.quads().size() - notedQuads_;
    // One that cannot show wherever it stands is left out.
    if (!visible) {
        if (added != 0) spoil();
        return;
    }
    if (added > 1 || open_.empty()) return spoil();
    entries_.push_back({&node, open_.back(), Kind::Picture, 0, added});
    notedQuads_ += added;
}

void FrameRecord::noteLabel(const GlyphMesh& mesh, const DrawList& list, Vec2 offset) {
    const std::span<const Quad> boxes = mesh.boxes();
    if (boxes.size() > kMostBoxes || open_.empty()) return spoil();
    std::uint64_t shown = 0;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        if (list.showsMoved(boxes[index], offset)) shown |= std::uint64_t{1} << index;
    }
    const auto count = static_cast<std::size_t>(std::popcount(shown));
    if (count != list.quads().size() - notedQuads_) return spoil();
    const auto kept = static_cast<std::uint8_t>(boxes.size());
    entries_.push_back({mesh.boxEdges().data(), open_.back(), Kind::Label, kept, shown});
    notedQuads_ += count;
}

bool FrameRecord::redraw(DrawList& list) {
    std::size_t next = 0;
    Affine* world = worlds_.data();
    const Entry* const end = entries_.data() + entries_.size();
    for (const Entry* entry = entries_.data(); entry != end; ++entry) {
        if (end - entry > kEntriesAhead) {
            // What replaying reads lies in the two lines from where an entry points: a node's flags and placement,
            // or a short label's box edges. Asked for line by line, without a loop, as this runs for every entry.
            const auto* ahead = static_cast<const char*>(entry[kEntriesAhead].owner);
            prefetchLine(ahead);
            prefetchLine(ahead + kCacheLine);
        }
        switch (entry->kind) {
            case Kind::Root:
                // As `Node::visit` places the scene.
                *world++ = Affine{} * static_cast<const Node*>(entry->owner)->transform();
                break;
            case Kind::Group:
                *world++ = static_cast<const Node*>(entry->owner)->placedUnder(worlds_[entry->group]);
                break;
            case Kind::Picture: {
                const Node& node = *static_cast<const Node*>(entry->owner);
                const Affine toWorld = node.pictureToWorld(worlds_[entry->group]);
                if (!list.redrawPlainPicture(next, toWorld, node.contentSize(), entry->shown != 0)) return false;
                break;
            }
            case Kind::Label: {
                const std::span boxes(static_cast<const DrawList::Edges*>(entry->owner), entry->boxes);
                const Vec2 offset = GlyphMesh::offsetFor(worlds_[entry->group]);
                if (!list.redrawMovedBoxes(next, offset, boxes, entry->shown)) return false;
                break;
            }
        }
    }
    return next == list.quads().size();
}

}  // namespace kingdom
