#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/prefetch.h"
#include "engine/geometry.h"
#include "engine/render/blend.h"
#include "engine/render/corner_placing.h"
#include "engine/render/quad_store.h"

namespace kingdom {

class Shader;
class Texture;
struct SpriteFrame;

/// How a node is drawn. To place or tint a part differently, change a copy.
struct DrawState {
    Affine transform;  ///< to world coordinates
    Color color;       ///< tint and opacity, not premultiplied
    Blend blend;
    const Shader* shader = nullptr;
    bool gray = false;
};

/// One frame's drawing as plain data: quads in world coordinates, merged into batches while the texture and state
/// stay the same. It needs no graphics context and keeps its memory from frame to frame.
/// It points at textures and shaders without owning them, so it is to be drawn before the scene changes.
class DrawList {
public:
    enum class Stencil {
        Test,   ///< colour, where the stencil is at the batch's level
        Raise,  ///< no colour; raises the stencil from the batch's level by one
        Lower,  ///< no colour; lowers it from the batch's level by one
    };

    struct Material {
        const Texture* texture = nullptr;  ///< null for plain colour
        const Shader* shader = nullptr;
        Blend blend;
        bool gray = false;

        bool operator==(const Material&) const = default;
    };

    /// The reach of a clip that holds everything: the clip within a layer before any of its own, and what the quad
    /// that raises or lowers a stencil covers there, since the view in its coordinates moves with it.
    static constexpr Rect kEverywhere{-1e7f, -1e7f, 2e7f, 2e7f};

    struct Mask {
        /// In the coordinates of the batch's quads: those of the world, or of the layer that it lies in.
        Rect clip;
        Stencil stencil = Stencil::Test;
        int level = 0;
        float alphaThreshold = 0;  ///< while the stencil is written, pixels at or below it are left out
        /// Within a layer (`pushLayer`): where the layer stands, which is added to every corner of the batch's quads
        /// as they are drawn, and the clip around the layer, in the world, which the batch is clipped to as well.
        Vec2 offset;
        Rect outer = kEverywhere;
        /// Which layer, so that the batches of two that stand alike, one after the other, are not merged: one of them
        /// may move alone.
        const void* layer = nullptr;

        bool operator==(const Mask&) const = default;
        /// The same place in the world, with that clip and stencil.
        Mask with(const Rect& clip, Stencil stencil, int level, float alphaThreshold = 0) const {
            Mask mask = *this;
            mask.clip = clip;
            mask.stencil = stencil;
            mask.level = level;
            mask.alphaThreshold = alphaThreshold;
            return mask;
        }
        /// No clip within the world is as wide as the one that holds everything.
        bool layered() const { return outer.width != kEverywhere.width; }
        /// Where the batch can show, in the world.
        Rect worldClip() const {
            if (!layered()) return clip;
            return Rect{clip.x + offset.x, clip.y + offset.y, clip.width, clip.height}.intersection(outer);
        }
    };

    /// The looks of a run of quads drawn together.
    struct Batch {
        Material material;
        Mask mask;
    };
    /// Where a batch's quads stand in the list, and which of the list's looks are theirs. The looks, 96 bytes, stay
    /// where they were made, and each batch has looks of its own: when quads come and go all along the list, the
    /// batches behind the edits shift among the batches and onto their quads' new places, and moving one then moves
    /// these 16 bytes in one dense array, not its looks as well.
    struct Place {
        std::size_t firstQuad = 0;
        std::uint32_t quadCount = 0;
        std::uint32_t looks = 0;

        std::size_t end() const { return firstQuad + quadCount; }
    };
    static_assert(sizeof(Place) == 16);

    /// The edges of an upright box, which are all that its corners need: left and right may be the other way round
    /// under a mirroring transform, and so may bottom and top.
    struct Edges {
        float left;
        float right;
        float bottom;
        float top;
    };

    /// How a box that a node draws itself looks, whether or not it was in view: its material, its region of the
    /// texture in fractions of its size, and its colour as drawn, premultiplied. Enough, with its edges, to write its
    /// quad again while the node neither changes nor turns.
    struct BoxLooks {
        Material material;
        Rect uv;
        Color color;
    };

    /// The boxes that a node draws itself, noted while a frame is recorded: each one's edges in the node's own
    /// coordinates, its looks, and whether it was added. Drawing of any other kind, or with another transform, leaves
    /// them not followed.
    struct BoxNotes {
        static constexpr std::size_t kMost = 64;  ///< as many as `shown` has bits

        Affine transform;  ///< the node's, to the world
        std::vector<Edges> boxes;
        std::vector<BoxLooks> looks;  ///< one for each of `boxes`
        std::uint64_t shown = 0;
        bool followed = true;
        /// Some of them are quads of other shapes (`addQuad`), or the node said that it draws such (`noteShapes`):
        /// their places are not kept, and the node is drawn anew whenever it or what places it changes.
        bool shapes = false;

        void start(const Affine& nodeToWorld) {
            transform = nodeToWorld;
            boxes.clear();
            looks.clear();
            shown = 0;
            followed = true;
            shapes = false;
        }
    };

    using Corners = kingdom::Corners;

