#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/borrowed_call.h"
#include "engine/geometry.h"
#include "engine/render/draw_list.h"
#include "engine/scene/look_blocks.h"
#include "engine/scene/node_spot.h"

namespace kingdom {

class ClippingNode;
class GlyphMesh;
class Node;
struct DrawState;

/// How a frame of the scene was drawn, so that a later frame can write the same quads again where they stand instead
/// of building the draw list anew: a retained scene mostly only moves, and where it changes, it changes in a few nodes.
///
/// Only the plain paths are recorded, in drawing order: pictures that their parent draws in its loop, labels that add
/// their kept glyph boxes, upright or turned, nodes of a kind that draws upright boxes of its own (`BoxNotes`), quads
/// of other shapes (a gauge's sectors) or pictures under transforms of their own that it keeps
/// (`DrawList::TurnedPicture`), the parts that a node draws right after itself
/// (`Node::drawParts`, a button's title), and the nodes that place them, which may cull their children and clip them
/// to an upright box or to a stencil's shape (`ClippingNode`). Any other drawing spoils the record. Each node marks
/// what changed about it (`Node::Marks`), and replaying reads and clears the marks of the nodes that it holds:
///
/// - nothing: the node's quads stay as they are, unwritten; and where none of the nodes of a group's first children
///   is marked, and they stay in view or out of it as they were, the pass steps over their entries at once
///   (`StillSubtree`);
/// - a move, of the node or of what places it: its corners are worked out again as the full rebuild does, with the
///   same arithmetic, and written over the old;
/// - a new tint, opacity or picture of the same material: its quads are patched in place; a picture under a turned
///   transform (`DrawList::TurnedPicture`, a figure's part) is placed again whole from what its node keeps;
/// - a quad that comes into view or leaves it, through a move, a tint, a picture of another material, visibility or
///   culling: an edit of the list, under the clip that it is drawn in;
/// - a picture or a child group that its own node hides: its quads are put out as blanks (`DrawList::blankAt`), which
///   draw nothing and stand where they stood, and it is drawn into them again once it shows, so that the quads after
///   it stay where they stand, and so do the batches; while the blanks are at most half the list, and otherwise an
///   edit as above;
/// - a clip that moves or changes its size: its quads are written as any others, and put under the new clip as the
///   edits are made;
/// - a stencil: its shape is drawn again apart and written over the last frame's where it differs, and the content
///   and the quad that lowers the stencil are put under the clip that the shape now gives, the content placed again
///   against it where it changed, as a shape moved by hand changes it; one within a clip that moved, one that was
///   hidden, and one whose shape or clip comes into view or leaves it are built anew;
/// - a node of its own boxes that turns, or moves turned, and a node of shapes that changes in any way: it is drawn
///   anew and patched in place, or put in place of its old quads by edits where they are not as many;
/// - children added to a group or removed from it, the scene's own among them: those added are drawn where they now
///   stand among those that stayed, as its loop would draw them there, and recorded; the entries of those removed are
///   dropped with their quads, and those that stayed are written again as any others. One added hidden is not drawn
///   until it shows, as a list's rows built ahead are not, nor is one hidden within what is so recorded;
/// - a node whose subtree the record left out, hidden or culled, that shows: it is drawn where it stands, as its
///   parent's loop would draw it there, and recorded in place of its entry; one drawn apart that was repainted or
///   resized while it was culled draws its own boxes anew;
/// - its own drawing (a label's text, say), a tint that it passes on, or children added to a group that is hidden or
///   that draws parts: its subtree is drawn anew where it stands, as a rebuild would draw it there, and recorded
///   again; its quads are put in place of the old ones by edits, and its entries in place of the old ones once the
///   pass is over;
/// - any other change (the scene's or a part's own drawing, a picture drawn in its parent's loop that turns, flips,
/// gains children or
///   is drawn otherwise, what the record cannot follow in what is drawn anew): the list is built anew from the tree
///   and recorded.
class FrameRecord {
public:
    FrameRecord();

    /// Called by every change that a node marks as redrawn, and by what reaches every node at once: the glyph atlas
    /// starting afresh (`noteEveryNode`). A frame is recorded only when none came in the frame before it.
    static void noteChange() {
        ++changes_;
        ++touches_;
    }
    static void noteEveryNode() {
        noteChange();
        ++resets_;
    }
    /// Called by a change of a node's looks or visibility, which the record follows. A scene that spoiled its record
    /// is not recorded again until something changes, of either kind: a label faded out, say, may be followed again
    /// once it shows.
    static void noteLooks() { ++touches_; }

    /// Writes this frame of `view` into `list`, which holds the frame that was recorded or last replayed. False when
    /// `list` is to be built anew; it may then have been written to.
    bool replay(DrawList& list, const Rect& view);
    /// Builds `list` anew from `scene`, and records it when the scene changed nothing but moves and looks in the frame
    /// before, as a frame that is to be replayed has.
    void rebuild(DrawList& list, Node& scene, const Rect& view);
    /// The quads that the last replay wrote, wholly or in part; none when nothing changed.
    std::size_t writtenQuads() const { return written_; }
    /// What of the record does not hold as its walks keep it, for the checks of replayed frames: empty when all does.
    /// The pass trusts it unchecked.
    std::string faultOfRecord() const;

    /// The record being made, while a rebuild records; null otherwise. Drawing notes its plain paths in it.
    static FrameRecord* recording() { return recording_; }

