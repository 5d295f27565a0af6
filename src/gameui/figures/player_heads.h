#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/scene/shapes.h"
#include "gameui/figures/player_figures.h"

/// A player's head, cut out by a mask and put into a frame.
namespace kingdom::UICommon {

// Masks. Each is centred on its position, but the diamond, whose lowest corner lies 90 below it.

/// A circle.
std::unique_ptr<ClippingNode> maskTouXiang(std::unique_ptr<Node> roleImg);
/// The shape of any picture.
std::unique_ptr<ClippingNode> getHeadImgNew(std::unique_ptr<Node> roleImg,
                                            std::string_view imagePath = "assetsRes/res/other/head_bg_7.png");
/// An arch.
std::unique_ptr<ClippingNode> getHeadImg(std::unique_ptr<Node> roleImg);
/// A diamond.
std::unique_ptr<ClippingNode> getHeadImg1(std::unique_ptr<Node> roleImg);

inline constexpr Color kOutlineRed{255, 0, 0, 128};

/// `color4f` is that of the border, and with `isfill` of the inside too.
std::unique_ptr<DrawNode> drawrect(const Rect& rect, float borderwidth = 2, Color color4f = kOutlineRed,
                                   bool isfill = false);

/// Attached to the frame of `meSetPlayerHead`.
struct FramedHead {
    Weak<Node> meHead;
    std::optional<Size> meSize;  ///< the frame's size when a head was first centred in it
};

/// The round head, named "mFaceHead", in place of an earlier one: at `pos` or else centred, and scaled by `scp`.
void meSetPlayerHead(Node* face, const PlayerRecord& user, std::optional<Vec2> pos = std::nullopt,
                     Vec2 scp = {0.6f, 0.6f});

/// The head of the chat layout, added at `pos` or else centred.
void getUserHand(Node* node, const PlayerRecord& user, std::optional<Vec2> pos = std::nullopt);
/// The same for the `user` of a message or row.
template <class Row>
void comUserHand(Node* node, const Row& vo, std::optional<Vec2> pos = std::nullopt) {
    getUserHand(node, vo.user, pos);
}

/// Attached to the box of `addLightHeadImg`.
struct LitHead {
    Weak<Node> head;
    Weak<Node> armature;
};

/// Both replace the box's children with the arched head; the second puts a light behind it.
void addHeadImg(Node* box, const PlayerRecord& user);
void addLightHeadImg(Node* box, const PlayerRecord& user);
/// The retired form of the chosen head, which knows only heroes (`type` 1) and wives (2). Use `meSetPlayerHead`.
void addHeadImgCopy(Node* box, const PlayerRecord& user, std::optional<double> type = std::nullopt,
                    std::optional<double> id = std::nullopt);

/// Replaces the box's children with a grown child in the arch. `picture` is the child's number among the boys.
void addChildAdultIcon(Node* box, const ArtId& picture = {});

}  // namespace kingdom::UICommon
