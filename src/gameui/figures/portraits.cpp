/*
 * Chooses the picture of a hero or wife and loads it into a target. A setter takes the given skin,
 * if any, or else the one the proxy reports as worn, and turns it into a path through portraitPath
 * or showBackground. Full figures also pass through showFullFigure, because a living actor in the
 * target's SkinOverlay keeps the picture from changing. removeActor ends that state, either
 * directly or by way of checkSkinOverlay.
 */
#include "gameui/figures/portraits.h"

#include "engine/action/actions.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/director.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "gameui/common/resources.h"
#include "gameui/figures/art_paths.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"
#include "services/wife_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

constexpr double kAnimatedGrade = 3;
constexpr double kLimitedGrade = 4;
constexpr double kOverlayRemovalDelay = 0.01;

constexpr SkeletonPath kStorySkeleton{"assetsRes/res/animation/spine/NPC/"};
constexpr SkeletonPath kPrisonerSkeleton{"assetsRes/res/animation/spine/cell/"};

// Overloaded, so that the templates below reach the right proxy by the type of the record. The
// answer comes from the proxy, not from the record's `skinVO`.
const DressVO* wornSkin(const ServantVO& servant) {
    return dorv().getProxy<ServantProxy>().getCurrentDressedSkin(servant.figureId());
}

const DressVO* wornSkin(const WifeVO& wife) {
    return dorv().getProxy<WifeProxy>().getCurrentDressedSkin(wife.figureId());
}

/// Null for the figure's own look.
template <class Figure>
const DressVO* shownSkin(const Figure& figure, const DressVO* dressVO) {
    // With skin 12 worn, a null `dressVO` gives 12, one with the id 5 gives 5, and one with the id
    // 0 gives null.
    const DressVO* skin = dressVO ? dressVO : wornSkin(figure);
    return skin && skin->id != 0 ? skin : nullptr;
}

template <class Figure, class SkinPath>
std::string portraitPath(const Figure& figure, const DressVO* dressVO, IdPath ownPath, const SkinPath& skinPath) {
    const DressVO* skin = shownSkin(figure, dressVO);
    return skin ? skinPath(skin->id) : ownPath(figure.figureId());
}

const DressVO* catalogued(DressType type, double skinId) {
    auto& dresses = dorv().getProxy<DressProxy>();
    return type == DressType::Hero ? dresses.getServantDressByDid(skinId) : dresses.getWifeDressByDid(skinId);
}

/// The picture follows the skin worn now, while the overlay follows the record's own.
void showFullFigure(ImageView& target, const std::string& path, const DressVO* skinVO, const DressVO* dressVO,
                    DressType type) {
    // A given `dressVO` decides alone. Without one, the record's skin counts as soon as it is not
    // null.
    const bool hasSkin = dressVO ? dressVO->id != 0 : skinVO != nullptr;
    // Must come before the look at the attachment: once the overlay is detached, the figure's own
    // picture can be loaded below.
    if (!hasSkin) removeActor(&target);
    const auto* overlay = target.attachment<SkinOverlay>();
    if (!overlay || !overlay->actor) setRoleImg(&target, path);
    if (hasSkin) checkSkinOverlay(&target, dressVO ? catalogued(type, dressVO->id) : skinVO, type);
}

void showBackground(ImageView* target, const DressVO* skin, FixedPath defaultPath,
                    std::string (*skinPath)(const DressVO&)) {
    if (!target) return;
    const bool hasOwn = skin && Director::current().textures().canShow(skinPath(*skin));
    loadExternalTexture(target, hasOwn ? skinPath(*skin) : defaultPath());
    target->setUsesPictureSize(true);
}

SkeletonAnimation* standAlone(Node* container, const SkeletonFiles& files, float scale) {
    auto skeleton = container ? createrSpine(files, scale) : nullptr;
    if (!skeleton) return nullptr;
    // The figure stands on its position with the middle of its lower edge.
    skeleton->setAnchor({0.5f, 0});
    container->removeAllChildren();
    // The container owns the skeleton, so the pointer is good only until its children are next
    // removed.
    return &container->addChild(std::move(skeleton));
}

}  // namespace

void setRoleImg(ImageView* target, std::string_view path) {
    if (!target) return;
    // A Button arrives here as an ImageView, so it is asked for first. It returns before the
    // picture size is switched on.
    if (auto* button = dynamic_cast<Button*>(target)) return loadExternalTextureNormal(button, path);
    target->setUsesPictureSize(true);
    loadExternalTexture(target, path);
}

void setServantImg(ImageView* target, const ServantVO* servant, const DressVO* dressVO, bool canUpdateImg) {
    // Runs before the null check, so the overlay goes even without a servant; removeActor accepts
    // a null target.
    if (canUpdateImg) removeActor(target);
    if (!target || !servant) return;
    const std::string path = portraitPath(*servant, dressVO, getServantFullIconUrl, getServantfullDressImgUrl);
    showFullFigure(*target, path, servant->skinVO, dressVO, DressType::Hero);
}

