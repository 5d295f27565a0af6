#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/prefetch.h"
#include "base/small_blocks.h"
#include "base/weak.h"
#include "engine/action/action.h"
#include "engine/geometry.h"
#include "engine/render/blend.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node_spot.h"

namespace kingdom {

class DrawList;
class GlyphMesh;
class Shader;
class Texture;
struct DrawState;
struct TouchListener;

/// An element of the scene graph. A parent owns its children; everything else holds a `Weak<Node>`.
/// Its own coordinates run from (0, 0) to its content size; the anchor, a fraction of that size, is the point that
/// stands at its position and about which it scales and turns. Angles are degrees, clockwise.
/// Actions and per-frame updates wait while the node is outside the scene, and end with it.
class alignas(kCacheLine) Node : public Tracked {
public:
    Node();
    virtual ~Node();
    Node& operator=(const Node&) = delete;
    /// From `lineBlocks()`, so that nodes made one after another lie one after another.
    static void* operator new(std::size_t size) { return lineBlocks()->allocate(size, alignof(Node)); }
    static void operator delete(void* block, std::size_t size) { lineBlocks()->deallocate(block, size, alignof(Node)); }

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The tree

    Node* parent() const { return parent_; }
    bool isInScene() const { return spot_->inScene; }
    bool isDescendantOf(const Node& ancestor) const;
    /// The names from the top of the tree down to this node, joined by "/"; nameless nodes are left out.
    std::string path() const;

    template <class T>
    T& addChild(std::unique_ptr<T> child) {
        return static_cast<T&>(holder_->adopt(std::move(child)));
    }
    template <class T>
    T& addChild(std::unique_ptr<T> child, int zOrder) {
        child->setZOrder(zOrder);
        return addChild(std::move(child));
    }
    template <class T = Node, class... Args>
    T& add(Args&&... args) {
        return addChild(std::make_unique<T>(std::forward<Args>(args)...));
    }

    /// Takes the node out of its parent, alive, and hands it over; null when it has no parent.
    std::unique_ptr<Node> detach();
    /// Ends the subtree at once (handles, timers, actions, listeners) and frees it at the end of the frame,
    /// so a handler may remove its own node. Does nothing without a parent.
    void removeFromParent();
    void removeAllChildren();
    void removeChildByName(std::string_view name);

    /// Children are kept in drawing order: by z-order, then by arrival. Those below 0 lie behind their parent.
    int zOrder() const { return zOrder_; }
    void setZOrder(int zOrder);
    std::size_t childCount() const { return holder_->children_.size(); }
    Node& childAt(std::size_t index) const { return *holder_->children_[index]; }
    /// A copy of the list, so the tree may change during a walk over it.
    std::vector<Node*> children() const;

    /// The first direct child of that name or tag; null when there is none or it is no `T`.
    template <class T = Node>
    T* childByName(std::string_view name) const {
        return dynamic_cast<T*>(namedChild(name));
    }
    template <class T = Node>
    T* childByTag(int tag) const {
        return dynamic_cast<T*>(taggedChild(tag));
    }
    /// As `childByName`, at any depth: a direct child wins, then each child's subtree is searched in turn.
    template <class T = Node>
    T* findDescendant(std::string_view name) const {
        return dynamic_cast<T*>(namedDescendant(name));
    }

    /// A copy of the subtree's looks, without actions, updates, listeners or attachments. See also `cloneOf`.
    std::unique_ptr<Node> clone() const;

    // Placement

    /// Where the node stands and what changed about it, for what a frame steps or reads without the node.
    NodeSpot& spot() const { return *spot_; }
    Vec2 position() const { return spot_->position; }
    float x() const { return spot_->position.x; }
    float y() const { return spot_->position.y; }
    // A move is the commonest change of all, stepped for thousands of nodes a frame: it does not go through `place`.
    void setPosition(Vec2 position) { spot_->setPosition(position); }
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setX(float x) { setPosition({x, spot_->position.y}); }
    void setY(float y) { setPosition({spot_->position.x, y}); }