    /// What places the pictures of one node (`DrawList::placing`).
    using Placing = CornerPlacing;
    Placing placing(const Affine& toWorld) const { return {toWorld, cull_}; }

    /// A picture that a node draws under a transform of its own, such as a part of a jointed figure, which may turn,
    /// scale and skew it. The node keeps it where it stays put, its corners already placed within the node, so that
    /// drawing and the frame's record alike only place four points by the node's transform, and the record can place
    /// it again from what the node worked out last, without drawing the node. One cache line, and aligned to one, so
    /// that the replay's asking for a picture ahead brings in the whole of it: its texture coordinates had lain in the
    /// next line.
    struct alignas(kCacheLine) TurnedPicture {
        const Texture* texture = nullptr;  ///< null when it shows nothing, as for a rectangle without area
        Corners corners;                   ///< of its rectangle, in the node's coordinates
        Rect uv;                           ///< the region of the texture, in fractions of its size
        float opacity = 1;                 ///< a share of the node's, at most 1
        bool additive = false;             ///< blended so, whatever the node's blending

        /// Places `rect`, of the picture's own coordinates, within the node by `toNode`: its origin, and from there
        /// its two sides, as a figure's parts are placed once a pose.
        void place(const Affine& toNode, const Rect& rect) {
            const Vec2 origin = toNode.apply(rect.origin());
            const Vec2 across{toNode.a * rect.width, toNode.b * rect.width};
            const Vec2 up{toNode.c * rect.height, toNode.d * rect.height};
            corners[0] = origin;
            corners[1] = origin + across;
            corners[2] = origin + across + up;
            corners[3] = origin + up;
        }
    };
    static_assert(sizeof(TurnedPicture) == kCacheLine);

    /// With this threshold a stencil's shapes count whole, transparent pixels included.
    static constexpr float kNoAlphaTest = -1;

    /// Empties the list for a picture of that part of the world.
    void reset(const Rect& view);
    /// Empties it for drawing apart what `other` would draw at the point it has reached: its view, seen through its
    /// clip as it stands.
    void resetWithin(const DrawList& other);
    /// The same under the whole of its mask as it stands, stencils and their level included, so that the batches
    /// begun are those that drawing into `other` there would begin.
    void resetUnder(const DrawList& other) {
        reset(other.view_);
        setMask(other.mask_);
    }

    // Coordinates are the node's own. What lies out of view or is fully transparent is dropped.

