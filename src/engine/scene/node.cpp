/*
 * Keeps a tree of nodes, each parent owning its children in a list sorted by z-order, and walks
 * that tree to draw it. Nodes join through `adopt` and leave through `detach`, and both pass the
 * scene state down the subtree before telling the parent. Drawing runs from `visit` or `visitIn`
 * through `visitPlaced` to `drawSubtree`, which hands transform and colour on to the children, and
 * the same steps are noted in a `FrameRecord` while one is recording. Actions, timers, listeners
 * and attachments lie apart in an `Extras` that is made on first use, so readers must allow for a
 * null one.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "base/prefetch.h"
#include "base/small_blocks.h"
#include "engine/action/action_runner.h"
#include "engine/director.h"
#include "engine/input/touch.h"
#include "engine/render/draw_list.h"
#include "engine/scheduler.h"

namespace kingdom {
namespace {

/// Drawing asks for a child this many siblings ahead, so that with more children than the cache holds the waits on
/// memory overlap instead of following one another.
constexpr std::ptrdiff_t kChildrenAhead = 8;
/// What drawing reads first of a node: the fields before its transform, which hold all that a picture needs.
constexpr std::size_t kDrawnBytes = 128;

/// Stops `run`, and tells its runner, which then steps it no more and need not look for it.
void endRun(ActionRun& run) {
    run.stopped = true;
    if (run.runner) run.runner->noteEnded(run);
}

}  // namespace

// Not copied with a node: a clone starts with a null `extras_`. Stopped runs may linger in `runs`
// until the next `runAction` sweeps them, so whoever counts or looks for runs must test
// `isActive`.
struct Node::Extras {
    std::vector<std::shared_ptr<ActionRun>> runs;
    TimerId update = TimerId::None;
    TimerId tick = TimerId::None;
    std::vector<std::shared_ptr<TouchListener>> listeners;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> attachments;
};

// The layout is checked inside a constructor because the class is complete here and its private
// fields can be named.
Node::Node() {
    // The lines of the layout, which a field added in the wrong place would quietly spread over one more.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(sizeof(NodeSpot) <= 48, "a step of a move reads the spot alone");
    static_assert(offsetof(Node, color_) + sizeof(Color) <= kCacheLine, "a picture's tint lies in the first line");
    static_assert(offsetof(Node, picture_) + sizeof(Picture) <= 2 * kCacheLine, "a picture is drawn from two lines");
#pragma GCC diagnostic pop
}

// What is not listed takes its default: the copy has no parent, no children and no extras, is its
// own child holder, and gets a spot of its own.
Node::Node(const Node& other)
    : Tracked(other),
      color_(other.color_),
      visible_(other.visible_),
      clipping_(other.clipping_),
      cullsChildren_(other.cullsChildren_),
      cascadesColor_(other.cascadesColor_),
      cascadesOpacity_(other.cascadesOpacity_),
      gray_(other.gray_),
      flippedX_(other.flippedX_),
      flippedY_(other.flippedY_),
      layer_(other.layer_),
      plainLooks_(other.plainLooks_),
      rotation_(other.rotation_),
      picture_(other.picture_),
      zOrder_(other.zOrder_),
      blend_(other.blend_),
      tag_(other.tag_),
      shader_(other.shader_),
      name_(other.name_) {
    // Visibility and tint are held twice, in the node and in its spot, and must agree;
    // `setVisible` and `setTint` likewise write both.
    spot_->placeAs(*other.spot_);
    spot_->visible = visible_;
    spot_->tint = color_;
}

// The children are destroyed with the list after this body has run, so their way up is cut first:
// none of them can climb into a parent that is already half gone.
Node::~Node() {
    retireSubtree();
    for (const auto& child : children_) child->parent_ = nullptr;
}

// The tree

bool Node::isDescendantOf(const Node& ancestor) const {
    // Climbs the parents, and is strict: a node is not its own descendant.
    return parent_ && (parent_ == &ancestor || parent_->isDescendantOf(ancestor));
}

std::string Node::path() const {
    std::string above = parent_ ? parent_->path() : std::string();
    // A slash goes in only between two texts, so the names "menu", "" and "ok" from the top down
    // give "menu", "menu" and "menu/ok".
    if (!above.empty() && !name_.empty()) above += '/';
    return above + name_;
}

// The child is in the list and has its parent before any hook runs, so `onEnter` sees it in place,
// and `onChildAdded` comes after the whole subtree has entered.
Node& Node::adopt(std::unique_ptr<Node> child) {
    Node& added = *child;
    added.parent_ = this;
    insertInOrder(std::move(child));
    // Whatever hangs under a retired node must be retired too, since `retireSubtree` stops at a
    // node that is no longer alive and would never reach it later.
    if (!isAlive()) added.retireSubtree();
    if (spot_->inScene) added.setInScene(true);
    onChildAdded(added);
    return added;
}

void Node::insertInOrder(std::unique_ptr<Node> child) {
    noteChildren();
    child->spot_->marks |= kAddedMark;
    // Relies on the list being sorted already. The test is `<=`, so a newcomer goes behind its
    // equals: among z-orders 0, 0, 5 a new 0 lands at index 2.
    const auto place = std::partition_point(children_.begin(), children_.end(),
                                            [&](auto& other) { return other->zOrder_ <= child->zOrder_; });
    children_.insert(place, std::move(child));
}

// `child` must be in this node's own list, as the search result is used unchecked. The search goes
// by address and not by z-order, so `setZOrder` may change the order first. `parent_` is left for
// the caller to settle.
std::unique_ptr<Node> Node::release(const Node& child) {
    noteChildren();
    const auto found =
        std::find_if(children_.rbegin(), children_.rend(), [&](auto& own) { return own.get() == &child; });
    std::unique_ptr<Node> owned = std::move(*found);
    // A reverse iterator's `base` lies one past its element, hence the step on: for the last of
    // three children, `found.base()` is the end and `next(found).base()` is index 2.
    children_.erase(std::next(found).base());
    return owned;
}

// By the time `onExit` runs the node has neither a parent nor a place in the list, while `self`
// keeps it alive. The former parent hears of it last. For a child added through a holder, that
// parent is the holder.
std::unique_ptr<Node> Node::detach() {
    Node* former = std::exchange(parent_, nullptr);
    if (!former) return nullptr;
    std::unique_ptr<Node> self = former->release(*this);
    setInScene(false);
    former->onChildRemoved(*this);
    return self;
}

// With no director the node is freed as `self` goes out of scope, so nothing here may touch a
// member after that.
void Node::removeFromParent() {
    std::unique_ptr<Node> self = detach();
    if (Director::exists()) Director::current().dispose(std::move(self));
}

// Takes the last child each time, which shifts no others, and reads the count afresh, since the
// hooks of a removal may change the list.
void Node::removeAllChildren() {
    while (childCount() > 0) holder_->children_.back()->removeFromParent();
}

// Removes the first match only; further children of the same name stay.
void Node::removeChildByName(std::string_view name) {
    if (Node* child = namedChild(name)) child->removeFromParent();
}

// Puts the node behind its siblings of equal order, as if newly arrived, but without `adopt`: it
// never leaves the scene, so no hooks run. The new value must be stored before `insertInOrder`,
// which compares by it.
void Node::setZOrder(int zOrder) {
    if (zOrder == zOrder_) return;
    zOrder_ = zOrder;
    if (parent_) parent_->insertInOrder(parent_->release(*this));
}

void Node::setInScene(bool inScene) {
    if (inScene == spot_->inScene) return;
    // Set before the loop, so that a child which a hook adds meanwhile is brought in by `adopt`;
    // when the loop reaches that child it finds the state already right and does nothing.
    spot_->inScene = inScene;
    // By index, since the hooks may add children.
    for (std::size_t index = 0; index < children_.size(); ++index) children_[index]->setInScene(inScene);
    // Children come first both ways: a node's own hook runs once its whole subtree has entered or
    // left.
    inScene ? onEnter() : onExit();
}

void Node::retireSubtree() {
    if (!isAlive()) return;
    retire();
    if (extras_) {
        for (const auto& run : extras_->runs) endRun(*run);
    }
    for (const auto& child : children_) child->retireSubtree();
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> list;
    list.reserve(childCount());
    for (const auto& child : holder_->children_) list.push_back(child.get());
    return list;
}

Node* Node::namedChild(std::string_view name) const {
    for (const auto& child : holder_->children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

Node* Node::taggedChild(int tag) const {
    for (const auto& child : holder_->children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

// Looks at all direct children before going deeper, but then finishes one child's subtree before
// the next: a deep match under the first child wins over a shallow one under the second.
Node* Node::namedDescendant(std::string_view name) const {
    if (Node* direct = namedChild(name)) return direct;
    for (const auto& child : holder_->children_) {
        if (Node* found = child->namedDescendant(name)) return found;
    }
    return nullptr;
}

// Copies the real children, not the holder's, so a holder is cloned as the child that it is. The
// copy still holds its own children when `onCloned` runs, which is where a kind with a holder can
// point it at the cloned one.
std::unique_ptr<Node> Node::clone() const {
    std::unique_ptr<Node> copy = cloneSelf();
    for (const auto& child : children_) copy->adopt(child->clone());
    copy->onCloned(*this);
    return copy;
}

// Uses `new` because the copy constructor is protected, out of reach of `make_unique`. A derived
// kind that does not override this is cloned as a plain `Node`.
std::unique_ptr<Node> Node::cloneSelf() const {
    return std::unique_ptr<Node>(new Node(*this));
}

// Placement

void Node::computeTransform() const {
    spot_->moved = false;
    Affine& result = transform_ = uprightTransform();
    if (rotation_ != Vec2{}) {
        const Vec2 anchorPoint{spot_->anchor.x * width(), spot_->anchor.y * height()};
        const Vec2 radians{toRadians(rotation_.x), toRadians(rotation_.y)};
        result = {std::cos(radians.y) * spot_->scale.x, -std::sin(radians.y) * spot_->scale.x,
                  std::sin(radians.x) * spot_->scale.y, std::cos(radians.x) * spot_->scale.y};
        // The turned matrix has no move yet, so this is where the anchor would land; the move then
        // brings it to the position. With a pivot of (25, -50) and a position of (200, 100), it is
        // (175, 150).
        const Vec2 pivot = result.apply(anchorPoint);
        result.tx = x() - pivot.x;
        result.ty = y() - pivot.y;
    }
    // Multiplied on the right, so the flip happens first, in the node's own coordinates: at a
    // width of 100, x = 30 becomes 70 before any turn or scale.
    if (flippedX_) result = result * Affine{-1, 0, 0, 1, width(), 0};
    if (flippedY_) result = result * Affine{1, 0, 0, -1, 0, height()};
}

Affine Node::worldTransform() const {
    return parent_ ? parent_->worldTransform() * transform() : transform();
}

// A transform without an inverse, such as one scaled to 0, gives (0, 0), which a caller cannot
// tell from a real answer; `containsWorldPoint` gives false in that case.
Vec2 Node::toLocal(Vec2 world) const {
    const std::optional<Affine> inverse = worldTransform().inverse();
    return inverse ? inverse->apply(world) : Vec2{};
}

bool Node::containsWorldPoint(Vec2 world) const {
    const std::optional<Affine> inverse = worldTransform().inverse();
    return inverse && contentRect().contains(inverse->apply(world));
}

// Looks

bool Node::isShown() const {
    // Only the topmost node is asked whether it is in the scene, since `setInScene` keeps the
    // subtree in step with it.
    return visible_ && (parent_ ? parent_->isShown() : spot_->inScene);
}

// Colour and opacity cascade separately: with opacity alone switched on, a red node at alpha 128
// passes on white at alpha 128, so its children fade without turning red.
Color Node::passedOn(Color displayed) const {
    Color passed = cascadesColor_ ? displayed : kWhite;
    passed.a = cascadesOpacity_ ? displayed.a : kWhite.a;
    return passed;
}

Color Node::displayedColor() const {
    return parent_ ? color_ * parent_->passedOn(parent_->displayedColor()) : color_;
}

void Node::makeReadyToDraw() {
    if (visible_) makeReadyToShow();
}

void Node::makeReadyToShow() {
    buildDrawn();
    for (const auto& child : children_) child->makeReadyToDraw();
}

void Node::visit(DrawList& list, const Affine& parentToWorld, Color inherited) {
    if (visible_) visitPlaced(list, parentToWorld * transform(), inherited);
}

void Node::visitPlaced(DrawList& list, const Affine& toWorld, Color inherited) {
    // A layer that clips, or that lies within another layer, is drawn the ordinary way below.
    if (layer_ && !clipping_ && !list.layered()) [[unlikely]]
        return visitLayer(list, toWorld, inherited);
    const DrawState state{toWorld, drawnColor(inherited), blend_, shader_.get(), gray_};
    if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
        record->openGroup(*this, state);
    if (!clipping_) {
        drawSubtree(list, state);
        if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
            record->closeGroup();
        return;
    }

    // An upright rectangle is still a rectangle in the world, so a plain clip will do; a turned
    // one is drawn into the stencil as a shape.
    if (toWorld.isUpright()) {
        list.pushClip(toWorld.apply(contentRect()));
        if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
            record->noteClip(list);
    } else {
        list.beginStencil(DrawList::kNoAlphaTest);
        list.addRect({toWorld}, contentRect(), kWhite);
        list.endStencil();
    }
    // An empty clip skips the drawing only: the mask is still popped and the group still closed,
    // to match what was opened above.
    if (!list.clip().isEmpty()) drawSubtree(list, state);
    list.popMask();
    if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
        record->closeGroup();
}

void Node::visitLayer(DrawList& list, const Affine& toWorld, Color inherited) {
    // The state carries no move, so it stays the same while the node only moves. The offset goes
    // to the layer in whole points: a `tx` of 12.6 gives 13.
    const DrawState state{inLayerOf(toWorld), drawnColor(inherited), blend_, shader_.get(), gray_};
    list.pushLayer(layerOffsetOf(toWorld), this);
    if (FrameRecord* record = FrameRecord::recording()) [[unlikely]] {
        record->openGroup(*this, state);
        // Asked again, so that a record which stopped in `openGroup` is not told of the layer.
        if (FrameRecord::recording()) record->noteLayer(list);
    }
    drawSubtree(list, state);
    list.popMask();
    if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
        record->closeGroup();
}

void Node::drawOwn(DrawList& list, const DrawState& state) {
    FrameRecord* record = FrameRecord::recording();
    if (!record) [[likely]]
        return draw(list, state);
    record->beginOwn(list);
    draw(list, state);
    record->endOwn(list);
}

void Node::drawSubtree(DrawList& list, const DrawState& state) {
    if (children_.empty()) {
        drawOwn(list, state);
        return drawParts(list, state);
    }

    // Worked out once for all children, in this node's coordinates, where their bounding boxes lie
    // too.
    const std::optional<Rect> inView =
        cullsChildren_ ? childrenInView(state.transform, list.cullingClip()) : std::optional<Rect>{};
    const Color passed = passedOn(state.color);
    const auto visitChild = [&](Node& child) {
        // A child left out is still noted, so that the record knows of it.
        if (!child.visible_ || (inView && child.isCulledIn(*inView))) [[unlikely]] {
            if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
                record->noteHidden(child, list, state.transform);
            return;
        }
        child.visitIn(list, state.transform, passed);
    };

    // The list is sorted, so the children below 0 are its front part; the second loop goes on from
    // where this one stopped. The iterator is held across the drawing, which must therefore not
    // change the tree.
    auto child = children_.begin();
    for (; child != children_.end() && (*child)->zOrder_ < 0; ++child) visitChild(**child);
    drawOwn(list, state);
    drawParts(list, state);
    for (; child != children_.end(); ++child) {
        // The test keeps the look ahead inside the list: with 10 children, the one at index 1 has
        // 9 left, and `child[8]` is the last.
        if (children_.end() - child > kChildrenAhead) prefetch(child[kChildrenAhead].get(), kDrawnBytes);
        // At half the distance the node itself, asked for four steps earlier, has had time to
        // arrive, so its spot's address and its picture can be read without a long wait.
        if (children_.end() - child > kChildrenAhead / 2) {
            const Node& ahead = *child[kChildrenAhead / 2];
            prefetchLine(ahead.spot_.get());
            if (!ahead.picture_.texture) ahead.prefetchDrawn();
        }
        visitChild(**child);
    }
}

std::optional<Rect> Node::childrenInView(const Affine& toWorld, const Rect& clip) const {
    const auto toLocal = cullsChildren_ ? toWorld.inverse() : std::nullopt;
    // No rectangle means that nothing is culled, so a node without an inverse draws all its
    // children.
    if (!toLocal) return std::nullopt;
    const Rect seen = toLocal->apply(clip);
    return Rect{seen.x - kCullMargin, seen.y - kCullMargin, seen.width + 2 * kCullMargin,
                seen.height + 2 * kCullMargin};
}

bool Node::isCulledIn(const Rect& inView) const {
    // A child without a size is never culled, since its empty box says nothing about where its own
    // children lie.
    return !contentSize().isEmpty() && !inView.intersects(boundingBox());
}

void Node::visitIn(DrawList& list, const Affine& parentToWorld, Color inherited) {
    if (isDrawnInLoop(parentToWorld)) [[likely]] {
        // A sprite that does not turn, as most do: its box goes straight into the list, with neither a state nor a
        // stored transform, so that a node that moved is placed here at no extra cost.
        const Color color = drawnColor(inherited);
        list.addPlainPicture(*picture_.texture, picture_.uv, pictureToWorld(parentToWorld), spot_->size, color);
        if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
            record->notePicture(*this, list, list.canShow(color, spot_->size));
        return;
    }
    visitPlaced(list, placedUnder(parentToWorld), inherited);
}

// Behaviour

Node::Extras& Node::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

void Node::runAction(ActionPtr action, int tag) {
    // A retired node's runs ended with it, and its handle in a run would read as null: one started now could never
    // step, and the runner, which steps the node's spot, is not given it.
    if (!action || !isAlive()) return;
    auto& runs = extras().runs;
    std::erase_if(runs, [](auto& run) { return run->stopped; });
    runs.push_back(makeSmallShared<ActionRun>(ActionRun{this, std::move(action), tag}));
    Director::current().actions().add(runs.back());
}

void Node::stopActionByTag(int tag) {
    if (!extras_) return;
    // Stopped runs stay in the list, so an action may stop its node's actions without upsetting a
    // walk over them.
    for (const auto& run : extras_->runs) {
        if (run->tag == tag) endRun(*run);
    }
}

void Node::stopAllActions() {
    if (!extras_) return;
    for (const auto& run : extras_->runs) endRun(*run);
}

bool Node::hasAction(int tag) const {
    return extras_ && std::any_of(extras_->runs.begin(), extras_->runs.end(),
                                  [tag](auto& run) { return run->isActive() && run->tag == tag; });
}

std::size_t Node::actionCount() const {
    if (!extras_) return 0;
    return std::count_if(extras_->runs.begin(), extras_->runs.end(), [](auto& run) { return run->isActive(); });
}

void Node::setUpdate(std::function<void(double)> update) {
    // The old timer goes before the new one is made, so a node never has two; an empty function
    // leaves it with none.
    if (hasUpdate()) Director::current().scheduler().cancel(std::exchange(extras_->update, TimerId::None));
    if (!update) return;
    extras().update = Director::current().scheduler().everyFrame(*this, [this, update = std::move(update)](double dt) {
        if (spot_->inScene) update(dt);
    });
}

bool Node::hasUpdate() const {
    return isAlive() && extras_ && extras_->update != TimerId::None;
}

void Node::setTicking(bool ticking) {
    if (!isAlive() || ticking == (extras_ && extras_->tick != TimerId::None)) return;
    Scheduler& scheduler = Director::current().scheduler();
    // Past the first test the wanted state differs from the present one, so here a tick is running
    // and `extras_` cannot be null.
    if (!ticking) return scheduler.cancel(std::exchange(extras_->tick, TimerId::None));
    extras().tick = scheduler.everyFrame(*this, [this](double dt) {
        if (spot_->inScene) tick(dt);
    });
}

TouchListener& Node::addTouchListener(TouchListener listener) {
    // Each listener has its own allocation, so the reference given out stays good when the list
    // grows.
    return *extras().listeners.emplace_back(std::make_shared<TouchListener>(std::move(listener)));
}

void Node::removeTouchListener(const TouchListener& listener) {
    // Matches by address: it takes the reference that `addTouchListener` gave, and a copy of the
    // listener removes nothing.
    if (extras_) std::erase_if(extras_->listeners, [&](auto& own) { return own.get() == &listener; });
}

const std::vector<std::shared_ptr<TouchListener>>* Node::touchListeners() const {
    return extras_ ? &extras_->listeners : nullptr;
}

void* Node::setAttachment(const void* key, std::shared_ptr<void> value) {
    void* stored = value.get();
    for (auto& [ownKey, ownValue] : extras().attachments) {
        if (ownKey != key) continue;
        // After the swap `value` holds the old data, freed only on return, when the new data is
        // already in place. A null value leaves an entry that `findAttachment` reports as null,
        // like a missing one.
        ownValue.swap(value);
        return stored;
    }
    extras_->attachments.emplace_back(key, std::move(value));
    return stored;
}

void* Node::findAttachment(const void* key) const {
    if (!extras_) return nullptr;
    for (const auto& [ownKey, value] : extras_->attachments) {
        if (ownKey == key) return value.get();
    }
    return nullptr;
}

}  // namespace kingdom