    /// A node that places its children, about to draw them and itself in `state`. It spoils the record unless it is
    /// drawn the plain way.
    void openGroup(const Node& node, const DrawState& state);
    /// The open group has just narrowed the clip of `list` to its box.
    void noteClip(const DrawList& list);
    /// The open group's node is drawn as a layer, which `list` has just begun (`DrawList::pushLayer`).
    void noteLayer(const DrawList& list);
    void closeGroup();
    /// The next group opened is a part of the open group's node (`Node::drawParts`), placed by its `partsToNode` and
    /// given its drawn colour as it stands.
    void notePart() {
        partNext_ = true;
        if (!open_.empty()) groups_[open_.back().group].drawsParts = true;
    }
    /// A picture drawn in its parent's loop, just added to `list` or left out of view; `visible` is whether its tint
    /// and size let it show at all.
    void notePicture(const Node& node, const DrawList& list, bool visible);
    /// A child that its parent left out of `list`, hidden or culled, under `parentToWorld`; or a part, after
    /// `notePart`.
    void noteHidden(const Node& node, const DrawList& list, const Affine& parentToWorld);
    /// What the open group draws itself, between these two: the boxes that `list` notes, unless it is a label.
    void beginOwn(DrawList& list);
    /// Called even when drawing spoiled the record.
    void endOwn(DrawList& list);
    /// A label's glyph boxes, just added to `list` with the upright transform `drawn`.
    void noteLabel(const GlyphMesh& mesh, const DrawList& list, const Affine& drawn);
    /// The pictures that the open group's node keeps and draws under transforms of their own, just added to `list`
    /// unless `inView` is false, in which case none of them is.
    void noteTurned(std::span<const DrawList::TurnedPicture> pictures, const DrawList& list, bool inView);
    /// The same for a node's one such picture, of a node that needs nothing made ready before it is placed
    /// (`Node::prepareTurned`), as a picture widget that turns itself keeps: the pass places it in its own loop while
    /// its node only moves, as a box's lines do in a dragged map.
    void noteTurnedAlone(const DrawList::TurnedPicture& picture, const DrawList& list);
    /// A stencil's shape is about to be drawn for the open group, a `ClippingNode`: the shape's node is no part of the
    /// scene, so its drawing is not recorded node by node but drawn again whole when the frame is replayed.
    void beginStencil() { recording_ = nullptr; }
    /// The shape has been drawn into `list`, which now clips the content to it.
    void noteStencil(const ClippingNode& node, const DrawList& list);
    /// The open group's stencil clips its content to nothing in `list`, so that drawing leaves the content out: it is
    /// drawn apart, placed by `state`, and recorded as hidden, so that it is followed once the clip comes into view.
    void noteEmptyStencil(const Node& node, const DrawState& state, const DrawList& list);
    /// The stencil has been lowered again, after the open group's content.
    void noteUnstencil(const DrawList& list);
    /// Drawing that the record cannot follow, for the reason `why`: the frame will be rebuilt next time.
    void spoil(std::string_view why);
    /// How many records were spoiled since the process began, by reason: the kind of node that drew as the record
    /// does not follow, or what it did.
    static const std::map<std::string, std::uint64_t, std::less<>>& spoils() { return spoils_; }

private:
    /// `Clip` follows the entry of a group that clips, and `Unclip` ends the group's subtree, inside it, so that a
    /// group left out leaves its clip out with it. `MoreGlyphs` follows a `Label` whose glyph boxes are more than
    /// `Entry::shown` has bits, for each further run of as many. `Stencil` follows the entry of a `ClippingNode` with
    /// a shape, and `Unstencil` ends its content, as `Clip` and `Unclip` do. A `CullingGroup` is one that culls its
    /// children or that its parent culls, which replaying checks apart from the common case. `Shapes` is a node's own
    /// drawing of quads that are not all upright boxes, as a gauge's sectors, whose places are not kept. `TurnedAlone`
    /// is a `Turned` picture noted by `noteTurnedAlone`. A `BoxedGroup` and a `BoxedCullingGroup` are a `Group` and a
    /// `CullingGroup` whose next entry is of their node's own boxes, which the pass places with them. `Layer` follows
    /// the entry of a group drawn as a layer, and `Unlayer` ends its subtree, as `Clip` and `Unclip` do.
    enum class Kind : std::uint8_t {
        Root,
        Group,
        CullingGroup,
        Part,
        Picture,
        Label,
        Boxes,
        Turned,
        TurnedAlone,
        Hidden,
        Clip,
        Unclip,
        Stencil,
        Unstencil,
        MoreGlyphs,
        Shapes,
        BoxedGroup,
        BoxedCullingGroup,
        Layer,
        Unlayer,
    };

    struct Entry {
        /// The node's spot (`nodeOf` gives the node), so that the pass reads where a node that moved stands without a
        /// line of the node; for a label, the edges of its kept glyph boxes, in `glyphEdges_`, after the box round
        /// them; for boxes, their looks, one for each, in `looks_`; for a turned picture, the picture as its node keeps
        /// it.
        const void* owner;
        /// The index among the groups of the one whose transform places this entry: for a label or boxes, that of
        /// its own node, whose own drawing they are.
        std::uint32_t group;
        Kind kind;
        /// A label's or a node's own boxes; on the first of a node's turned pictures, how many pictures it keeps,
        /// or 0 for more than `kMostTurnedCounted`.
        std::uint8_t boxes;
        /// Which of its boxes were drawn last frame, from the lowest bit: a picture has one, and `kCannotShow`,
        /// `kWasHidden` and `kHiddenItself` besides. For a group, the index of the entry after its subtree; for a clip,
        /// its index in `clips_`; for a stencil, its index in `stencils_`.
        std::uint64_t shown;
    };

    /// The node of an entry of a node, whose `owner` is its spot.
    static const Node& nodeOf(const Entry& entry) { return *spotOf(entry).node; }
    static NodeSpot& spotOf(const Entry& entry) {
        return *const_cast<NodeSpot*>(static_cast<const NodeSpot*>(entry.owner));
    }

    /// A group's drawing state as the last frame had it, and what of it changed this frame. What the pass reads and
    /// writes of a plain group that moved or stayed, in every frame, lies in its first 64 bytes, and the rest after
    /// them: laid out in the order its fields once had, what a moving label's group read ran over bytes 8 to 76 of its
    /// 96, and its colour, which only a repaint or what comes into view reads, lay between. A group that its parent
    /// culls reads its box, and its parent's node, as well; the entry of its clip or its layer reads its node in every
    /// frame, and so do its turned pictures once it moves or changes. The groups lie packed, not a line each: the pass
    /// walks them in order, and where every second line of them went unread it waited on the line of nearly every
    /// group.
    struct Group {
        Group() = default;
        Group(const Node* node, const Affine& world, Color color, std::uint8_t marks, bool hidden, bool upright)
            : world(world), marks(marks), hidden(hidden), upright(upright), node(node), color(color) {}