    /// Stretches `region` of the texture, in pixels from its top left corner, over `rect`.
    void addPicture(const DrawState& state, const Texture& texture, const Rect& region, const Rect& rect);
    /// Nothing for an empty frame.
    void addPicture(const DrawState& state, const SpriteFrame& frame, const Rect& rect);
    /// A piece of a picture cut in pieces, as a nine-slice's: its region of the texture, in pixels from the top left
    /// corner, and the rectangle it is stretched over.
    struct Slice {
        Rect region;
        Rect rect;
    };
    /// As `addPicture` for each of `slices` in turn, to the bit, with the material, the batch and the notes settled
    /// once for all of them rather than for each.
    void addSlices(const DrawState& state, const Texture& texture, std::span<const Slice> slices);
    /// As `addPicture`, for a caller that keeps `uv`, the region in fractions of the texture's size.
    void addMappedPicture(const DrawState& state, const Texture& texture, const Rect& uv, const Rect& rect) {
        addBox(state, &texture, rect, uv, state.color);
    }
    /// As `addMappedPicture` over the rectangle from the origin to `size`, for an upright transform, a tint of
    /// `color` and otherwise the looks of a default state. It needs no state, for a caller that has none at hand.
    void addPlainPicture(const Texture& texture, const Rect& uv, const Affine& upright, Size size, Color color) {
        if (canShow(color, size)) addUpright({&texture}, upright, {Vec2{}, size}, uv, color);
    }
    /// Whether a picture of that tint and size shows anywhere: one that is transparent or has no area adds nothing.
    bool canShow(Color color, Size size) const { return !isInvisible(color) && size.width != 0 && size.height != 0; }
    /// Adds boxes kept from an earlier frame, moved by `offset`: a label's glyphs, say. Each is kept as its edges
    /// (as `keptEdges` gives them, but those of a transparent box too), its region of the texture (as `regionOf`
    /// gives it) and its colour, not premultiplied, and drawn as `addPicture` draws it; the state gives no tint, and
    /// only the rest of its looks. Each box out of view is dropped, as `addPicture` drops it.
    void addMovedBoxes(const DrawState& state, const Texture& texture, Vec2 offset, std::span<const Edges> boxes,
                       const Edges* regions, const Color* colors);
    /// As `addPicture` under an upright transform, in `color`, for a box kept so.
    void addKeptBox(const DrawState& state, const Texture& texture, const Edges& box, const Edges& region, Color color);
    /// A region of a texture, `uv` in fractions of its size, kept as a box's corners take it: the columns of the
    /// corners at the box's left and right edges, then the rows of those at its bottom and top edges, which are the
    /// region's top and bottom, since texture rows run downwards. Written so, a quad takes them as they stand.
    static Edges regionOf(const Rect& uv) { return {uv.x, uv.right(), uv.top(), uv.y}; }
    /// `region` of the texture, in pixels, as fractions of its size, which must not be empty.
    static Rect uvOf(const Texture& texture, const Rect& region);
    /// Adds each of the pictures that shows, drawn by a node in `state`; gives how many it added.
    std::size_t addTurnedPictures(const DrawState& state, std::span<const TurnedPicture> pictures);
    /// Writes to `quad` what `addTurnedPictures` adds for `picture`; false when it adds nothing for it. Replaying a
    /// frame writes its corners again with this, as the rebuild worked them out.
    bool turnedPictureQuad(Quad& quad, const DrawState& state, const TurnedPicture& picture) const;
    /// The same written over the quad at `index`, when it shows in the material of that quad's batch, which `batch`
    /// finds as `materialAt` does; false, with nothing written, otherwise.
    inline bool rewriteTurnedPicture(std::size_t index, std::size_t& batch, const DrawState& state,
                                     const TurnedPicture& picture);
    /// Whether a turned picture shows in no tint of its node's: one of no opacity, as the mark of a hit at rest, unless
    /// it shapes a stencil, where transparent pixels count.
    bool showsInNoTint(const TurnedPicture& picture) const {
        return picture.opacity <= 0 && mask_.stencil == Stencil::Test;
    }
    /// What `moveTurnedCorners` went through: parts, and the quads of those that it wrote again.
    struct TurnedMoved {
        std::size_t parts = 0;
        std::size_t quads = 0;
    };
    /// Goes through the parts of a node that only moved, from the one whose quad would be at `next`, for as long as
    /// none of them comes into view or leaves it: writes again the corners of each that was drawn last frame
    /// (`wasDrawn`), placed by its node's transform `toWorld` as drawing places them, and nothing else of its quad,
    /// which is known to be of its looks, and passes over each that was not drawn and still does not show. It stops at
    /// the first part that is to be added or taken away. Not inlined, and calling nothing, so that what places the
    /// pictures stays in registers for all of them: within a loop that called out for the rare part that comes or goes,
    /// it was read again from the stack for every part.
    template <class Part, class PictureOf, class WasDrawn>
    [[gnu::noinline]] TurnedMoved moveTurnedCorners(std::size_t next, const Affine& toWorld,
                                                    std::span<const Part> parts, PictureOf pictureOf,
                                                    WasDrawn wasDrawn);
    /// What `moveTurnedCorners` does for a node's one picture, within its caller's loop: writes again the corners of
    /// the quad at `next` and steps past it when the picture was drawn last frame and still meets the clip, or passes
    /// over one that was not drawn and still shows nowhere. False, with nothing written, when it is to be added or
    /// taken away.
    [[gnu::always_inline]] inline bool moveTurnedPicture(std::size_t& next, const Affine& toWorld,
                                                         const TurnedPicture& picture, bool wasDrawn);
    static Material turnedMaterial(const DrawState& state, const TurnedPicture& picture) {
        return {picture.texture, state.shader, picture.additive ? kAdditiveBlend : state.blend, state.gray};
    }
    /// `color` and the vertex colours below are tinted by the state's.
    void addRect(const DrawState& state, const Rect& rect, Color color);
    void addQuad(const DrawState& state, const Texture* texture, const Quad& quad);
    void addTriangle(const DrawState& state, const Texture* texture, const Vertex& a, const Vertex& b, const Vertex& c);
    /// Called by a node whose own drawing is quads of any shape before it adds them, so that the frame's record draws
    /// it anew when it changes even where it adds none this time, as a gauge at nought does.
    void noteShapes() {
        if (notes_) [[unlikely]]
            notes_->shapes = true;
    }
    /// Adds a box kept as its edges, as `keptEdges` gives them, and its region of the texture, as `regionOf` gives it,
    /// under a transform that turns: its corners placed as a turned picture's are, in `color`, not premultiplied. A
    /// glyph of a turned label.
    void addTurnedBox(const DrawState& state, const Texture& texture, const Edges& edges, const Edges& region,
                      Color color) {
        if (isInvisible(color)) return;
        Corners corners;
        if (!placeKeptBox(state.transform, edges, corners)) return;
        noteOtherDrawing();
        continueBatch({&texture, state.shader, state.blend, state.gray});
        const QuadPlace quad = quads_.emplace_back();
        const Color drawn = shown(color);
        quad.corners = corners;
        // The corners of the region go round as those of the box.
        quad.looks = {CornerLooks{{region.left, region.bottom}, drawn},
                      CornerLooks{{region.right, region.bottom}, drawn}, CornerLooks{{region.right, region.top}, drawn},
                      CornerLooks{{region.left, region.top}, drawn}};
    }