    Vec2 anchor() const { return spot_->anchor; }
    void setAnchor(Vec2 anchor) { place().anchor = anchor; }
    Size contentSize() const { return spot_->size; }
    float width() const { return spot_->size.width; }
    float height() const { return spot_->size.height; }
    virtual void setContentSize(Size size) {
        if (size == spot_->size) return;
        place(kMovedMark | kResizedMark).size = size;
    }

    float scale() const { return spot_->scale.x; }
    float scaleX() const { return spot_->scale.x; }
    float scaleY() const { return spot_->scale.y; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float x, float y) { place().scale = {x, y}; }
    void setScaleX(float scale) { place().scale.x = scale; }
    void setScaleY(float scale) { place().scale.y = scale; }

    float rotation() const { return rotation_.x; }
    void setRotation(float degrees) { setRotationSkew({degrees, degrees}); }
    /// Skew as two rotations: x turns the node's vertical axis, y its horizontal axis.
    Vec2 rotationSkew() const { return rotation_; }
    void setRotationSkew(Vec2 degrees) {
        if (degrees == rotation_) return;
        place(turnMarks());
        rotation_ = degrees;
    }

    /// A flip mirrors the node and its children within its content rectangle.
    bool isFlippedX() const { return flippedX_; }
    void setFlippedX(bool flipped) {
        if (flipped == flippedX_) return;
        place(kMovedMark | kRedrawnMark);
        flippedX_ = flipped;
    }
    void setFlippedY(bool flipped) {
        if (flipped == flippedY_) return;
        place(kMovedMark | kRedrawnMark);
        flippedY_ = flipped;
    }

    /// From the node's own coordinates to its parent's.
    const Affine& transform() const {
        if (spot_->moved) computeTransform();
        return transform_;
    }
    Affine worldTransform() const;
    Vec2 toWorld(Vec2 local) const { return worldTransform().apply(local); }
    Vec2 toLocal(Vec2 world) const;
    Vec2 worldPosition() const { return parent_ ? parent_->toWorld(position()) : position(); }
    Rect contentRect() const { return {Vec2{}, spot_->size}; }
    /// The content rectangle in the parent's coordinates.
    Rect boundingBox() const { return transform().apply(contentRect()); }
    Rect worldBox() const { return worldTransform().apply(contentRect()); }
    /// Whether the content rectangle holds a point of the world.
    bool containsWorldPoint(Vec2 world) const;

    // Looks

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) {
        if (visible == visible_) return;
        spot_->marks |= kRepaintedMark;
        spot_->visible = visible;
        FrameRecord::noteLooks();
        visible_ = visible;
    }
    /// In the scene and visible, with all its ancestors.
    bool isShown() const;

    /// The tint. Its alpha is not used: that is the opacity, 0 to 255.
    Color color() const { return color_.withAlpha(255); }
    void setColor(Color color) { setTint(color.withAlpha(color_.a)); }
    int opacity() const { return color_.a; }
    void setOpacity(double opacity) { setTint(color_.withAlpha(Color::channel(opacity))); }
    /// Whether the children are tinted and faded along with this node. Both start off.
    void setCascadeColor(bool cascades) { changeDrawing(cascadesColor_, cascades, kRedrawnMark); }
    void setCascadeOpacity(bool cascades) { changeDrawing(cascadesOpacity_, cascades, kRedrawnMark); }
    /// Tint and opacity as drawn, with what the ancestors pass on.
    Color displayedColor() const;