        Affine world;
        /// Its node's transform to its parent as last read, which lies in a later line of the node than its marks: a
        /// group is placed by it while only what holds it moves, and reads it again from its node when the node itself
        /// moves, worked out from the placement alone where it is `upright`.
        Affine own;
        /// Its node's, as the pass takes them, with `kTurnedMark`, `kCullsMark` and `kAsItWasMark`.
        std::uint8_t marks = 0;
        bool hidden = false;  ///< last frame, so that nothing of it can be taken as it stood
        /// Its node neither turns nor flips, so that a move of it is placed from the node's spot alone
        /// (`Node::placedUprightUnder`). A turn is marked, and a flip redraws.
        bool upright = false;
        /// Hidden last frame by its own node, not only with what holds it or by culling: it stays hidden until its
        /// node marks a repaint, as showing it does, which the pass finds without reading the node's visibility from
        /// the node itself.
        bool hiddenItself = false;
        /// Whether `box` is its node's box as `own` places it now: a group that its parent culls is tested by it while
        /// its node neither moves nor changes, as the boxes of a dragged map do, without placing its box again.
        bool boxKnown = false;
        /// Its node's size was empty, so that no culling leaves it out.
        bool boxEmpty = false;
        /// Its node drew parts when recorded, whose entries lie among its children's and may be of a hidden node as
        /// theirs are, so that a change of its children alone cannot be told from them.
        bool drawsParts = false;
        /// The groups and the edges of boxes that come after its subtree, so that a group still hidden passes over
        /// its subtree without reading it.
        std::uint32_t groupsAfter = 0;
        std::uint32_t edgesAfter = 0;
        Rect box;  ///< its node's content placed by `own`, in its parent's coordinates, while `boxKnown`
        const Node* node = nullptr;
        Color color;  ///< its state's, with what its parent passes on
        /// While hidden: blanks that stand in the list where its subtree's quads stood when it hid itself.
        std::uint32_t blanks = 0;
        /// While hidden: its node was repainted or resized meanwhile, as a bar that its parent culls may be, so that
        /// it does not show again as it was.
        bool changedHidden = false;
    };
    static_assert(offsetof(Group, edgesAfter) + sizeof(Group::edgesAfter) <= 64, "what the pass reads, first");

    /// What the pass knows of the first children of a group, up to the first that it cannot step over: children that
    /// hold no clip, layer, stencil, culling, part or figure, each of whose nodes is hidden by itself or draws all
    /// that it would where it lies in view. While none of their nodes is marked and the group stands where it stood,
    /// their quads stand as they stood, and stay in view or out of it as they were while the box round those drawn
    /// lies within the clip and the box round where the others would stand lies out of it; or, beside an edge of the
    /// clip, while each edge that crosses them stays where it was in the pass before, and along the other axis all of
    /// them lie within the clip, then and now. The boxes of a dragged map are such, up to a figure that one holds,
    /// which moves in every frame, and so are those that a map dragged sideways holds across the clip's upper or lower
    /// edge; the pass then reads a spot for each of their nodes and steps past their entries. Found when first met
    /// unmarked, and known only while every pass since has stepped over them: a pass that walked them may have
    /// changed them in any way. What every pass that meets the group reads and writes comes first, within a line.
    struct alignas(32) StillSubtree {
        /// The pass that last stepped over it, or found it still.
        std::uint32_t seen = 0;
        /// The pass before which it is not looked at again, once found not to be still.
        std::uint32_t retryAt = 0;
        /// The pass that last met its group's entry, and the clip that it met it under: the pass leaves what it holds
        /// in view or out of it as that clip has it, whether stepped over or walked.
        std::uint32_t clipPass = 0;
        Rect clip;
        DrawList::Edges bounds{};   ///< round their quads, as the list holds them
        DrawList::Edges outside{};  ///< round what they leave out of view, where it would stand
        std::uint32_t quads = 0;
        /// Where the pass goes on after them: the entry, group and edge after the group's subtree where all its
        /// children stand still, and those of the first that does not otherwise.
        std::uint32_t until = 0;
        std::uint32_t groupsUntil = 0;
        std::uint32_t edgesUntil = 0;
        /// Its nodes' spots in `stillSpots_`, in drawing order, so that a parent's is read before its children's.
        std::uint32_t spotsFrom = 0;
        std::uint32_t spotsTo = 0;
    };
    static_assert(offsetof(StillSubtree, clip) + sizeof(Rect) <= 32, "what every pass reads, within a line");
    /// The fewest entries to step over that it pays to look at: a label's group holds one.
    static constexpr std::ptrdiff_t kFewestStillEntries = 4;
    /// Passes until children found not to stand still are looked at again: after they changed or came to the clip's
    /// edge, and after they were found to hold what the pass cannot step over.
    static constexpr std::uint32_t kStillRetryAfterChange = 16;
    static constexpr std::uint32_t kStillRetryUnlike = 128;
    /// Passes after the record changed until any children are looked at.
    static constexpr std::uint32_t kStillsAfterRecord = 30;

    /// What replaying is doing: writing over the quads where they stand, or adding them anew from some entry on.
    struct Pass {
        DrawList& list;
        std::size_t next = 0;  ///< the quad that the entry at hand begins with
        std::uint32_t group = 0;
        std::size_t edge = 0;  ///< in `edges_`
        bool adding = false;
        /// The group whose children `inView` culls by, worked out for the first of them that the pass met.
        std::uint32_t culling = kNoGroup;
        std::optional<Rect> inView;
        std::size_t batch = 0;  ///< of the quad at hand, as turned pictures ask for it in order
    };