    /// The clip at this point of the drawing, in the coordinates of what is drawn, as batches begun here are masked by:
    /// within a layer, of the layer's own clips alone, so that it does not change as the layer moves.
    const Rect& clip() const { return mask_.clip; }
    /// What can be seen at this point, in the same coordinates: `clip`, and within a layer the view around it too.
    /// Quads that lie wholly outside it are dropped, and nodes that leave out what lies out of view test by it.
    const Rect& cullingClip() const { return cull_; }
    /// What follows, until `popMask`, is drawn as `layer`, which stands at `offset`: its quads are in coordinates that
    /// `offset` places in the world as they are drawn, so that a frame in which the layer only moves, as a list that
    /// scrolls, writes again only the quads that come into view or leave it, and the batches' offsets. Layers do not
    /// nest.
    void pushLayer(Vec2 offset, const void* layer);
    bool layered() const { return mask_.layered(); }
    /// Where the layer that the quads from `first` to `end` lie in now stands, and the clip around it, for a frame
    /// written again in place: the batches that hold them are given `offset` and `outer`. Every batch that holds any
    /// of them holds them alone.
    void placeLayer(std::size_t first, std::size_t end, Vec2 offset, const Rect& outer);
    /// What a batch begun at this point of the drawing is masked by.
    const Mask& mask() const { return mask_; }
    /// Narrows the clip; `popMask` ends that.
    void pushClip(const Rect& world);
    /// What is added between `beginStencil` and `endStencil` is not seen, but forms a shape. What follows shows only
    /// inside the shape (outside, when inverted), until `popMask`.
    void beginStencil(float alphaThreshold, bool inverted = false);
    void endStencil();
    /// What `endStencil` narrows `clip` to for a stencil whose shape is drawn in `shape`: their bounds, a point wider.
    static Rect shapeClip(const Rect& clip, std::span<const Corners> shape);
    void popMask();
    /// For a frame written again in place over one whose stencil's shape stands in the list already: the content
    /// that follows is clipped to `clip` and tested as `endStencil` leaves it, until `leaveStencil`, which does what
    /// `popMask` does but leaves the quad that lowers the stencil where it stands.
    void enterStencil(const Rect& clip) {
        saved_.push_back({mask_, true, false, quads_.size()});
        setMask(mask_.with(clip, Stencil::Test, mask_.level + 1));
    }
    void leaveStencil() {
        setMask(saved_.back().mask);
        saved_.pop_back();
    }
    /// The quad that raises or lowers a stencil over the clip, which its mask gives.
    Quad coverQuad() const;

    const Rect& view() const { return view_; }
    const QuadStore& quads() const { return quads_; }
    /// The batches' looks, in drawing order: a batch's as `places` has it.
    auto batches() const {
        return places_ |
               std::views::transform([this](const Place& place) -> const Batch& { return looks_[place.looks]; });
    }
    /// Side by side with `batches`.
    const std::vector<Place>& places() const { return places_; }
    /// The quads of the batch at `batch`.
    QuadRange quadsOf(std::size_t batch) const {
        return quads_.range(places_[batch].firstQuad, places_[batch].quadCount);
    }

    // Writing a frame again over the one before it, whose quads stand in the same order, for a scene in which only
    // positions changed (defined in draw_list_rewrite.h, as are the other functions declared inline here). Each moves
    // the corners of what it finds at `next` and steps `next` past them. It gives false when what it moves would now
    // come into view or leave it, as `shown` had it, and the list is then to be built anew.

    /// As `addPlainPicture` of a picture that can show.
    inline bool redrawPlainPicture(std::size_t& next, const Affine& upright, Size size, bool shown);
    /// As `addMovedBoxes`, over boxes of any pages given by `keptEdges`; `shown` holds a bit for each box, from the
    /// lowest.
    inline bool redrawMovedBoxes(std::size_t& next, Vec2 offset, std::span<const Edges> boxes, std::uint64_t shown);
    /// What `redrawMovedBoxes` needs of a box that `addMovedBoxes` adds, of those edges and that colour: the edges of
    /// one that can show, and for a transparent one, edges beyond every view.
    static Edges keptEdges(const Edges& edges, Color color) {
        if (color.a == 0) return {kBeyond, kBeyond, kBeyond, kBeyond};
        return edges;
    }