    /// Grey, blending and shader apply to what the node itself draws, not to its children. A shader wins over grey.
    bool isGray() const { return gray_; }
    void setGray(bool gray) {
        if (gray == gray_) return;
        gray_ = gray;
        notePlainLooks();
    }
    Blend blend() const { return blend_; }
    void setBlend(Blend blend) {
        if (blend == blend_) return;
        blend_ = blend;
        notePlainLooks();
    }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) {
        if (shader == shader_) return;
        shader_ = std::move(shader);
        notePlainLooks();
    }

    /// Cuts drawing, and the children's touches, to the content rectangle.
    bool isClipping() const { return clipping_; }
    void setClipping(bool clipping) { changeDrawing(clipping_, clipping, kRedrawnMark); }
    /// For long lists: a child with a size whose box lies well out of view is skipped with its whole subtree.
    void setCullsChildren(bool culls) { changeDrawing(cullsChildren_, culls, kRedrawnMark); }
    /// How far a culled child's drawing may reach beyond its own box, in points.
    static constexpr float kCullMargin = 200;
    /// For what moves whole, as the content of a scrolling view: the node and its subtree are drawn in its own
    /// coordinates, which the renderer places where it stands (`DrawList::pushLayer`), to the point, so that a frame
    /// in which it only moves writes none of its quads again. Not within another layer, nor for a node that clips.
    void setDrawnAsLayer(bool layer) {
        if (layer_ == layer) return;
        spot_->marks |= kRedrawnMark;
        countRedrawn();
        layer_ = layer;
    }
    /// Where a layer placed by `toWorld` stands, to the point, and the transform that places what it draws within it.
    static Vec2 layerOffsetOf(const Affine& toWorld) {
        return {std::floor(toWorld.tx + 0.5f), std::floor(toWorld.ty + 0.5f)};
    }
    static Affine inLayerOf(const Affine& toWorld) {
        Affine inLayer = toWorld;
        inLayer.tx = 0;
        inLayer.ty = 0;
        return inLayer;
    }

    /// The words that the node itself shows, and whether they need more room than it gives them.
    virtual std::string shownText() const { return {}; }
    virtual bool overflows() const { return false; }

    /// Adds the subtree to `list`; `inherited` is the tint and opacity that the parent passes on.
    void visit(DrawList& list, const Affine& parentToWorld, Color inherited = kWhite);
    /// Builds now what the visible nodes of the subtree would otherwise build as they are first drawn, such as a
    /// label's glyphs, so that the frame that shows a subtree made ahead of it, as a list's row is, only draws it.
    /// Whatever changes afterwards is built again when drawn, as ever.
    void makeReadyToDraw();
    /// The same for a node hidden itself, as it will be drawn once it shows: a list's row set ahead of the frame that
    /// shows it.
    void makeReadyToShow();

    // Behaviour

    /// Actions run side by side, from the next frame on. A node removed from its parent, or added to one so removed,
    /// runs none.
    void runAction(ActionPtr action, int tag = kNoTag);
    void stopActionByTag(int tag);
    void stopAllActions();
    bool hasAction(int tag) const;
    std::size_t actionCount() const;

    /// The node's one per-frame update. Setting or clearing it is safe from inside the running one.
    void setUpdate(std::function<void(double dt)> update);
    void clearUpdate() { setUpdate(nullptr); }
    bool hasUpdate() const;

    /// Gives the stored listener, which may be changed later; a node's newest listener is asked first.
    TouchListener& addTouchListener(TouchListener listener);
    void removeTouchListener(const TouchListener& listener);

    /// Other code's data on a node, one of each type, freed with the node. `attach` replaces an earlier one.
    template <class T, class... Args>
    T& attach(Args&&... args) {
        return *static_cast<T*>(setAttachment(&kTypeKey<T>, std::make_shared<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* attachment() const {
        return static_cast<T*>(findAttachment(&kTypeKey<T>));
    }
    template <class T>
    T& ensureAttachment() {
        T* found = attachment<T>();
        return found ? *found : attach<T>();
    }
    template <class T>
    void removeAttachment() {
        setAttachment(&kTypeKey<T>, nullptr);
    }

protected:
    /// Copies the node's own looks, for `cloneSelf`.
    Node(const Node& other);

    /// A copy without children. Each kind of node overrides it: `return std::make_unique<Sprite>(*this);`.
    virtual std::unique_ptr<Node> cloneSelf() const;
    /// Called on the copy once its children are there, to point members at them.
    virtual void onCloned(const Node& /*original*/) {}

    /// What a node draws when the whole of its own drawing is one box of a texture over its content rectangle, as a
    /// sprite's is. Its parent draws such a node without asking it, so a kind of node that sets one must not draw
    /// anything else in `draw`.
    struct Picture {
        const Texture* texture = nullptr;  ///< null when there is nothing to draw
        Rect uv;                           ///< the region of the texture, in fractions of its size

        bool operator==(const Picture&) const = default;
    };
    const Picture& picture() const { return picture_; }
    /// A node that gains or loses its picture is drawn otherwise: by its parent, or as a node of its own.
    void setPicture(const Picture& picture) {
        const bool drawnOtherwise = (picture.texture == nullptr) != (picture_.texture == nullptr);
        const std::uint8_t repainted =
            picture.texture != picture_.texture ? kRepaintedMark | kRetexturedMark : kRepaintedMark;
        changeDrawing(picture_, picture, drawnOtherwise ? std::uint8_t{kRedrawnMark} : repainted);
    }

    /// Draws the node itself, in its own coordinates. Must not change the tree.
    virtual void draw(DrawList& /*list*/, const DrawState& /*state*/) {}
    /// Asks the cache for what `draw` will read outside the node, a little ahead of drawing it.
    virtual void prefetchDrawn() const {}
    /// The laid-out text that `draw` draws, and nothing else, for a kind that draws so: a label whose tint alone
    /// changed is recoloured from its glyphs' colours by the frame's record, rather than drawn anew. Null for any
    /// other.
    virtual const GlyphMesh* drawnGlyphs() const { return nullptr; }
    /// Builds what `draw` would build for itself if it were drawn now, for `makeReadyToDraw`: only what comes out
    /// the same whenever it is built, not what depends on the frame.
    virtual void buildDrawn() {}
    /// Draws the node and its children.
    virtual void drawSubtree(DrawList& list, const DrawState& state);
    /// Draws what the node holds that is no child of it, such as a button's title, right after the node itself and
    /// before the children in front of it, each part placed by `partsToNode` within the node. A part whose own setters
    /// alone mark its changes is visited even while it draws nothing, so that the frame's record reads its marks.
    virtual void drawParts(DrawList& /*list*/, const DrawState& /*state*/) {}
    virtual Affine partsToNode() const { return {}; }
    /// For a node whose own drawing is pictures under transforms of their own (`DrawList::addTurnedPictures`), which
    /// the frame's record places again without drawing the node, when the node or what places it changed: does what
    /// `draw` does before it adds them, placed by `nodeToWorld` and seen through `clip`, and gives whether it adds
    /// any.
    virtual bool prepareTurned(const Rect& /*clip*/, const Affine& /*nodeToWorld*/) { return true; }
    /// Asked after `prepareTurned` of such a node whose pictures drew nothing in the last frame: whether it is known,
    /// without placing each of them, that none meets `clip` under `nodeToWorld`.
    virtual bool showsNoTurned(const Rect& /*clip*/, const Affine& /*nodeToWorld*/) const { return false; }
    /// What the node draws itself has changed in a way that it keeps for the frame's record to read, such as a
    /// figure's pose: its pictures are placed again. Unlike `noteRepainted`, it does not count as a change that may
    /// let a spoiled record be made again, since the record follows such drawing whatever it holds.
    void markRepainted() { spot_->marks |= kRepaintedMark; }
    /// The same for such pictures that have only moved within the node, each keeping its texture, region and
    /// opacity, as a figure's parts do from one pose of a clip to the next: marked as a move of the node, after which
    /// the record writes only their corners again, as it does for those of a node that moved.
    void markTurnedMoved() { spot_->marks |= kMovedMark; }
    /// Whether `draw` and `drawSubtree` are the plain ones that a frame record follows: those of a node that draws
    /// nothing itself. True for this very class alone, since a kind derived from it may draw otherwise; a kind that
    /// draws in a way that the record follows says so for itself.
    virtual bool drawsAsRecorded() const { return isExactly<Node>(); }
    template <class T>
    bool isExactly() const {
        return typeid(*this) == typeid(T);
    }

    virtual void onEnter() {}
    /// The node leaves the scene, by `detach` or by removal.
    virtual void onExit() {}
    virtual void onChildAdded(Node& /*child*/) {}
    /// `child` has been detached or removed.
    virtual void onChildRemoved(Node& /*child*/) {}

    /// From now on this node's children are added to, found in and removed from `holder`, its one real child.
    void setChildHolder(Node& holder) { changeDrawing(holder_, &holder, kRedrawnMark); }

    /// What the node draws itself has changed otherwise than by its tint or its placement: its frame is drawn anew.
    /// A kind of node that the frame's record follows calls it from each setter that changes its drawing.
    void noteRedrawn() {
        spot_->marks |= kRedrawnMark;
        countRedrawn();
    }
    /// The same for a change that leaves the node's boxes where they were, such as another picture: they are drawn
    /// anew and patched in where they are as many, of the same materials. A node that drew no boxes of its own when the
    /// frame was recorded has none there to patch, and is drawn anew, since the change may make it draw some: a
    /// background given to a box that had none, or a mark to a check box that turns as one picture.
    void noteRepainted() {
        if (drewNoBoxes_) return noteRedrawn();
        spot_->marks |= kRepaintedMark;
        FrameRecord::noteLooks();
    }

    /// A kind of node's own per-frame work (inertia, animation), apart from the update that its users set.
    virtual void tick(double /*dt*/) {}
    void setTicking(bool ticking);

private:
    friend class Director;
    friend class FrameRecord;
    friend class Input;
    struct Extras;

    // Only its address is used. Not const, so that no linker folds two of them into one.
    template <class T>
    static inline char kTypeKey = 0;

    /// What has changed about a node since the frame's record last read it, kept in its spot.
    using Marks = NodeSpot::Marks;
    static constexpr Marks kMovedMark = NodeSpot::kMovedMark;
    static constexpr Marks kResizedMark = NodeSpot::kResizedMark;
    static constexpr Marks kRepaintedMark = NodeSpot::kRepaintedMark;
    static constexpr Marks kRedrawnMark = NodeSpot::kRedrawnMark;
    static constexpr Marks kRetexturedMark = NodeSpot::kRetexturedMark;
    static constexpr Marks kRotatedMark = NodeSpot::kRotatedMark;
    static constexpr Marks kChildrenMark = NodeSpot::kChildrenMark;
    static constexpr Marks kAddedMark = NodeSpot::kAddedMark;

    /// Counts a change that the frame's record does not follow, after which it waits for a frame without one before
    /// it records again. A node that cannot be seen counts none, so that a turning picture on a screen that another
    /// covers keeps no other from being recorded: the record holds such a node, if at all, as one that draws nothing,
    /// or reads its marks when it shows again.
    void countRedrawn() const {
        if (isShown()) FrameRecord::noteChange();
    }
    /// Children added or removed: counted as a redraw is, since the record that follows it draws them.
    void noteChildren() {
        spot_->marks |= kChildrenMark;
        countRedrawn();
    }
    /// Sets a field that drawing reads, marking the change; the same value again is none.
    template <class T>
    void changeDrawing(T& field, const T& value, std::uint8_t marks) {
        if (field == value) return;
        spot_->marks |= marks;
        (marks & kRedrawnMark) != 0 ? countRedrawn() : FrameRecord::noteLooks();
        field = value;
    }
    /// For a change of the placement other than a move.
    NodeSpot& place(std::uint8_t marks = kMovedMark) {
        spot_->marks |= marks;
        if ((marks & kRedrawnMark) != 0) countRedrawn();
        spot_->moved = true;
        return *spot_;
    }
    /// What a turn changes. A node that draws only its own boxes, with no children and no picture for its parent to
    /// draw, is placed anew by it, as by a move; any other is drawn anew, since whether it and its children are drawn
    /// upright decides how they are drawn.
    std::uint8_t turnMarks() const {
        const bool drawsOnlyItself = children_.empty() && !picture_.texture;
        return drawsOnlyItself ? kMovedMark | kRotatedMark : kMovedMark | kRedrawnMark | kRotatedMark;
    }
    void computeTransform() const;
    void notePlainLooks() {
        noteRedrawn();
        plainLooks_ = !gray_ && !shader_ && blend_ == Blend{};
    }
    void setTint(Color color) {
        if (color == color_) return;
        spot_->marks |= kRepaintedMark;
        spot_->tint = color;
        FrameRecord::noteLooks();
        color_ = color;
    }
    /// The transform to the world of a child under one whose transform is `parentToWorld`: their product, spared
    /// its products with 1 and 0 under a parent that only moves, as most do.
    Affine placedUnder(const Affine& parentToWorld) const { return placed(parentToWorld, transform()); }
    /// The same for a node that neither turns nor flips (`isPlacedUpright`), from its placement alone: it reads only
    /// the node's spot, and leaves the stored transform to be worked out when it is asked for.
    Affine placedUprightUnder(const Affine& parentToWorld) const { return placed(parentToWorld, uprightTransform()); }
    static Affine placed(const Affine& parentToWorld, const Affine& own) {
        if (!parentToWorld.onlyMoves()) return parentToWorld * own;
        Affine placed = own;
        placed.tx += parentToWorld.tx;
        placed.ty += parentToWorld.ty;
        return placed;
    }
    bool isPlacedUpright() const { return rotation_ == Vec2{} && !flippedX_ && !flippedY_; }
    /// `transform()` of a node that neither turns nor flips, worked out anew.
    Affine uprightTransform() const { return uprightTransformOf(*spot_); }
    /// The same from a node's spot, as the frame's record reads it.
    static Affine uprightTransformOf(const NodeSpot& spot) {
        Affine result = Affine::scaling(spot.scale.x, spot.scale.y);
        // Most nodes never turn, and need no sines, nor the products with 0 of a turned pivot.
        result.tx = spot.position.x - result.a * (spot.anchor.x * spot.size.width);
        result.ty = spot.position.y - result.d * (spot.anchor.y * spot.size.height);
        return result;
    }
    /// The same for a picture that does not turn, drawn in its parent's loop under an upright `parent`: the products
    /// of the two transforms without their terms in 0.
    Affine pictureToWorld(const Affine& parent) const { return pictureToWorldOf(*spot_, parent); }
    static Affine pictureToWorldOf(const NodeSpot& spot, const Affine& parent) {
        const Vec2 scale = spot.scale;
        const Vec2 offset{spot.position.x - scale.x * (spot.anchor.x * spot.size.width),
                          spot.position.y - scale.y * (spot.anchor.y * spot.size.height)};
        return {parent.a * scale.x,
                0,
                0,
                parent.d * scale.y,
                parent.a * offset.x + parent.tx,
                parent.d * offset.y + parent.ty};
    }
    Node& adopt(std::unique_ptr<Node> child);
    void insertInOrder(std::unique_ptr<Node> child);
    std::unique_ptr<Node> release(const Node& child);
    void setInScene(bool inScene);
    void retireSubtree();
    Node* namedChild(std::string_view name) const;
    Node* taggedChild(int tag) const;
    Node* namedDescendant(std::string_view name) const;
    Color passedOn(Color displayed) const;
    void visitPlaced(DrawList& list, const Affine& toWorld, Color inherited);
    /// `visitPlaced` for a node drawn as a layer.
    void visitLayer(DrawList& list, const Affine& toWorld, Color inherited);
    /// As `visit`, for a child that its parent found visible.
    void visitIn(DrawList& list, const Affine& parentToWorld, Color inherited);
    /// Whether `visitIn` draws the node as a bare picture in its parent's loop, under `parentToWorld`.
    bool isDrawnInLoop(const Affine& parentToWorld) const {
        const bool barePicture = picture_.texture && plainLooks_ && !clipping_ && children_.empty();
        return barePicture && parentToWorld.isUpright() && rotation_ == Vec2{} && !flippedX_ && !flippedY_;
    }
    /// Where, in its own coordinates under `toWorld`, a node that culls draws its children through `clip`; none when
    /// it draws them all.
    std::optional<Rect> childrenInView(const Affine& toWorld, const Rect& clip) const;
    /// Whether a child with that part of its parent's coordinates in view is left out with its subtree.
    bool isCulledIn(const Rect& inView) const;
    /// The same for a node that neither turns nor flips (`isPlacedUpright`), from its spot alone.
    bool isCulledUprightIn(const Rect& inView) const { return isCulledUprightIn(inView, uprightTransform()); }
    /// The same, with its `uprightTransform` worked out already, as for placing it too.
    [[gnu::always_inline]] bool isCulledUprightIn(const Rect& inView, const Affine& upright) const {
        return !spot_->size.isEmpty() && !inView.intersects(upright.apply(contentRect()));
    }
    /// `draw`, noted in the frame's record while one is made.
    void drawOwn(DrawList& list, const DrawState& state);
    /// Tint and opacity as `visitIn` draws the node with, under a parent that passes on `inherited`.
    Color drawnColor(Color inherited) const { return drawnColorOf(color_, inherited); }
    /// The same for a node of tint `tint`, as its spot keeps it.
    static Color drawnColorOf(Color tint, Color inherited) { return inherited == kWhite ? tint : tint * inherited; }

    Extras& extras();
    const std::vector<std::shared_ptr<TouchListener>>* touchListeners() const;
    void* setAttachment(const void* key, std::shared_ptr<void> value);
    void* findAttachment(const void* key) const;

    // What a frame reads of a node is laid out by the cache lines that it takes, the node beginning on one
    // (`alignas` on the class). All that a step of a move reads and writes (whether the node is in the scene, where
    // it stands and its marks) and all that the replay of a picture or a group that moved reads lie in its spot, apart
    // from the node. The first two lines hold, with the vtable's pointer, the handles' flag and the spot, the rest of
    // what drawing a picture anew reads: its tint, its flags, its turn, its children and the picture.
    const std::unique_ptr<NodeSpot> spot_{std::make_unique<NodeSpot>(*this)};
    Color color_;
    bool visible_ = true;
    bool clipping_ = false;
    bool cullsChildren_ = false;
    bool cascadesColor_ = false;
    bool cascadesOpacity_ = false;
    bool gray_ = false;
    // One byte for both, so that the flags fill no more than the room before the turn.
    bool flippedX_ : 1 = false;
    bool flippedY_ : 1 = false;
    bool layer_ : 1 = false;
    /// Its own drawing added no boxes, nor a label or shapes, when the frame's record last noted it
    /// (`FrameRecord::endOwn`).
    mutable bool drewNoBoxes_ : 1 = false;
    /// No shader, no grey and the usual blending, so that what the node draws is told apart by its texture alone.
    bool plainLooks_ = true;
    Vec2 rotation_;
    std::vector<std::unique_ptr<Node>> children_;
    Picture picture_;
    mutable Affine transform_;
    int zOrder_ = 0;
    Blend blend_;
    int tag_ = kNoTag;
    std::shared_ptr<Shader> shader_;
    Node* parent_ = nullptr;
    Node* holder_ = this;
    std::unique_ptr<Extras> extras_;  // actions, updates, listeners, attachments: most nodes have none
    std::string name_;
};

/// `Node::clone` that keeps the static type. `T` must override `cloneSelf`.
template <class T>
std::unique_ptr<T> cloneOf(const T& node) {
    return std::unique_ptr<T>(&dynamic_cast<T&>(*node.clone().release()));
}

}  // namespace kingdom