    /// A layer as the last frame drew it: where it stood, the clip around it, and the transform that placed what it
    /// holds within it, which its group's `Group::world` is between the layer's entries.
    struct LayerPlace {
        Affine inLayer;
        Vec2 offset;
        Rect outer;
    };
    /// A layer that the pass is within, from the quad at `first` of the list as it stood; `moved` while its batches
    /// are still to be placed where it now stands.
    struct OpenLayer {
        LayerPlace* place;
        std::size_t first;
        bool moved;
        /// The clips around it that moved: the quads within it are masked by its own clips alone, and are placed
        /// under a clip around it that moves by `DrawList::placeLayer`.
        std::size_t remasksAround;
    };

    struct OpenGroup {
        std::uint32_t group;
        std::uint32_t entry;
        bool clips;
        std::uint32_t stencil = kNoGroup;  ///< its index in `stencils_`, while its content is drawn
        LayerPlace* layer = nullptr;       ///< where it is drawn as a layer
    };

    /// A stencil as the last frame drew it: the clip that its shape's bounds gave the content, and the quads of the
    /// shape. Its quads are the shape's and, when the clip is not empty, the one that lowers the stencil again.
    struct StencilClip {
        Rect clip;
        std::uint32_t shapeQuads;
        bool hidden;  ///< its quads left the list with a hidden group, and are to come back with the shape
        /// Whether the list holds the quad that lowers it, which it does while its clip is not empty.
        bool lowered;
        /// Whether its content is in the record: drawn apart when the clip was empty, and recorded as hidden.
        bool contentKnown;
    };

    /// In `Group::marks` beside the node's own: the group culls its children, whose entries are then each checked.
    static constexpr std::uint8_t kCullsMark = 0x80;
    /// The same: its transform turns or shears, which a picture drawn in its loop cannot follow. Kept with the marks,
    /// so that a picture tests it with them.
    static constexpr std::uint8_t kTurnedMark = 0x40;
    static std::uint8_t turnedMarkOf(const Affine& world) { return world.isUpright() ? 0 : kTurnedMark; }
    /// The same, beside a repaint: the group shows again after it was hidden, its node unchanged since and drawn in
    /// the colour that it had, so that the boxes that its node draws itself look as they were last drawn.
    static constexpr std::uint8_t kAsItWasMark = 0x20;
    /// The same, in place of a move: the group stands where it stood within a layer that moved, or whose clip around
    /// it did, so that its quads stand where they stood and only those that come into view or leave it change. An
    /// entry's own function takes it as a move.
    static constexpr std::uint8_t kShiftedMark = 0x10;

    // A picture's bits in `Entry::shown`.
    static constexpr std::uint64_t kDrawn = 1;       ///< its quad is in the list
    static constexpr std::uint64_t kCannotShow = 2;  ///< its tint or size lets it show nowhere
    static constexpr std::uint64_t kWasHidden =
        4;  ///< it was hidden, so where it stands and how it looks are not known
    /// Beside `kWasHidden`: hidden by its own node, not with what holds it nor by culling, so that it stays out of the
    /// list until its node marks a repaint, as showing it does. The pass tells as much from the entry and the spot
    /// that it reads anyway, without the node's own line.
    static constexpr std::uint64_t kHiddenItself = 8;
    /// Beside `kHiddenItself`: its quad was drawn when it hid, and a blank stands in its place in the list.
    static constexpr std::uint64_t kBlanked = 16;

    static bool isGroup(Kind kind) {
        return kind == Kind::Root || kind == Kind::Group || kind == Kind::CullingGroup || kind == Kind::Part ||
               kind == Kind::BoxedGroup || kind == Kind::BoxedCullingGroup;
    }
    /// A group's entry whose parent's loop draws it.
    static bool isChildGroup(Kind kind) {
        return kind == Kind::Group || kind == Kind::CullingGroup || kind == Kind::BoxedGroup ||
               kind == Kind::BoxedCullingGroup;
    }
    static bool isLabel(Kind kind) { return kind == Kind::Label || kind == Kind::MoreGlyphs; }
    /// An entry of quads of its own: a picture's, a label's or a node's own. A stencil's shape is told apart.
    static bool drawsQuads(Kind kind) {
        return kind == Kind::Picture || isLabel(kind) || kind == Kind::Boxes || kind == Kind::Turned ||
               kind == Kind::TurnedAlone || kind == Kind::Shapes;
    }
    /// The bits of `Entry::shown` of that many boxes, all drawn.
    static std::uint64_t allBoxesOf(std::size_t count) {
        return count == kMostBoxes ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    }
    /// The index of the entry after the subtree of a group's entry, or after any other entry.
    std::size_t afterSubtree(const Entry& entry) const {
        return isGroup(entry.kind) ? entry.shown : static_cast<std::size_t>(&entry - entries_.data()) + 1;
    }
    /// The boxes that a label's or a node's `Entry::shown` says were drawn.
    /// Mostly a run of boxes from the first, as all of a label that shows whole: counted by one bit scan, where a
    /// build for any processor counts the bits of any other mask by a call of some twenty instructions.
    static std::size_t quadsOf(std::uint64_t shown) {
        const bool run = (shown & (shown + 1)) == 0;
        return static_cast<std::size_t>(run ? std::countr_one(shown) : std::popcount(shown));
    }
    /// The most turned pictures of a node that its first entry counts, so that the replay steps past them at once.
    static constexpr std::size_t kMostTurnedCounted = 255;
    /// A label with more glyph boxes than `Entry::shown` has bits is recorded in entries of that many, one after
    /// another.
    static constexpr std::size_t kMostBoxes = 64;
    static constexpr std::uint32_t kNoGroup = ~std::uint32_t{0};
    static constexpr std::uint32_t kNoRemask = ~std::uint32_t{0};

