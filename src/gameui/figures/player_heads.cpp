/*
 * Cuts a player's figure or a picture to a shape and places it in a node of the interface.
 * Functions that take a player stop when the node or `look` is missing; otherwise a figure from
 * getRoleImg or a picture is wrapped in a mask where needed and added as a child. Ownership moves
 * along by unique_ptr until the parent holds the head. meSetPlayerHead replaces just its own head
 * and getUserHand removes nothing, while the functions that take a box empty it first.
 */
#include "gameui/figures/player_heads.h"

#include "engine/animation/frame_animation.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "gameui/common/resources.h"
#include "gameui/figures/animated_figures.h"
#include "gameui/figures/art_paths.h"

namespace kingdom::UICommon {
namespace {

constexpr std::string_view kRoundMask = "plist/tou/mask.png";
constexpr std::string_view kArchMask = "assetsRes/res/beijing/head/bgMask.png";
constexpr std::string_view kLightFile = "assetsRes/effect/touxiang.ExportJson";
constexpr std::string_view kHeadName = "mFaceHead";

constexpr float kDiamondSide = 240;
constexpr float kDiamondDrop = 90;
constexpr float kChatHelmetY = -120;
constexpr float kHeadAboveBox = 65;
constexpr float kChildAboveCentre = 43;
constexpr Vec2 kLightCorner{-125, -115};

// The anchor is the point of the figure that lies on the mask's origin. A null figure gives an
// empty mask.
std::unique_ptr<ClippingNode> masked(std::unique_ptr<Node> figure, Vec2 anchor, std::unique_ptr<Node> stencil) {
    auto mask = std::make_unique<ClippingNode>(std::move(stencil));
    if (figure) mask->addChild(std::move(figure)).setAnchor(anchor);
    return mask;
}

std::unique_ptr<ClippingNode> maskedByPicture(std::unique_ptr<Node> figure, Vec2 anchor, std::string_view path) {
    auto mask = masked(std::move(figure), anchor, std::make_unique<Sprite>(path));
    mask->setAlphaThreshold(0);
    return mask;
}

// A box of 200 by 100 gets the head at (100, 165), in the box's own coordinates.
Node& addAbove(Node& box, std::unique_ptr<Node> head) {
    head->setPosition(box.width() / 2, box.height() + kHeadAboveBox);
    return box.addChild(std::move(head));
}

}  // namespace

std::unique_ptr<ClippingNode> maskTouXiang(std::unique_ptr<Node> roleImg) {
    return getHeadImgNew(std::move(roleImg), kRoundMask);
}

std::unique_ptr<ClippingNode> getHeadImgNew(std::unique_ptr<Node> roleImg, std::string_view imagePath) {
    return maskedByPicture(std::move(roleImg), kAnchorBottomLeft, imagePath);
}

std::unique_ptr<ClippingNode> getHeadImg(std::unique_ptr<Node> roleImg) {
    return maskedByPicture(std::move(roleImg), {0, 0.4f}, kArchMask);
}

std::unique_ptr<ClippingNode> getHeadImg1(std::unique_ptr<Node> roleImg) {
    // The square has one corner on the origin, and the turn makes it the lowest. The diagonal is
    // about 339, so the diamond reaches from 90 below the mask's origin to about 249 above it.
    auto diamond = drawrect({Vec2{}, Size{kDiamondSide, kDiamondSide}}, 0, kOutlineRed, true);
    diamond->setRotation(-45);
    diamond->setY(-kDiamondDrop);
    return masked(std::move(roleImg), {0, 0.3f}, std::move(diamond));
}

std::unique_ptr<DrawNode> drawrect(const Rect& rect, float borderwidth, Color color4f, bool isfill) {
    auto shape = std::make_unique<DrawNode>();
    shape->drawRect(rect, isfill ? color4f : kTransparent, borderwidth, color4f);
    return shape;
}

void meSetPlayerHead(Node* face, const PlayerRecord& user, std::optional<Vec2> pos, Vec2 scp) {
    // Without a look the earlier head stays, since the removal comes after this check.
    if (!face || !user.look) return;
    meRemoveDongHuaNode(face, kHeadName);
    const auto chosen = meGetPlayerHeadPath(user);
    Node& head =
        chosen ? static_cast<Node&>(face->add<ImageView>(*chosen)) : face->addChild(maskTouXiang(getRoleImg(user)));

    auto& frame = face->ensureAttachment<FramedHead>();
    // Kept from the first centring, so later heads go to the same point even when the face has
    // changed its size: one first seen at 100 by 100 keeps (50, 50). A call with `pos` neither
    // sets nor uses it.
    if (!pos && !frame.meSize) frame.meSize = face->contentSize();
    head.setName(kHeadName);
    head.setPosition(pos.value_or(frame.meSize.value_or(face->contentSize()).center()));
    head.setScale(scp.x, scp.y);
    frame.meHead = &head;
}

void getUserHand(Node* node, const PlayerRecord& user, std::optional<Vec2> pos) {
    if (!node || !user.look) return;
    auto bust = getRoleImg(user);
    // Must happen before the bust is moved into the mask, which leaves `bust` empty.
    if (const auto& helmet = bust->attachment<RolePieces>()->miter) helmet->setY(kChatHelmetY);
    Node& head = node->addChild(getHeadImgNew(std::move(bust)));
    head.setScale(0.8f, 0.9f);
    head.setPosition(pos.value_or(node->contentSize().center()));
}

void addHeadImg(Node* box, const PlayerRecord& user) {
    if (!box || !user.look) return;
    box->removeAllChildren();
    addAbove(*box, getHeadImg(getRoleImg(user)));
}

void addLightHeadImg(Node* box, const PlayerRecord& user) {
    if (!box || !user.look) return;
    box->removeAllChildren();
    auto& lit = box->attach<LitHead>();
    // The light goes in before the head and so is drawn behind it. When it cannot be loaded, the
    // head is added all the same.
    if (auto light = loadArmatureM(kLightFile, "touxiang")) {
        light->playWithIndex(0, FrameAnimation::Loop::Forever);
        light->setAnchor(kAnchorBottomLeft);
        light->setPosition(kLightCorner);
        lit.armature = &box->addChild(std::move(light));
    }
    lit.head = &addAbove(*box, getHeadImg(getRoleImg(user)));
}

void addHeadImgCopy(Node* box, const PlayerRecord& user, std::optional<double> type, std::optional<double> id) {
    if (!box || !user.look) return;
    box->removeAllChildren();
    // `type` and `id` fall back on the look separately: type 2 without an id takes the wife
    // picture for the look's own headId. A type other than 1 and 2 gives the masked figure above
    // the box, not a picture in its centre.
    const double headType = type.value_or(user.look->headType);
    if (headType != 1 && headType != 2) {
        addAbove(*box, maskTouXiang(getRoleImg(user)));
        return;
    }
    const IdPath& path = headType == 1 ? getServantHalfIconUrl2 : getWifeHeadIconUrl;
    auto& head = box->add<ImageView>(path(id.value_or(user.look->headId)));
    head.setScale(0.8f);
    head.setPosition(box->contentSize().center());
}

void addChildAdultIcon(Node* box, const ArtId& picture) {
    if (!box) return;
    box->removeAllChildren();
    const std::string path = getChildAdultIconUrl(picture.exists() ? picture : ArtId(1), 1);
    // The width is needed before the mask takes the child: one 200 wide moves to x -100, which
    // brings its middle onto the mask's.
    auto child = std::make_unique<ImageView>(path);
    child->setX(-child->width() / 2);  // the arch anchors its figure at the left edge
    Node& icon = box->addChild(getHeadImg(std::move(child)));
    icon.setPosition(box->width() / 2, box->height() / 2 + kChildAboveCentre);
}

}  // namespace kingdom::UICommon