    /// As `redrawMovedBoxes`, for boxes of a node of its own whose edges are in its own coordinates, placed by
    /// `upright`.
    inline bool redrawUprightBoxes(std::size_t& next, const Affine& upright, std::span<const Edges> boxes,
                                   std::uint64_t shown);
    /// Both of those, by what `placing` gives: the same edges as `placedEdges`, and the same answer as `shows`.
    [[gnu::always_inline]] inline bool redrawPlacedBoxes(std::size_t& next, const EdgePlacing& placing,
                                                         std::span<const Edges> boxes, std::uint64_t shown);
    /// As `redrawUprightBoxes`, for kept boxes under a transform that turns, as `addTurnedBox` places them.
    inline bool redrawTurnedBoxes(std::size_t& next, const Affine& toWorld, std::span<const Edges> boxes,
                                  std::uint64_t shown);
    /// A label's glyph boxes, kept as `keptEdges` gives them, placed by `drawn` as drawing them places them: moved
    /// as one where it only moves, and otherwise upright or turned.
    inline bool redrawGlyphBoxes(std::size_t& next, const Affine& drawn, std::span<const Edges> boxes,
                                 std::uint64_t shown);
    /// Which of the boxes `redrawTurnedBoxes` would find in view.
    inline std::uint64_t shownTurned(const Affine& toWorld, std::span<const Edges> boxes) const;
    /// Places the box at `index` as `redrawUprightBoxes` places one that shows, for a caller that knows it does.
    inline void placeUprightBox(std::size_t index, const Affine& upright, const Edges& box);
    /// The corners of the quads, for a caller that places many pictures by one placing made for them all and writes
    /// them as `redrawPlainPicture` writes those of a picture that shows (`EdgePlacing::writeCorners`). They stay
    /// where they are until the list's quads are added to, dropped or edited.
    Corners* cornersInPlace() { return quads_.corners(); }
    /// Whether a box of `color`, not premultiplied, is added where the list stands: a transparent one only shapes a
    /// stencil.
    bool showsIn(Color color) const { return !isInvisible(color); }
    /// Gives each of the quads from `first` on, boxes drawn in one colour at every corner, the next of `colors`, not
    /// premultiplied, as adding the box in it writes it: a label whose tint alone changed.
    inline void recolorBoxes(std::size_t first, std::span<const Color> colors);
    /// Writes to `quad` the quad of a noted box of those edges and looks, placed by `upright`, as drawing its node
    /// adds it.
    static inline void keptBoxQuad(Quad& quad, const Affine& upright, const Edges& box, const BoxLooks& looks);
    /// Which of the boxes `redrawMovedBoxes` would find in view, moved by `offset`, one bit each from the lowest.
    inline std::uint64_t shownMoved(Vec2 offset, std::span<const Edges> boxes) const;
    /// Whether every box within `bounds`, moved by `offset`, lies in view, as `redrawMovedBoxes` tests each; and
    /// whether none of them does.
    inline bool holdsMoved(const Edges& bounds, Vec2 offset) const;
    inline bool missesMoved(const Edges& bounds, Vec2 offset) const;
    /// The edges of the box round those of `boxes` that can show, as `keptEdges` keeps them, lower edges first.
    static inline Edges edgesRound(std::span<const Edges> boxes);
    /// What `edgesRound` gives for boxes none of which can show.
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    static constexpr Edges kNoBounds{kFar, -kFar, kFar, -kFar};
    /// Bounds that tell nothing, in place of those not worked out: neither `holdsMoved` nor `missesMoved` holds.
    static constexpr Edges kUnknownBounds{-kFar, kFar, -kFar, kFar};
    /// Whether a box that a node draws itself was kept as one that shows nowhere, as a transparent one: no view holds
    /// it.
    static bool showsNowhere(const Edges& box) { return box.left == kBeyond; }
    /// Whether an upright box's quad, as `writeBox` writes its corners, lies in view, as adding it tested.
    inline bool showsBox(const Corners& corners) const;
    /// Whether `redrawPlainPicture` would find the picture in view.
    inline bool showsPlainPicture(const Affine& upright, Size size) const;
    /// Which of the boxes `redrawUprightBoxes` would find in view, one bit each from the lowest.
    inline std::uint64_t shownUpright(const Affine& upright, std::span<const Edges> boxes) const;
    /// Whether `moveTurnedPicture` would leave the picture as it was, drawn or not (`wasDrawn`), as one that stands
    /// where it stood does: it writes nothing.
    inline bool turnedPictureStays(const Affine& toWorld, const TurnedPicture& picture, bool wasDrawn) const;
    /// Writes to `quad` the quad that `addPlainPicture` would add; false when it would add none.
    inline bool plainPictureQuad(Quad& quad, const Rect& uv, const Affine& upright, Size size, Color color) const;
    void replaceQuad(std::size_t index, const Quad& quad) { quads_[index].set(quad); }
    /// The material of the quad at `index`.
    const Material& materialAt(std::size_t index) const;
    /// The same for a caller that asks for quads in order, and keeps `batch`, first 0, between its questions.
    const Material& materialAt(std::size_t index, std::size_t& batch) const {
        while (places_[batch].end() <= index) ++batch;
        return looksOf(batch).material;
    }
    /// Copies `drawn`'s quads over those from `next` on, when there are as many of them of the same materials, and
    /// steps `next` past them. False, with nothing copied, otherwise.
    bool patch(std::size_t& next, const DrawList& drawn, std::size_t count);
    /// Where quads written again in place are to be dropped or added: `removed` quads from `at`, of the list as it
    /// stood, and `added` quads of `material` under `mask` before the quad that stood at `at`.
    struct Edit {
        std::size_t at;
        std::size_t removed;
        std::size_t added;
        Material material;
        Mask mask;
        /// The quads added are blanks, which join the batch before them where it is under their mask, so that the
        /// batches stand as they would without them.
        bool blank = false;
    };
    /// A blank is a quad that draws nothing: a node that hides leaves blanks where its quads were, and is drawn into
    /// them again once it shows, so that the quads after it stay where they stand, and so do the batches. All four of
    /// its corners stand on one point far out of any view. A batch of blanks alone takes no material, so that it holds
    /// no texture that may since have gone.
    static constexpr float kBlankAt = -1e6f;
    static bool isBlank(const Corners& corners) {
        return corners[0].x == kBlankAt && corners[0].y == kBlankAt && corners[2].x == kBlankAt &&
               corners[2].y == kBlankAt;
    }
    /// `editAt` for an edit that adds blanks, `added` of them.
    void blankAt(const Edit& edit);
    /// Quads from `from` to `to`, of the list as it stood, that were drawn under `old` and now stand under `now`: those
    /// of a clip that moved. As clips drawn in a tree are, each lies within or after those that come before it, and
    /// where these nest, the innermost is to come last.
    struct Remask {
        std::size_t from;
        std::size_t to;
        Mask old;
        Mask now;
    };
    /// Makes `edits`, in order and apart, taking the quads added from `added` in order, and merges the batches as a
    /// full rebuild would have made them: a batch runs while both the material and the mask stay the same.
    void applyEdits(std::span<const Edit> edits, const QuadRange& added) { applyEdits(edits, added, {}); }
    /// The same, with the quads of `remasks`, in the order of their starts, put under their new masks.
    void applyEdits(std::span<const Edit> edits, const QuadRange& added, std::span<const Remask> remasks);
    /// The same made edit by edit, for a caller that finds them in order while it writes the quads before them again:
    /// each `editAt` is called once the quads before the edit are written, and takes the quads that the edit adds,
    /// `edit.added` of them, from `added`; `endEdits` then moves the rest and merges the batches. The kept quads are
    /// moved in one of two ways, each chosen by how the last frame's edits fell. Where most of the quads behind the
    /// first edit would share one shift, as behind a scrolling list's edges, nothing is moved until `endEdits`, which
    /// moves each run once toward the run that stays where it is (`QuadStore::rearrange`). Otherwise, as where edits
    /// fall all along the list, nearly every quad behind the first edit moves either way, and each `editAt` moves
    /// those kept since the edit before while they are at hand, as far as the quads still to be written allow. Either
    /// way every quad not yet written stands where it stood until the pass is over.
    inline void editAt(const Edit& edit, const QuadRange& added);
    void endEdits(std::span<const Edit> edits, std::span<const Remask> remasks);
    /// Keeps the first `count` quads alone, and the batches as they stood when the last of them was added, so that
    /// adding goes on from there, under the mask that then stands, as it went then.
    void truncate(std::size_t count);
    /// While a node draws its own boxes, for the frame's record; null ends it.
    void noteBoxes(BoxNotes* notes) { notes_ = notes; }