    bool redraw(DrawList& list);
    /// Writes again the entries from `from` up to `end`, which begin and end subtrees; false when the list is to be
    /// built anew.
    bool passOver(Pass& pass, Entry* from, const Entry* end);
    void begin();
    void end(const DrawList& list);
    /// Points the labels' entries at copies of their edges in `glyphEdges_`, from wherever they point: a label's mesh,
    /// or the copies before.
    void keepGlyphEdges();
    /// What `keepGlyphsOf` puts before a label's edges: the box round them as kept before them already, worked out,
    /// or none (`DrawList::kUnknownBounds`).
    enum class Bounds : std::uint8_t { Kept, Found, Unknown };
    /// Copies the edges of a label's entry to the end of `kept`, which has room for them, after the box round them
    /// (`DrawList::edgesRound`), and points the entry at the copies; and their colours, `colors` or white where
    /// none are known, to the end of `keptColors`, where they stand as the edges do in `kept`.
    static void keepGlyphsOf(Entry& entry, std::vector<DrawList::Edges>& kept, std::vector<Color>& keptColors,
                             Bounds bounds, const Color* colors);
    /// The colours of the glyphs whose edges a label's entry points at in the mesh of `node`, the label's node, as
    /// `GlyphMesh::boxColors` gives them; null where it points elsewhere, or the node keeps no mesh of its glyphs.
    static const Color* meshColorsOf(const Entry& entry, const Node& node);
    /// The colours kept for the glyphs of a label's entry, beside their edges; null where it points at its mesh's.
    const Color* keptColorsOf(const Entry& entry) const {
        const auto* edges = static_cast<const DrawList::Edges*>(entry.owner);
        const bool kept = edges >= glyphEdges_.data() && edges < glyphEdges_.data() + glyphEdges_.size();
        return kept ? glyphColors_.data() + (edges - glyphEdges_.data()) : nullptr;
    }

