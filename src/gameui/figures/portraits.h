#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/weak.h"
#include "gameui/figures/skeleton_files.h"

namespace kingdom {
class ImageView;
class Node;
class SkeletonAnimation;
struct DressVO;
struct ServantVO;
struct WifeVO;
}  // namespace kingdom

/// Still pictures of heroes and wives in their skins. A target is an image or a button.
/// `dressVO` is a skin to show in place of the one worn; one with the id 0 shows the figure's own look.
namespace kingdom::UICommon {

/// An image takes the picture's size, and is hidden when the file is missing; a button gets it as its normal look.
void setRoleImg(ImageView* target, std::string_view path);

/// `canUpdateImg` first removes the target's overlay, which would else keep the picture from changing.
void setServantImg(ImageView* target, const ServantVO* servant, const DressVO* dressVO = nullptr,
                   bool canUpdateImg = false);
/// The head; `isRound` asks for the one for circular frames. Without a target it gives the path instead.
std::optional<std::string> setServantIcon(ImageView* target, const ServantVO* servant, const DressVO* dressVO = nullptr,
                                          bool isRound = false);
/// The head in the child "face" and, unless it is round, the backdrop of the hero's rank in `status` itself.
void forServantFace(ImageView* status, const ServantVO* servant, bool isRound = false);

void setWifeImg(ImageView* target, const WifeVO* wife, const DressVO* dressVO = nullptr);
void setWifeHeadImg(ImageView* target, const WifeVO* wife, const DressVO* dressVO = nullptr);
void setWifeNodressImg(ImageView* target, const WifeVO* wife);
void setWifebackdropImg(ImageView* target, const WifeVO* wife);

/// The scene of the skin, or the default one when there is no skin or no such file.
void setServantBackgroundImg(ImageView* target, const ServantVO* servant, const DressVO* dressVO = nullptr);
void setWifeBackgroundImg(ImageView* target, const WifeVO* wife, const DressVO* dressVO = nullptr);
void setWifeRoomBackgroundImg(ImageView* target, const WifeVO* wife);

/// The badge of a grade; its child "xiandinganniu" shows for limited skins only.
void setSkinQuality(ImageView* badge, double grade);

/// Both replace the container's children. Null, with the container left as it is, when the skeleton cannot be made.
SkeletonAnimation* setStoryNPCHua(Node* container, const ArtId& name, float scale = 1);
SkeletonAnimation* setPrionerHua(Node* container, const ArtId& name, float scale = 1);

// The animated overlay of high-grade skins. It is switched off: one that a screen has attached is only ever removed.

enum class DressType { Hero = 1, Wife = 2 };

/// Attached to a target.
struct SkinOverlay {
    Weak<Node> actor;
    std::string actorResAtlas;
};

void removeActor(Node* target);

/// Removes the overlay of a skin that the catalogue does not know.
void checkSkinOverlay(Node* target, const DressVO* skinVO, DressType type, bool nodress = false);
template <class Figure>
void isDynamicSkin(Node* target, const Figure* record, DressType type, bool nodress = false) {
    if (record) checkSkinOverlay(target, record->skinVO, type, nodress);
}

/// Attaches nothing while the overlay is off, whatever the skin and the player's own choice.
inline void isDynamicSkinWithDt(Node*, double /*skinId*/, int /*dt*/, DressType, bool /*nodress*/ = false) {}

inline constexpr SkeletonPath getWifeDynamicSkinImgPath{"dynamicSkin/wife/jiarenweituoyi"};
inline constexpr SkeletonPath getWifeDynamicNoDressSkinImgPath{"dynamicSkin/wife/jiarentuoyi"};
inline constexpr SkeletonPath getServantDynamicSkinImgPath{"dynamicSkin/servant/servant"};
inline constexpr SkeletonPath getActivityDynamicImgPath{"dynamicSkin/activity/"};

}  // namespace kingdom::UICommon