    /// The first way in which the two lists draw otherwise, in words; empty when they draw alike.
    std::string differenceFrom(const DrawList& other) const;
    /// How many of its quads are blanks (`blankAt`), counted one by one.
    std::size_t blanks() const;

private:
    /// `differenceFrom` for our batches as `places` gives them, of quads that all draw.
    std::string differenceOfBatches(std::span<const Place> places, const DrawList& other) const;

    struct SavedMask {
        Mask mask;
        bool stencil = false;
        bool inverted = false;
        std::size_t firstQuad = 0;
    };

    void addBox(const DrawState& state, const Texture* texture, const Rect& rect, const Rect& uv, Color color);
    /// The index of the batch that holds the quad at `index`, found by halving.
    std::size_t batchOf(std::size_t index) const;
    /// Where a turned picture's corners stand in the world and in what colour, premultiplied, when it shows: four
    /// points placed by the node's transform. Here, and always inlined, so that replaying a figure's parts calls
    /// nothing per part: called, it handed its corners back through memory, and the replay waited on them.
    [[gnu::always_inline]] bool placeTurned(const Placing& placing, const DrawState& state,
                                            const TurnedPicture& picture, Corners& corners, Color& color) const {
        if (!picture.texture || showsInNoTint(picture)) return false;
        if (!placing.place(picture.corners, corners)) return false;
        // The tint is worked out only for a picture in view: about half of the parts of a figure near the view's
        // edge lie out of it.
        const Color tint = state.color.withAlpha(static_cast<float>(state.color.a) * picture.opacity);
        if (isInvisible(tint)) return false;
        color = shown(tint);
        return true;
    }
    /// Places corners in a node's coordinates by its transform, and gives whether the box round them meets the clip,
    /// edges included: the arithmetic of a turned picture, and of a turned label's glyphs. `corners` is written only
    /// when it does.
    [[gnu::always_inline]] bool placeInWorld(const Affine& toWorld, const Corners& inNode, Corners& corners) const {
        return placing(toWorld).place(inNode, corners);
    }
    /// The same for a kept box's edges, whose corners go round from the one at its left and bottom edges. A
    /// transparent one, kept beyond every view, shows nowhere: turned, its edges could give no number at all.
    bool placeKeptBox(const Affine& toWorld, const Edges& box, Corners& corners) const {
        if (box.left == kBeyond) return false;
        const Corners inNode{
            {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}}};
        return placeInWorld(toWorld, inNode, corners);
    }
    /// Written with the looks of an upright box, as `writeBox` writes them.
    static void writeCorners(const QuadPlace& quad, const Corners& corners, const Rect& uv, Color drawn) {
        quad.corners = corners;
        writeLooks(quad.looks, uv, drawn);
    }
    /// The corners of the region go round as those of the box; texture rows run downwards, so the region's top row
    /// meets the box's bottom.
    static void writeLooks(QuadLooks& looks, const Rect& uv, Color drawn) {
        looks[0] = {{uv.x, uv.top()}, drawn};
        looks[1] = {{uv.right(), uv.top()}, drawn};
        looks[2] = {{uv.right(), uv.y}, drawn};
        looks[3] = {uv.origin(), drawn};
    }
    /// Edges in a node's own coordinates placed by `upright`, as `edgesOf` places the rectangle that they bound.
    static Edges placedEdges(const Affine& upright, const Edges& box) {
        return {upright.a * box.left + upright.tx, upright.a * box.right + upright.tx,
                upright.d * box.bottom + upright.ty, upright.d * box.top + upright.ty};
    }
    static Edges edgesOf(const Affine& upright, const Rect& rect) {
        return {upright.a * rect.x + upright.tx, upright.a * rect.right() + upright.tx, upright.d * rect.y + upright.ty,
                upright.d * rect.top() + upright.ty};
    }
    /// Those of a box moved by `offset`, as `redrawMovedBoxes` moves them.
    static Edges movedEdges(const Edges& box, Vec2 offset) {
        return {box.left + offset.x, box.right + offset.x, box.bottom + offset.y, box.top + offset.y};
    }
    /// Whether the box meets the clip, edges included. The four tests are and-ed as bits, for one branch where `&&`
    /// takes one each: a box is tested for every quad of every frame.
    bool shows(const Edges& edges) const {
        const Rect& clip = cull_;
        return static_cast<bool>(static_cast<int>(std::min(edges.left, edges.right) <= clip.right()) &
                                 static_cast<int>(clip.x <= std::max(edges.left, edges.right)) &
                                 static_cast<int>(std::min(edges.bottom, edges.top) <= clip.top()) &
                                 static_cast<int>(clip.y <= std::max(edges.bottom, edges.top)));
    }
    static constexpr float kBeyond = std::numeric_limits<float>::infinity();