    /// The boxes of the node of the group at hand, `group`, whose entry they follow, placed with it where it moved
    /// (`moved`) or stayed, as their own case would place them: stepped past where it stayed, and placed by
    /// `redrawUprightBoxes` where it moved upright. False where they are left to their own case, which then finds what
    /// it found.
    [[gnu::always_inline]] bool takeOwnBoxes(Pass& pass, const Entry& boxes, const Group& group, bool moved,
                                             std::size_t& next, std::size_t& written);
    /// Whether the first children of the group at hand, `group`, whose entry is `entry` and which stayed where it
    /// stood, stand as the last frame drew them from quad `next` and edge `edge` on: what to step over, or null where
    /// they are to be walked.
    [[gnu::always_inline]] const StillSubtree* standsStill(const DrawList& list, const Entry& entry,
                                                           std::uint32_t group, std::size_t next, std::size_t edge);
    /// Looks at the children as `standsStill` would step over them, and keeps what it finds in `still`.
    [[gnu::noinline]] bool findStill(const DrawList& list, const Entry& entry, std::uint32_t group, std::size_t next,
                                     std::size_t edge, StillSubtree& still);
    bool stillSpotsUnmarked(const StillSubtree& still) const;
    /// Whether what `still` holds lies in view or out of it as it did under `before`, the clip of the pass before, or,
    /// where that is not known (null), whether it lies in view or out of it whole.
    static bool stillInView(const DrawList& list, const StillSubtree& still, const Rect* before);
    /// Forgets all that was found to stand still, as the record changed, and looks for none for a while.
    void forgetStills();
    /// Before each pass: forgets what was found where the record changed, and makes room once the record has stood.
    void readyStills();
    bool redrawGroup(Pass& pass, Entry*& entry);
    /// Where a group that moved, or whose holder did, stands now under `parentToWorld`, `spot` being its node's spot
    /// with its marks as yet unread.
    [[gnu::always_inline]] static Affine placedAgain(Group& group, const NodeSpot& spot, const Affine& parentToWorld);
    /// A group's node's transform to its parent, as `Group::own` keeps it.
    static Affine ownTransform(const Group& group, const NodeSpot& spot);
    /// Keeps in `group` its upright node's box as placed by its transform, reading the transform again where the node
    /// moved, for the culling of a group that its parent culls.
    static void keepBox(Group& group, const NodeSpot& spot);
    void hideSubtree(Pass& pass, Entry*& entry);
    /// Takes the entries after `entry` up to `last` as hidden, stepping the pass past their groups and boxes, and gives
    /// the quads that they had in the list.
    std::size_t hideEntries(Pass& pass, Entry* entry, const Entry* last);
    bool redrawPicture(Pass& pass, Entry& entry);
    bool redrawLabel(Pass& pass, Entry*& entry);
    /// Draws the label whose first entry is at hand anew, for all its entries, and steps to the last of them.
    bool drawLabelAnew(Pass& pass, Entry*& entry, const Affine& drawn);
    /// Gives the glyphs of the label whose first entry is at hand the colours that its tint now gives them, and places
    /// them again where it moved, when the same glyphs show; steps to its last entry. False, with the pass where it
    /// stood, where the label is to be drawn anew.
    bool retintLabel(Pass& pass, Entry*& entry, const Affine& drawn);
    /// Puts in `shownParts_` which boxes of each entry of the label whose first entry is at hand show, placed by
    /// `drawn`, and steps to its last entry; gives its entries.
    std::span<Entry> findShownGlyphs(Pass& pass, Entry*& entry, const Affine& drawn);
    /// Whether the boxes of these entries that now show, `shown`, were all drawn last frame: boxes that only left the
    /// view are dropped without drawing their node anew.
    static bool leaveOnly(std::span<const Entry> parts, std::span<const std::uint64_t> shown);
    /// Places again, by `upright`, each of the boxes that showed and still shows, `now` of `was`, and drops those that
    /// left. `leaving` counts the quads left out of view where the pass stands that are still to be dropped, so that
    /// the entries of a label drop them in one edit; the caller drops what it holds at the end.
    void keepShownBoxes(Pass& pass, std::span<const DrawList::Edges> boxes, std::uint64_t was, std::uint64_t now,
                        const Affine& upright, std::size_t& leaving);
    bool redrawBoxes(Pass& pass, Entry& entry);
    /// Writes the boxes of a node that only moved, upright, where some come into view: those that stay placed where
    /// they stand, those that come in written from their looks, and those that leave dropped, `shown` being those in
    /// view now.
    void bringBoxesIn(Pass& pass, Entry& entry, std::span<const DrawList::Edges> boxes, std::uint64_t shown);
    /// Draws a node of shapes anew when it or what places it changed, and patches it in or edits it in place.
    bool redrawShapes(Pass& pass, Entry& entry);
    /// Narrows the list's clip to the group's box, as drawing it does, and notes the quads within a clip that moved.
    bool redrawClip(Pass& pass, const Entry& entry);
    void endClip(Pass& pass);
    /// A layer's entry: its group, placed as any other, stands where the layer does, and what it holds moves only
    /// where the transform within it changed.
    void redrawLayer(Pass& pass, const Entry& entry);
    void endLayer(Pass& pass);
    /// Places the batches of the open layers that moved, from their first quads up to `pass.next`.
    void placeOpenLayers(Pass& pass);
    /// The clips that moved around the innermost layer that the pass is within, or all that moved outside a layer.
    std::size_t remasksAroundLayer() const { return layersOpen_.empty() ? 0 : layersOpen_.back().remasksAround; }
    /// Draws the shape again apart and writes it over the last frame's where it differs, and stands within the
    /// stencil's clip as drawing it does.
    bool redrawStencil(Pass& pass, Entry*& entry);
    /// Places again the shape of a stencil whose shape is a bare picture that at most moved, under `group`, and puts in
    /// `clip` what it clips the content to: all that drawing it apart would find, for less. False where it cannot, and
    /// the shape is then drawn apart, which puts its quad in place whatever this wrote over it.
    bool moveShape(Pass& pass, const StencilClip& stencil, const Node& shape, std::uint8_t marks, const Group& group,
                   Rect& clip);
    /// The mask under which the shape of `node`'s stencil is drawn where the pass stands.
    static DrawList::Mask raisedMask(const Pass& pass, const ClippingNode& node);
    /// Puts the shape that `own_` holds in place of the stencil's old one, by edits, when it has come into view or
    /// left it.
    void replaceShape(Pass& pass, StencilClip& stencil, const ClippingNode& node);
    /// Takes the stencil's content, under an empty clip, as hidden, and steps to its last entry.
    void hideStencilContent(Pass& pass, Entry*& entry);
    void endStencil(Pass& pass, const Entry& entry);
    /// Whether the entry of a child is one that its parent now culls; `upright` when its node is placed upright.
    bool isCulled(Pass& pass, const Entry& entry, bool upright = false);
    /// What the parent of the entry of a child sees of its own coordinates, by which it culls its children; null
    /// when it culls none.
    [[gnu::always_inline]] const Rect* cullingView(Pass& pass, const Entry& entry);
    void noteTurnedAs(Kind kind, std::span<const DrawList::TurnedPicture> pictures, const DrawList& list, bool inView);
    /// Places again the pictures of the node whose first is at hand, all of them, and steps to the last.
    bool redrawTurned(Pass& pass, Entry*& entry);
    /// The same for pictures whose node, `group`'s, has only moved since the last frame, from the first that
    /// `moveTurnedRun` stopped at, or from the first when the node shows nothing: `shows` is what its
    /// `prepareTurned` gave.
    void moveTurned(Pass& pass, std::span<Entry> parts, const Group& group, bool shows);
    /// Writes again the corners of such pictures, of a node that shows, for as long as none of them comes into view
    /// or leaves it, and gives how many it went through.
    std::size_t moveTurnedRun(Pass& pass, std::span<const Entry> parts, const Group& group);
    /// Puts the quad of a turned picture that did not show where it showed, or does not now, where the pass stands.
    void replaceTurned(Pass& pass, Entry& part, const DrawState& state, bool shows);
    /// Puts an entry's one quad, `drawn` or null, where the pass stands: over the last frame's where both are of one
    /// material, which `sameMaterial` tells of the last frame's, and otherwise by an edit.
    void replaceOne(Pass& pass, bool wasDrawn, bool sameMaterial, const Quad* drawn,
                    const DrawList::Material& material);
    /// Draws the node of a label or of boxes anew: added to the list when adding, or else into a list of its own that
    /// is copied over its quads when it draws the same boxes of the same materials, and otherwise begins adding.
    /// `shown` is a label's boxes in view, for each of its entries from `entry` on; `kept` is where a node's own
    /// boxes are kept, null for a label and for shapes, which may come and go in number.
    bool drawOwnAnew(Pass& pass, Entry& entry, std::span<const std::uint64_t> shown, DrawList::Edges* kept);
    void startAdding(Pass& pass);
    /// Spoils the record for a node of a kind that draws otherwise.
    void spoilBy(const Node& node);
    /// Which of a label's boxes show, placed by `drawn`.
    static std::uint64_t shownOf(const Group& label, const DrawList& list, const Affine& drawn,
                                 std::span<const DrawList::Edges> boxes);
    /// Drops `removed` quads where the pass stands, and adds `added` there.
    void edit(Pass& pass, std::size_t removed, const QuadRange& added, const DrawList::Material& material);
    /// The same under `mask` rather than the one where the pass stands.
    void edit(Pass& pass, std::size_t removed, const QuadRange& added, const DrawList::Material& material,
              const DrawList::Mask& mask);
    void applyEdits(Pass& pass);
    void clearEdits();
    /// Takes the entry as hidden, as a hidden group's subtree is: it draws nothing, and nothing of it is known to
    /// stand as it stood. Gives the quads that it had in the list.
    std::size_t hide(Entry& entry);
    /// Whether `count` quads that hide with their own node may leave blanks in their place: while the blanks in the
    /// list are at most half of it, or a few.
    bool mayBlank(const Pass& pass, std::size_t count) const {
        return !pass.adding && blanks_ + count <= std::max(kFewBlanks, pass.list.quads().size() / 2);
    }
    /// Puts `count` blanks in place of as many quads from the one at hand on.
    void blank(Pass& pass, std::size_t count);
    /// Blanks that have left the list, or are about to.
    void dropBlanks(std::size_t count) { blanks_ -= std::min(blanks_, count); }