// Nothing comes back in two cases: there is no servant, or a target has been given the picture.
std::optional<std::string> setServantIcon(ImageView* target, const ServantVO* servant, const DressVO* dressVO,
                                          bool isRound) {
    if (!servant) return std::nullopt;
    std::string path = isRound ? portraitPath(*servant, dressVO, getServantHalfIconUrl2, getServantheadDressImgUrl2)
                               : portraitPath(*servant, dressVO, getServantHalfIconUrl, getServantheadDressImgUrl);
    if (!target) return path;
    setRoleImg(target, path);
    return std::nullopt;
}

void forServantFace(ImageView* status, const ServantVO* servant, bool isRound) {
    if (!status || !servant) return;
    // Without a child "face" the path that comes back is dropped, and the backdrop is still set.
    setServantIcon(status->childByName<ImageView>("face"), servant, nullptr, isRound);
    if (!isRound) status->loadTexture(getServantSeniorIconUrl(servant->senior));
}

void setWifeImg(ImageView* target, const WifeVO* wife, const DressVO* dressVO) {
    if (!target || !wife) return;
    const std::string path = portraitPath(*wife, dressVO, getWifeIconUrl, getWifefullDressImgUrl);
    showFullFigure(*target, path, wife->skinVO, dressVO, DressType::Wife);
}

void setWifeHeadImg(ImageView* target, const WifeVO* wife, const DressVO* dressVO) {
    if (wife) setRoleImg(target, portraitPath(*wife, dressVO, getWifeHeadIconUrl, getWifeheadDressImgUrl));
}

void setWifeNodressImg(ImageView* target, const WifeVO* wife) {
    if (!wife) return;
    // Unlike setWifeImg, this loads the picture whatever the overlay, and only then lets the
    // record's `skinVO` decide about the overlay.
    setRoleImg(target, portraitPath(*wife, nullptr, getWifeIconUrl1, getWifenodressDressImgUrl));
    isDynamicSkin(target, wife, DressType::Wife, true);
}

void setWifebackdropImg(ImageView* target, const WifeVO* wife) {
    if (wife) setRoleImg(target, portraitPath(*wife, nullptr, getWifeBgIconUrl, getWifebackdropDressImgUrl));
}

void setServantBackgroundImg(ImageView* target, const ServantVO* servant, const DressVO* dressVO) {
    if (servant) showBackground(target, shownSkin(*servant, dressVO), getDefaultServantBgUrl, getServantBgUrl);
}

void setWifeBackgroundImg(ImageView* target, const WifeVO* wife, const DressVO* dressVO) {
    if (wife) showBackground(target, shownSkin(*wife, dressVO), getDefaultWifeBgUrl, getWifeBgUrl);
}

void setWifeRoomBackgroundImg(ImageView* target, const WifeVO* wife) {
    if (wife) showBackground(target, shownSkin(*wife, nullptr), getDefaultWifeRoomBgUrl, getWifeRoomBgUrl);
}

void setSkinQuality(ImageView* badge, double grade) {
    if (!badge) return;
    loadExternalTexture(badge, getDressQualityImgUrl(grade));
    // Set both ways, so a badge that is used again comes out right: grade 4 shows the child, grade
    // 3 hides it.
    if (Node* limited = badge->childByName("xiandinganniu")) limited->setVisible(grade >= kLimitedGrade);
}

SkeletonAnimation* setStoryNPCHua(Node* container, const ArtId& name, float scale) {
    return standAlone(container, kStorySkeleton(name), scale);
}

SkeletonAnimation* setPrionerHua(Node* container, const ArtId& name, float scale) {
    SkeletonAnimation* prisoner = standAlone(container, kPrisonerSkeleton(name), scale);
    // standAlone sets no position, so the prisoner is moved to the middle of the container here.
    if (prisoner) prisoner->setX(container->width() / 2);
    return prisoner;
}

void removeActor(Node* target) {
    const auto* overlay = target ? target->attachment<SkinOverlay>() : nullptr;
    if (!overlay) return;
    if (Node* actor = overlay->actor.get()) {
        // Hidden at once, but taken out of the tree 0.01 seconds later by its own action. The
        // attachment goes right away, so showFullFigure can load a picture without waiting.
        actor->setVisible(false);
        actor->runAction(act::sequence(act::delay(kOverlayRemovalDelay), act::removeSelf()));
    }
    target->removeAttachment<SkinOverlay>();
}

// A null skin leaves an overlay untouched. For a known skin the grade reaches `dt` as 1 or 0: a
// step of 3 gives 1, a step of 2 gives 0. `nodress` counts for wives only.
void checkSkinOverlay(Node* target, const DressVO* skinVO, DressType type, bool nodress) {
    if (!skinVO) return;
    const DressVO* skin = catalogued(type, skinVO->id);
    if (!skin) return removeActor(target);
    isDynamicSkinWithDt(target, skin->id, skin->step >= kAnimatedGrade, type, nodress && type == DressType::Wife);
}

}  // namespace kingdom::UICommon
