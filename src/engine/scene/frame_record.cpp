#include "engine/scene/frame_record.h"
#include "engine/render/draw_list_rewrite.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/render/draw_list_rewrite.h"
#include "engine/scene/node.h"
#include "engine/scene/shapes.h"
#include "engine/text/glyph_mesh.h"

// Recording how a frame is drawn, as drawing notes its plain paths. Writing it again is in frame_replay.cpp.

namespace kingdom {
namespace {

/// Room made at the start for the record's first entries and open groups, so that a scene which spoils its record
/// near the top, as most screens do, records without allocating.
constexpr std::size_t kFirstEntries = 64;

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

void FrameRecord::rebuild(DrawList& list, Node& scene, const Rect& view) {
    holds_ = false;
    blanks_ = 0;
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
    looks_.clear();
    droppedLooks_ = 0;
    clips_.clear();
    layers_.clear();
    stencils_.clear();
    droppedClips_ = 0;
    notedQuads_ = 0;
    spoiled_ = false;
    drawingOwn_ = false;
    partNext_ = false;
    recordedResets_ = resets_;
    recordedChanges_ = changes_;
    recordedTouches_ = touches_;
    culledNodesLeft_ = kMostCulledNodesDrawn;
    stillsStale_ = true;
    recording_ = this;
}

void FrameRecord::end(const DrawList& list) {
    recording_ = nullptr;
    // A quad that no entry accounts for was drawn some other way; a change while drawing leaves the scene unlike the
    // one recorded.
    holds_ = !spoiled_ && !entries_.empty() && open_.empty() && notedQuads_ == list.quads().size() &&
             changes_ == recordedChanges_ && resets_ == recordedResets_;
    if (holds_) {
        // Room for what the pass finds to stand still, so that a frame written again in place takes no memory.
        stills_.reserve(groups_.size());
        stillSpots_.reserve(kStillSpotsPerEntry * entries_.size());
        return keepGlyphEdges();
    }
    spoiledTouches_ = recordedTouches_;
    if (spoiled_) return;
    if (changes_ != recordedChanges_ || resets_ != recordedResets_) {
        ++spoils_["a change while drawing"];
    } else if (notedQuads_ != list.quads().size()) {
        ++spoils_["quads drawn unnoted"];
    }
}

std::string FrameRecord::faultOfRecord() const {
    if (!holds_) return {};
    std::uint32_t group = 0;
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        const Entry& entry = entries_[at];
        if (!isGroup(entry.kind)) continue;
        const bool marked = entry.kind == Kind::BoxedGroup || entry.kind == Kind::BoxedCullingGroup;
        const bool follows = isChildGroup(entry.kind) && at + 1 < entries_.size() &&
                             entries_[at + 1].kind == Kind::Boxes && entries_[at + 1].group == group;
        // Kept exactly, not only never said where it is not so: a walk that loses it costs the pass what it saves.
        if (marked != follows) {
            return "group " + std::to_string(group) +
                   (marked ? " is of a kind followed by its own boxes, which it is not"
                           : " is followed by its own boxes, of a kind that is not");
        }
        ++group;
    }
    return {};
}

void FrameRecord::keepGlyphsOf(Entry& entry, std::vector<DrawList::Edges>& kept, std::vector<Color>& keptColors,
                               Bounds bounds, const Color* colors) {
    const std::span edges(static_cast<const DrawList::Edges*>(entry.owner), entry.boxes);
    kept.push_back(bounds == Bounds::Kept    ? edges.data()[-1]
                   : bounds == Bounds::Found ? DrawList::edgesRound(edges)
                                             : DrawList::kUnknownBounds);
    entry.owner = kept.data() + kept.size();
    kept.insert(kept.end(), edges.begin(), edges.end());
    // One for the box round them too, so that each colour stands where its edges do.
    keptColors.push_back(kWhite);
    if (colors) {
        keptColors.insert(keptColors.end(), colors, colors + edges.size());
    } else {
        keptColors.resize(keptColors.size() + edges.size(), kWhite);
    }
}

const Color* FrameRecord::meshColorsOf(const Entry& entry, const Node& node) {
    const GlyphMesh* mesh = node.drawnGlyphs();
    if (!mesh) return nullptr;
    const std::span<const DrawList::Edges> edges = mesh->boxEdges();
    const auto* at = static_cast<const DrawList::Edges*>(entry.owner);
    if (at < edges.data() || at + entry.boxes > edges.data() + edges.size()) return nullptr;
    return mesh->boxColors().data() + (at - edges.data());
}

void FrameRecord::keepGlyphEdges() {
    std::size_t count = 0;
    for (const Entry& entry : entries_) count += isLabel(entry.kind) ? entry.boxes : 0;
    // Room for all at once, so that no copy moves while the entries point at it, apart from the copies that entries
    // of a record that holds already point at; and as much again, for the labels that later frames add in place.
    std::size_t labels = 0;
    for (const Entry& entry : entries_) labels += isLabel(entry.kind) ? 1 : 0;
    glyphSpare_.clear();
    glyphSpare_.reserve((count + labels) * 2);
    glyphColorsSpare_.clear();
    glyphColorsSpare_.reserve((count + labels) * 2);
    // Those copied before keep the box round them, which is worked out for the others within a layer, where alone
    // the pass reads it.
    int layers = 0;
    for (Entry& entry : entries_) {
        layers += entry.kind == Kind::Layer ? 1 : entry.kind == Kind::Unlayer ? -1 : 0;
        if (!isLabel(entry.kind)) continue;
        const Color* const copied = keptColorsOf(entry);
        const Color* const colors = copied ? copied : meshColorsOf(entry, *groups_[entry.group].node);
        keepGlyphsOf(entry, glyphSpare_, glyphColorsSpare_,
                     copied       ? Bounds::Kept
                     : layers > 0 ? Bounds::Found
                                  : Bounds::Unknown,
                     colors);
    }
    glyphEdges_.swap(glyphSpare_);
    glyphColors_.swap(glyphColorsSpare_);
    droppedGlyphs_ = 0;
    glyphsElsewhere_ = false;
}

void FrameRecord::keepBoxLooks() {
    looksSpare_.clear();
    for (Entry& entry : entries_) {
        if (entry.kind != Kind::Boxes) continue;
        entry.owner = looksSpare_.keep({static_cast<const DrawList::BoxLooks*>(entry.owner), entry.boxes});
    }
    std::swap(looks_, looksSpare_);
    droppedLooks_ = 0;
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
    node.spot_->marks = 0;
    if (open_.empty()) {
        // Only the scene itself is drawn from the top.
        if (!entries_.empty() || part) return spoil("a second scene");
        entries_.push_back({&node.spot(), 0, Kind::Root, 0, 0});
    } else {
        const bool culling = node.cullsChildren_ || groups_[open_.back().group].node->cullsChildren_;
        const Kind kind = part ? Kind::Part : culling ? Kind::CullingGroup : Kind::Group;
        entries_.push_back({&node.spot(), open_.back().group, kind, 0, 0});
    }
    open_.push_back(
        {static_cast<std::uint32_t>(groups_.size()), static_cast<std::uint32_t>(entries_.size() - 1), false});
    const std::uint8_t marks = turnedMarkOf(state.transform) | (node.cullsChildren_ ? kCullsMark : 0);
    groups_.push_back({&node, state.transform, state.color, marks, false, node.isPlacedUpright()});
    groups_.back().own = node.transform();
}

void FrameRecord::noteClip(const DrawList& list) {
    OpenGroup& open = open_.back();
    entries_.push_back({&groups_[open.group].node->spot(), open.group, Kind::Clip, 0, clips_.size()});
    clips_.push_back(list.clip());
    open.clips = true;
}

void FrameRecord::noteLayer(const DrawList& list) {
    if (layers_.size() == kMostLayers) return spoil("too many layers");
    OpenGroup& open = open_.back();
    open.layer = &layers_.emplace_back(LayerPlace{groups_[open.group].world, list.mask().offset, list.mask().outer});
    entries_.push_back({open.layer, open.group, Kind::Layer, 0, 0});
}

void FrameRecord::noteStencil(const ClippingNode& node, const DrawList& list) {
    recording_ = this;
    if (open_.empty() || groups_[open_.back().group].node != &node) return spoil("a stencil drawn alone");
    OpenGroup& open = open_.back();
    const std::size_t shape = list.quads().size() - notedQuads_;
    open.stencil = static_cast<std::uint32_t>(stencils_.size());
    entries_.push_back({&node.spot(), open.group, Kind::Stencil, 0, open.stencil});
    stencils_.push_back({list.clip(), static_cast<std::uint32_t>(shape), false, !list.clip().isEmpty(), true});
    notedQuads_ += shape;
}

void FrameRecord::noteEmptyStencil(const Node& node, const DrawState& state, const DrawList& list) {
    const OpenGroup& open = open_.back();
    const std::uint32_t stencil = open.stencil;
    if (stencil == kNoGroup) return spoil("a stencil drawn alone");
    Node& content = const_cast<Node&>(node);
    // Within what is drawn apart already, it is drawn there too, and hidden with the rest.
    if (drawingHidden_) return content.Node::drawSubtree(hidden_, state);
    // Left out where the record cannot follow it, as a rebuild leaves it: the record then follows the stencil only
    // while its clip stays empty.
    if (!drawApart(list, [&] { content.Node::drawSubtree(hidden_, state); })) stencils_[stencil].contentKnown = false;
}

void FrameRecord::noteUnstencil(const DrawList& list) {
    OpenGroup& open = open_.back();
    if (open.stencil == kNoGroup) return spoil("a stencil drawn alone");
    const std::size_t lowered = list.quads().size() - notedQuads_;
    // Lowering the stencil covers the clip with one quad, when there is a clip.
    if (lowered != (stencils_[open.stencil].clip.isEmpty() ? 0 : 1)) return spoil("a stencil lowered otherwise");
    entries_.push_back({&groups_[open.group].node->spot(), open.group, Kind::Unstencil, 0, open.stencil});
    open.stencil = kNoGroup;
    notedQuads_ += lowered;
}

void FrameRecord::closeGroup() {
    const OpenGroup& open = open_.back();
    if (open.clips) entries_.push_back({&groups_[open.group].node->spot(), open.group, Kind::Unclip, 0, 0});
    if (open.layer) entries_.push_back({open.layer, open.group, Kind::Unlayer, 0, 0});
    entries_[open.entry].shown = entries_.size();
    Group& group = groups_[open.group];
    group.groupsAfter = static_cast<std::uint32_t>(groups_.size());
    group.edgesAfter = static_cast<std::uint32_t>(edges_.size());
    open_.pop_back();
}

void FrameRecord::notePicture(const Node& node, const DrawList& list, bool visible) {
    node.spot_->marks = 0;
    const std::size_t added = list.quads().size() - notedQuads_;
    if (added > 1 || (!visible && added != 0) || open_.empty()) return spoil("a picture of many boxes");
    entries_.push_back({&node.spot(), open_.back().group, Kind::Picture, 0, added | (visible ? 0 : kCannotShow)});
    notedQuads_ += added;
}

void FrameRecord::noteHidden(const Node& node, const DrawList& list, const Affine& parentToWorld) {
    if (open_.empty()) return spoil("a hidden scene");
    node.spot_->marks = 0;
    // A part is placed and tinted by its node's drawing, which gives `parentToWorld`: it is drawn apart as that
    // drawing would visit it, in the node's own colour, and is placed again from there once it shows.
    if (std::exchange(partNext_, false)) {
        const Color color = groups_[open_.back().group].color;
        auto& part = const_cast<Node&>(node);
        const auto drawPart = [&] {
            partNext_ = true;
            part.visitPlaced(hidden_, parentToWorld * part.transform(), color);
        };
        if (drawingHidden_) return drawPart();
        if (!followsHidden(node) || !drawApart(list, drawPart)) {
            entries_.push_back({&node.spot(), open_.back().group, Kind::Hidden, 0, kWasHidden});
        }
        return;
    }
    // A hidden picture that would be drawn in the loop is followed as one that draws nothing.
    if (node.isDrawnInLoop(parentToWorld)) {
        const std::uint64_t hidden = kWasHidden | (node.visible_ ? 0 : kHiddenItself);
        entries_.push_back({&node.spot(), open_.back().group, Kind::Picture, 0, hidden});
        return;
    }
    // Where a subtree is recorded in place, as a row that comes into view in a list, a node hidden itself is left out
    // to be recorded when it shows, as the rows that the list builds ahead are: the badges and marks that a row's
    // message does not show would otherwise be drawn apart with every row, and mostly never show.
    if (recordingInPlace_ && !drawingHidden_ && !node.visible_) return noteLeftOut(node);
    if (!(node.visible_ ? followsCulled(node) : followsHidden(node))) {
        entries_.push_back({&node.spot(), open_.back().group, Kind::Hidden, 0, kWasHidden});
        return;
    }
    if (drawingHidden_) return drawHidden(node, parentToWorld);
    // Anything else is drawn apart, within the clip that it would be drawn in, and recorded as hidden, so that
    // showing it again is followed too. Drawing that the record cannot follow leaves it to be recorded when it
    // shows, as it spoils only then.
    if (!drawApart(list, [&] { drawHidden(node, parentToWorld); })) {
        entries_.push_back({&node.spot(), open_.back().group, Kind::Hidden, 0, kWasHidden});
    }
}

void FrameRecord::noteLeftOut(const Node& node) {
    node.spot_->marks = 0;
    entries_.push_back({&node.spot(), open_.back().group, Kind::Hidden, 0, kWasHidden});
}

bool FrameRecord::drawApart(const DrawList& list, BorrowedCall<> draw) {
    const Marker marker = markerHere();
    hidden_.resetWithin(list);
    notedQuads_ = 0;
    drawingHidden_ = true;
    draw();
    drawingHidden_ = false;
    const bool followed = !spoiled_ && open_.size() == marker.open && notedQuads_ == hidden_.quads().size();
    notedQuads_ = marker.quads;
    if (!followed) {
        backTo(marker);
        return false;
    }
    for (auto group = groups_.begin() + marker.groups; group != groups_.end(); ++group) {
        group->hidden = true;
        group->hiddenItself = !group->node->visible_;
    }
    for (auto entry = entries_.begin() + marker.entries; entry != entries_.end(); ++entry) hide(*entry);
    return true;
}

bool FrameRecord::followsHidden(const Node& node) const {
    // Within a subtree drawn apart, all of it is. A large hidden subtree, such as a page of a list that another
    // covers, is recorded where it stands once it shows: drawing it apart in every frame that is recorded would cost
    // more than that.
    std::size_t nodesLeft = kMostNodesDrawnHidden;
    return drawingHidden_ || fitsIn(node, nodesLeft);
}

bool FrameRecord::followsCulled(const Node& node) {
    // A child that its parent culls is left out so as not to be drawn at all. A small one is drawn apart as a hidden
    // one is, so that it comes into view in place, as the boxes of a map that a finger drags do. A list may cull
    // thousands, so only so many of their nodes are drawn apart in a record; the rest, and those within a subtree
    // drawn apart, are recorded where they stand when they come into view.
    if (drawingHidden_) return false;
    std::size_t nodesLeft = std::min(kMostNodesDrawnHidden, culledNodesLeft_);
    const std::size_t before = nodesLeft;
    if (!fitsIn(node, nodesLeft)) return false;
    culledNodesLeft_ -= before - nodesLeft;
    return true;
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
    if (spoiled_) return;
    const Node& node = *groups_[open_.back().group].node;
    // No entry of its boxes is kept then, and what its kind repaints is drawn anew (`Node::noteRepainted`).
    node.drewNoBoxes_ = !labelNoted_ && !notes_.shapes && notes_.boxes.empty();
    if (labelNoted_ || turnedNoted_) {
        // Boxes besides, such as the mark of a check box that turns as one picture, would be left out of the record
        // even where they drew nothing yet, out of view.
        if (!notes_.boxes.empty() || notes_.shapes) spoil("boxes besides a label or turned pictures");
        return;
    }
    const std::size_t added = list.quads().size() - notedQuads_;
    if (!notes_.followed || quadsOf(notes_.shown) != added) return spoilBy(node);
    const auto boxes = static_cast<std::uint8_t>(notes_.boxes.size());
    // Recorded even when it drew none, since it may draw some without being redrawn, as a gauge filling from nought.
    if (notes_.shapes) {
        entries_.push_back({&node.spot(), open_.back().group, Kind::Shapes, boxes, notes_.shown});
        notedQuads_ += added;
        return;
    }
    if (notes_.boxes.empty()) return;
    // Right after its group's entry, the pass places them with it. The open group of a subtree recorded in place is a
    // copy of its holder, whose own drawing is not recorded there.
    const OpenGroup& open = open_.back();
    if (open.entry + 1 == entries_.size()) {
        Kind& kind = entries_[open.entry].kind;
        if (kind == Kind::Group) kind = Kind::BoxedGroup;
        if (kind == Kind::CullingGroup) kind = Kind::BoxedCullingGroup;
    }
    entries_.push_back({looks_.keep(notes_.looks), open.group, Kind::Boxes, boxes, notes_.shown});
    edges_.insert(edges_.end(), notes_.boxes.begin(), notes_.boxes.end());
    notedQuads_ += added;
}

void FrameRecord::noteLabel(const GlyphMesh& mesh, const DrawList& list, const Affine& drawn) {
    const std::span<const DrawList::Edges> boxes = mesh.boxEdges();
    if (open_.empty()) return spoil("a label drawn alone");
    const std::uint32_t group = open_.back().group;
    // The mesh has just added the boxes that show, in order: where it added all of them or none, that alone says which
    // show, and only a label that the clip cuts is tested box by box, as a row that comes into view at a list's edge.
    const std::size_t added = list.quads().size() - notedQuads_;
    const bool all = added == boxes.size();
    std::size_t count = 0;
    for (std::size_t from = 0; from == 0 || from < boxes.size(); from += kMostBoxes) {
        const auto part = boxes.subspan(from, std::min(kMostBoxes, boxes.size() - from));
        const std::uint64_t shown = all          ? allBoxesOf(part.size())
                                    : added == 0 ? 0
                                                 : shownOf(groups_[group], list, drawn, part);
        count += quadsOf(shown);
        const auto kept = static_cast<std::uint8_t>(part.size());
        entries_.push_back({part.data(), group, from == 0 ? Kind::Label : Kind::MoreGlyphs, kept, shown});
    }
    if (count != added) return spoil("a label drawn otherwise");
    notedQuads_ += count;
    labelNoted_ = true;
}

void FrameRecord::noteTurned(std::span<const DrawList::TurnedPicture> pictures, const DrawList& list, bool inView) {
    noteTurnedAs(Kind::Turned, pictures, list, inView);
}

void FrameRecord::noteTurnedAlone(const DrawList::TurnedPicture& picture, const DrawList& list) {
    noteTurnedAs(Kind::TurnedAlone, {&picture, 1}, list, true);
}

void FrameRecord::noteTurnedAs(Kind kind, std::span<const DrawList::TurnedPicture> pictures, const DrawList& list,
                               bool inView) {
    if (open_.empty() || !drawingOwn_) return spoil("turned pictures of no node's own");
    const std::uint32_t group = open_.back().group;
    const DrawState state = stateOf(groups_[group]);
    std::size_t count = 0;
    Quad quad;
    const std::size_t first = entries_.size();
    for (const DrawList::TurnedPicture& picture : pictures) {
        const bool drawn = inView && list.turnedPictureQuad(quad, state, picture);
        entries_.push_back({&picture, group, kind, 0, drawn ? kDrawn : 0});
        count += drawn ? 1 : 0;
    }
    if (!pictures.empty() && pictures.size() <= kMostTurnedCounted) {
        entries_[first].boxes = static_cast<std::uint8_t>(pictures.size());
    }
    if (count != list.quads().size() - notedQuads_) return spoil("turned pictures drawn otherwise");
    notedQuads_ += count;
    turnedNoted_ = true;
}

}  // namespace kingdom