    /// A group whose subtree was recorded again while the pass went on over the old one, or a run of its children:
    /// where the old one lies in the record, from its group's entry, group and first edges to the ends of its
    /// subtree, or of the run, which may hold none, and where the new one lies among the `retree` vectors. Its
    /// entries there name the group at `groupsFrom`, a copy of the parent's, for the parent, whose own index is
    /// `parent` and whose entry is `parentEntry`, and the groups after it for their own.
    struct Retree {
        std::uint32_t parent, parentEntry;
        std::uint32_t entry, entryEnd;
        std::uint32_t group, groupEnd;
        std::uint32_t edge, edgeEnd;
        std::uint32_t entriesFrom, entriesTo;
        std::uint32_t groupsFrom, groupsTo;
        std::uint32_t edgesFrom, edgesTo;
        std::uint32_t clipsFrom, stencilsFrom;
    };
    /// Draws the subtree of the group at hand anew where the pass stands, as its parent's loop would draw it there,
    /// recording it, and puts its quads in place of the old ones; steps to the last entry of the old subtree. False
    /// when the record cannot follow what it drew, or the group is the scene or a part, which no parent's loop draws.
    [[gnu::cold]] bool recordAgain(Pass& pass, Entry*& entry);
    /// Whether the children of the group whose entry is `entry` that were not added since it was recorded are among
    /// those that the record holds, in the same order, and its subtree holds nothing but its children and its clip.
    bool childrenStayInOrder(const Entry& entry, const Group& group) const;
    /// Writes again the subtree of the group at hand, whose children came or went and which now stands as `group`
    /// says: the children that stayed as any others, and each run of those added and removed between two of them by
    /// `recordChildrenRun`. Steps to the last entry of the old subtree.
    [[gnu::cold]] bool recordChildren(Pass& pass, Entry*& entry);
    /// Records where it stands the node of a `Kind::Hidden` entry that now shows, as its parent's loop draws it, in
    /// place of the entry. False for a part, which its node draws.
    bool recordShown(Pass& pass, Entry& entry);
    /// Takes a hidden node as one whose subtree is recorded when it shows.
    void noteLeftOut(const Node& node);
    /// Puts the children `added` in place of the entries from `from` up to `end`, where the pass stands, under the
    /// group whose entry is `holder` and whose index is `holderGroup`.
    bool recordChildrenRun(Pass& pass, const Entry& holder, std::uint32_t holderGroup, Entry* from, Entry* end,
                           std::span<const std::unique_ptr<Node>> added);
    /// The most subtrees recorded in place in one pass. Putting each in place walks down to it from the scene, and
    /// all of them move what the record holds after the first, so that many in one frame, as a screenful of hidden
    /// groups shown at once, cost more than building the frame anew, which draws each node once.
    static constexpr std::size_t kMostRetrees = 32;
    /// Draws with `draw` where the pass stands, recording it under a copy of `holder` as the open group, in place of
    /// the `removed` quads of the old entries that `retree` names, which the pass has passed over; false when it
    /// cannot follow what was drawn, or the pass has recorded `kMostRetrees` already.
    bool recordInPlace(Pass& pass, Retree& retree, const Group& holder, std::size_t removed, std::size_t nodes,
                       BorrowedCall<DrawList&> draw);
    /// Takes the subtrees recorded again in this pass into the record, in place of the old ones.
    [[gnu::cold]] void putRetrees();
    /// Numbers the new subtree of `retree` for where it goes, once the subtrees before it have moved what follows
    /// them by these, under the group whose index is then `parent`, and takes its clips, stencils and glyph edges
    /// after the others.
    void numberRetree(const Retree& retree, std::int64_t entriesBefore, std::int64_t groupsBefore,
                      std::int64_t edgesBefore, std::int64_t parent);
    /// Moves the ends of the groups that hold the old subtree of `retree` by as much as the new one differs from it:
    /// the parent of a run of children and the groups that hold it, found from the scene down.
    void shiftHolders(const Retree& retree, std::int64_t entriesBy, std::int64_t groupsBy, std::int64_t edgesBy);
    /// Numbers the clips and stencils in drawing order, as recording numbers them, dropping those of no entry.
    void numberClipsInOrder();

    /// How far the record had come, to go back to when what a hidden node drew cannot be followed.
    struct Marker {
        std::size_t entries;
        std::size_t groups;
        std::size_t edges;
        std::size_t open;
        std::size_t quads;
    };
    Marker markerHere() const;
    void backTo(const Marker& marker);
    /// Draws into `hidden_`, within the clip of `list`, what `draw` draws there, and records it as hidden; false, with
    /// none of it recorded, when the record cannot follow it.
    bool drawApart(const DrawList& list, BorrowedCall<> draw);
    /// Draws a hidden node into `hidden_` as if it showed, under the open group.
    void drawHidden(const Node& node, const Affine& parentToWorld);
    /// The most nodes of a hidden subtree that are drawn apart to be recorded.
    static constexpr std::size_t kMostNodesDrawnHidden = 32;
    /// The most nodes of the children that their parents cull that are drawn apart in one record: the boxes of a
    /// large map of the puzzle hold about 250.
    static constexpr std::size_t kMostCulledNodesDrawn = 512;
    /// Whether a hidden node, or one that its parent culls, is drawn apart to be recorded as hidden.
    bool followsHidden(const Node& node) const;
    bool followsCulled(const Node& node);
    /// Whether `node` and what it holds are at most `nodesLeft` nodes, which it counts down.
    static bool fitsIn(const Node& node, std::size_t& nodesLeft);
    DrawState stateOf(const Group& group) const;

    static inline std::uint64_t changes_ = 0;
    static inline std::uint64_t touches_ = 0;
    static inline std::uint64_t resets_ = 0;
    static inline FrameRecord* recording_ = nullptr;
    static inline std::map<std::string, std::uint64_t, std::less<>> spoils_;