    /// Corners in order round the edge, from the one at the left and bottom edges.
    static void placeCorners(Corners& corners, const Edges& edges) {
        corners[0] = {edges.left, edges.bottom};
        corners[1] = {edges.right, edges.bottom};
        corners[2] = {edges.right, edges.top};
        corners[3] = {edges.left, edges.top};
    }
    /// As `addBox` for a visible rectangle under an upright transform, as nearly every box is: two edges across and two
    /// up give the corners and the box in view.
    void addUpright(const Material& material, const Affine& transform, const Rect& rect, const Rect& uv, Color color) {
        const Edges edges = edgesOf(transform, rect);
        const bool inView = shows(edges);
        if (notes_) [[unlikely]]
            noteBox(transform, rect, inView, {material, uv, shown(color)});
        if (!inView) return;
        continueBatch(material);
        const Color drawn = shown(color);
        writeBox(quads_.emplace_back(), edges, uv, drawn);
    }
    /// Written in place, corner by corner: a whole quad built first and then copied makes the core wait for its
    /// pieces to be stored before it can read them back.
    static void writeBox(const QuadPlace& quad, const Edges& edges, const Rect& uv, Color drawn) {
        placeCorners(quad.corners, edges);
        writeLooks(quad.looks, uv, drawn);
    }
    /// The same for a whole quad of its own, as an edit adds it, vertex by vertex.
    static void writeBox(Quad& quad, const Edges& edges, const Rect& uv, Color drawn) {
        quad[0] = {{edges.left, edges.bottom}, {uv.x, uv.top()}, drawn};
        quad[1] = {{edges.right, edges.bottom}, {uv.right(), uv.top()}, drawn};
        quad[2] = {{edges.right, edges.top}, {uv.right(), uv.y}, drawn};
        quad[3] = {{edges.left, edges.top}, uv.origin(), drawn};
    }
    /// As the renderer takes a colour: premultiplied, which an opaque one already is.
    static Color shown(Color color) {
        if (color.a == 255) [[likely]]
            return color;
        return color.premultiplied();
    }
    /// A box drawn by the node whose boxes are noted, at `rect` in its coordinates; none for one that shows nowhere
    /// or a quad of another shape.
    void noteBox(const Affine& transform, const std::optional<Rect>& rect, bool added, const BoxLooks& looks);
    /// The same for one whose looks are of no account, as one that shows nowhere.
    void noteBox(const Affine& transform, const std::optional<Rect>& rect, bool added = false) {
        noteBox(transform, rect, added, BoxLooks{});
    }
    /// The same once the notes are known to follow it: of the node's transform, with room for it.
    void keepNote(const std::optional<Rect>& rect, bool added, const BoxLooks& looks);
    void keepNote(const std::optional<Rect>& rect) { keepNote(rect, false, BoxLooks{}); }
    /// Drawing that `BoxNotes` cannot follow.
    void noteOtherDrawing() {
        if (notes_) [[unlikely]]
            notes_->followed = false;
    }
    void append(const Material& material, const Quad& quad) {
        noteOtherDrawing();
        continueBatch(material);
        quads_.push_back(quad);
    }
    /// Makes the last batch the one of `material` and the current mask, for one more quad. While the mask stands as
    /// the last batch was begun or continued under, that batch's looks are the last made (`startBatch`).
    void continueBatch(const Material& material) {
        if (maskChanged_ || places_.empty() || !(looks_.back().material == material)) startBatch(material);
        ++places_.back().quadCount;
    }
    /// Begins a batch of `material` under the current mask, unless the last batch is of both; for `continueBatch`.
    void startBatch(const Material& material);
    const Batch& looksOf(std::size_t batch) const { return looks_[places_[batch].looks]; }
    Batch& looksOf(std::size_t batch) { return looks_[places_[batch].looks]; }
    /// Makes looks of `batch` for a new batch, to be placed by a `Place` that holds the index given.
    std::uint32_t makeLooks(const Batch& batch) {
        looks_.push_back(batch);
        return static_cast<std::uint32_t>(looks_.size() - 1);
    }
    /// Once the looks that no batch holds any more are more than those that batches hold, and a few, writes those
    /// that they hold again in the batches' order, and drops the rest.
    void dropLostLooks() {
        if (looks_.size() > 2 * places_.size() + kLostLooks) gatherLooks();
    }
    static constexpr std::size_t kLostLooks = 64;
    void gatherLooks();
    void coverClip(Stencil stencil, int level);
    void setMask(const Mask& mask);
    bool isInvisible(Color color) const { return color.a == 0 && mask_.stencil == Stencil::Test; }

    Rect view_;
    Mask mask_;
    Rect cull_;  ///< `cullingClip`
    bool maskChanged_ = true;
    std::vector<SavedMask> saved_;
    QuadStore quads_;
    /// Looks in the order they were made, each of one batch or of none: those of batches that edits dropped or merged
    /// stay until `dropLostLooks` drops them.
    std::vector<Batch> looks_;
    std::vector<Place> places_;
    BoxNotes* notes_ = nullptr;
    /// A run of quads that `applyEdits` keeps: where it stood and where it goes.
    using EditRun = QuadStore::Run;
    /// Batches that `applyEdits` keeps whole: where they stood and where they go among the batches, and where the
    /// run of quads that holds them stood and goes.
    struct BatchRun {
        std::size_t from;
        std::size_t to;
        std::size_t count;
        std::size_t quadsFrom;
        std::size_t quadsTo;
    };
    /// A batch that `applyEdits` makes or changes, and where it goes.
    struct EditedBatch {
        std::size_t at;
        Place place;
    };
    /// Moves the quads of the list as it stood from `editRead_` up to `at`, which are written, to where the edits so
    /// far put them, after the pending ones: those whose places hold quads still to be written wait in `pending_`.
    void keepUntil(std::size_t at);
    /// Gives up the edits made one by one so far, as a list begun anew does.
    void dropEdits() {
        editWrite_ = 0;
        editRead_ = 0;
        pending_.clear();
        pendingPut_ = 0;
    }
    /// Drops the pending quads that have been put in their places.
    void takePending() {
        pending_.dropFront(pendingPut_);
        pendingPut_ = 0;
    }
    /// Moves what `keepUntil` has left once the pass is over, and writes the pending quads after it.
    void finishMoving();
    /// Whether the next frame's edits are to move the kept quads as they are found, from how `runs` shift, `common`
    /// the shift that most of their quads share.
    bool movesBetterAsFound(std::span<const EditRun> runs, QuadStore::Shift common);
    /// The batches of `applyEdits`, from the one that the first edit falls in, at `kept`, on; the runs of quads are in
    /// `editRuns_`.
    void mergeEditedBatches(std::size_t kept, std::span<const Edit> edits, std::span<const Remask> remasks);
    /// Puts the batches where `mergeEditedBatches` worked them out, `count` of them: moves the places of the runs in
    /// `batchRuns_` and writes those of `edited_`.
    void placeMergedBatches(std::size_t count);
    /// Moves the places of a run of batches kept whole, onto their quads' new places.
    void moveBatchRun(const BatchRun& run);
    /// While edits are made one by one and moved as they are found: the quads before `editWrite_` stand where the edits
    /// put them; those of the list as it stood from `editRead_` on are still to be moved; between them come, in order,
    /// those of `pending_` from `pendingPut_` on, quads that an edit adds or kept ones that were in the way. Otherwise
    /// `pending_` holds the quads that the edits add, in order.
    bool movesAsFound_ = false;
    std::size_t editWrite_ = 0;
    std::size_t editRead_ = 0;
    std::size_t pendingPut_ = 0;
    QuadColumns pending_;
    /// Blank quads, as many as an edit has yet added.
    QuadColumns blanks_;
    // Kept for their room.
    QuadColumns waiting_;
    std::vector<EditRun> editRuns_;
    std::vector<BatchRun> batchRuns_;
    std::vector<EditedBatch> edited_;
    std::vector<Batch> gathered_;
    /// The clips that moved and hold the piece of a run being kept, by their index in `remasks`, the innermost last.
    std::vector<std::uint32_t> remasksOpen_;
    /// A batch that `applyEdits` put under a clip's new mask in place, by its index as it stood, and its old mask.
    struct Remasked {
        std::size_t batch;
        const Mask* old;
    };
    std::vector<Remasked> remasked_;
};

}  // namespace kingdom