    std::vector<Entry> entries_;
    std::vector<OpenGroup> open_;  ///< the groups whose drawing has begun and not ended, innermost last
    std::vector<Group> groups_;
    std::vector<DrawList::Edges> edges_;  ///< the boxes of nodes that draw their own, in their own coordinates
    /// The labels' glyph boxes, copied from their meshes once the record holds: side by side in the order in which the
    /// pass reads them, instead of each in a block of its own.
    std::vector<DrawList::Edges> glyphEdges_;
    /// Their colours, not premultiplied, each where its box's edges stand in `glyphEdges_`: a label whose tint alone
    /// changed is recoloured from them rather than from its mesh, which lies in two lines that the pass reads for
    /// nothing else, one after the other.
    std::vector<Color> glyphColors_;
    std::vector<Rect> clips_;  ///< the clip within each group that clips, as the last frame had it
    /// The layers, where entries point at them, as they do not move. Those of entries that are recorded again stay
    /// until the scene is recorded anew, which a record of too many begins.
    std::deque<LayerPlace> layers_;
    static constexpr std::size_t kMostLayers = 256;
    std::vector<OpenLayer> layersOpen_;
    std::vector<StencilClip> stencils_;
    DrawList::BoxNotes notes_;
    DrawList own_;                           ///< a node's own drawing, drawn apart to be patched in
    DrawList hidden_;                        ///< what a hidden node would draw, drawn apart to be recorded
    std::vector<DrawList::Edit> edits_;      ///< where quads come into the list or leave it, as the pass found them
    std::vector<DrawList::Remask> remasks_;  ///< the quads of the clips that moved, as the pass found them
    /// For each clip that the pass is within, innermost last, its index in `remasks_`, or `kNoRemask`.
    std::vector<std::uint32_t> clipsOpen_;
    std::size_t remasksOpen_ = 0;
    std::vector<std::uint64_t> shownParts_;                    ///< a label's boxes in view, an entry's in each
    std::vector<Color> tints_;                                 ///< room for `retintLabel`
    std::array<Quad, DrawList::BoxNotes::kMost> comingQuads_;  ///< room for `bringBoxesIn`
    std::size_t notedQuads_ = 0;
    bool labelNoted_ = false;
    bool turnedNoted_ = false;
    bool partNext_ = false;
    bool drawingOwn_ = false;
    bool drawingHidden_ = false;
    /// While `recordInPlace` draws: a node hidden itself is then left out, to be recorded when it shows.
    bool recordingInPlace_ = false;
    std::size_t culledNodesLeft_ = 0;  ///< of `kMostCulledNodesDrawn`, in the record being made
    bool spoiled_ = false;
    std::size_t written_ = 0;
    /// Blanks in the list, where nodes hid themselves (`kBlanked`, `Group::blanks`).
    std::size_t blanks_ = 0;
    static constexpr std::size_t kFewBlanks = 256;

    bool holds_ = false;
    std::uint64_t recordedResets_ = 0;
    /// Where the last frame left off, to tell whether the next one has changed only by moves and looks.
    std::uint64_t seenChanges_ = 0;
    std::uint64_t recordedChanges_ = 0;  ///< the count of `changes_` when the record was begun
    /// Whether the last frame was written again in place, and whether the rebuild of this one is to record though the
    /// scene changed since the frame before.
    bool replayed_ = false;
    bool recordsAtOnce_ = false;
    /// The count of `touches_` at which the scene spoiled a record.
    std::uint64_t spoiledTouches_ = ~std::uint64_t{0};
    std::uint64_t recordedTouches_ = 0;

    /// For each group, what `standsStill` found of its children, and the spots that it reads; the passes' count.
    std::vector<StillSubtree> stills_;
    std::vector<const NodeSpot*> stillSpots_;
    static constexpr std::size_t kStillSpotsPerEntry = 2;
    /// From 1, so that no pass follows the one that a subtree not yet looked at was seen in (`StillSubtree::seen`).
    std::uint32_t passes_ = 1;
    /// Whether the record changed since `stills_` was made; and whether they are to be made again once the passes
    /// come to `stillsFrom_`, which none are looked for before.
    bool stillsStale_ = true;
    bool stillsAwaited_ = true;
    std::uint32_t stillsFrom_ = 0;

    /// The subtrees recorded again in this pass, in drawing order, and what they recorded.
    std::vector<Retree> retrees_;
    std::vector<Entry> retreeEntries_;
    std::vector<Group> retreeGroups_;
    std::vector<DrawList::Edges> retreeEdges_;
    std::vector<Rect> retreeClips_;
    std::vector<StencilClip> retreeStencils_;
    DrawList retreeList_;                      ///< a subtree drawn anew, to be put in place of its old quads
    std::vector<DrawList::Edges> glyphSpare_;  ///< room for `keepGlyphEdges`
    std::vector<Color> glyphColorsSpare_;
    /// Room for `numberClipsInOrder`: the clips and stencils in their new order, and each stencil's new number.
    std::vector<Rect> clipsInOrder_;
    std::vector<StencilClip> stencilsInOrder_;
    std::vector<std::uint32_t> stencilNumbers_;
    /// What the subtrees put in place of others left behind, unread: clips and stencils, and glyph edges, which are
    /// numbered or copied again once they are as many as those read.
    std::size_t droppedClips_ = 0;
    std::size_t droppedGlyphs_ = 0;
    /// Whether some label's entry still points at its mesh's edges, since there was no room for a copy.
    bool glyphsElsewhere_ = false;

    /// The looks that the entries of boxes point at.
    LookBlocks looks_;
    LookBlocks looksSpare_;  ///< room for `keepBoxLooks`
    /// The looks of boxes that the subtrees put in place of others left behind, unread, until they are as many as
    /// those read, and more than `kMostLooksLeft`: a list's rows hold few boxes, and would otherwise have them all
    /// copied every few frames.
    std::size_t droppedLooks_ = 0;
    static constexpr std::size_t kMostLooksLeft = 4096;
    /// Copies the looks that the entries of boxes point at side by side, and points them at the copies.
    void keepBoxLooks();
};

}  // namespace kingdom
