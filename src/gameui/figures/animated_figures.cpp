/*
 * Puts heroes, wives, consorts and mounts into a container as skeletons or still pictures. For the
 * first three, a record is reduced to a `Figure`; `enter` clears the old figure and then either
 * adds a still or calls `load`, which puts up what is at hand and sends a download command with a
 * closure that can do the same again. The container's `FigureLoads` holds the tokens that mark
 * older downloads as stale, and the waiting text. Figures are found again by child name, so the
 * names must agree between adding and removing. Mounts take a shorter path without download, token
 * or callback.
 */
#include "gameui/figures/animated_figures.h"

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/paths.h"
#include "engine/action/actions.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/image_view.h"
#include "gameui/common/diagnostics.h"
#include "gameui/common/waiting_marks.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/figure_placements.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"
#include "services/wife_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

constexpr std::string_view kCompanionSkin = "tou_3normal";
constexpr float kCompanionLift = 30;
constexpr std::string_view kMountName = "zhenshou";
constexpr SkeletonPath kMountSkeleton{"assetsRes/effect/zhenshou/zs"};
constexpr float kMountStillY = -350;
// Where the waiting text goes when the container is no image or has no size to take a middle from.
constexpr Vec2 kWaitingWithoutSize{0, 400};
constexpr int kWaitingZOrder = 9999;

constexpr PlayStep kServant346Steps[] = {{"standby", true, 2.66, 3}, {"standby2", false, 2.66, 1}};

// How a kind of person is named and stored. Wives and consorts share the node name and the token
// field, so putting up either one replaces the other and makes its download stale.
struct Family {
    std::string_view nodeName;
    std::string_view tokenField;
    std::string_view directory;
    std::string_view skinDirectory;
};

constexpr Family kHeroes{"menke", "meSignHeroId", "menke", "menkeSkin"};
constexpr Family kWives{"jiaren", "meSignWifeId", "wife", "wifeSkin"};
constexpr Family kConsorts{"jiaren", "meSignWifeId", "husband", "husbandSkin"};

/// Whom to show and how. It holds no pointer to the record, which may be gone when a download ends.
struct Figure {
    // Doubles as the kind: the functions below compare this address with `&kHeroes` and `&kWives`,
    // so it must point at one of the three constants and not at a copy.
    const Family* family;
    double id;
    std::optional<double> skinId;
    std::string spine;  // of the skin when one is worn: the figure's own would show other clothes
    float scale;
    bool tuo;

    // Goes together with `spine`: a worn skin supplies both the folder and the skeleton name, so a
    // name is looked up in the folder it belongs to.
    std::string_view directory() const { return skinId ? family->skinDirectory : family->directory; }
};

std::optional<double> idOf(const DressVO* skin) {
    return skin ? std::optional(skin->id) : std::nullopt;
}

Figure figureOf(const ServantVO& hero, float scale) {
    return {&kHeroes, hero.figureId(), idOf(hero.skinVO), hero.skinVO ? hero.skinVO->spine : hero.spine, scale, false};
}

// Works for wives and consorts alike because the records and their skins all have `spine` and
// `spineTuo`. With a skin worn and `tuo` set, the name is the skin's `spineTuo`, and the record's
// own names are not looked at.
template <class Companion>
Figure companion(const Family& family, double id, const Companion& record, float scale, bool tuo) {
    const auto spineOf = [tuo](const auto& look) { return tuo ? look.spineTuo : look.spine; };
    return {&family, id, idOf(record.skinVO), record.skinVO ? spineOf(*record.skinVO) : spineOf(record), scale, tuo};
}

Figure figureOf(const WifeVO& wife, float scale, bool tuo) {
    return companion(kWives, wife.figureId(), wife, scale, tuo);
}

Figure figureOf(const HusbandVO& husband, float scale, bool tuo) {
    return companion(kConsorts, husband.id, husband, scale, tuo);
}

// A worn skin's id picks the picture, otherwise the figure's own id does. Heroes ignore `tuo`, and
// what falls through to the last two lines is a consort.
std::string stillPath(const Figure& figure) {
    const auto& [family, id, skin, spine, scale, tuo] = figure;
    if (family == &kHeroes) return skin ? getServantfullDressImgUrl(*skin) : getServantFullIconUrl(id);
    if (family == &kWives) {
        if (tuo) return skin ? getWifenodressDressImgUrl(*skin) : getWifeInformalIconUrl(id);
        return skin ? getWifebackdropDressImgUrl(*skin) : getWifeIconUrl(id);
    }
    if (tuo) return skin ? getHusbandNodressDressImgUrl(*skin) : getHusbandDeafultNoDressUrl(id);
    return skin ? getHusbandDressDressImgUrl(*skin) : getHusbandDeafultDressUrl(id);
}

// Only wives have tables for their stills. The skin table is keyed by skin id and the other two by
// figure id, so the ids must not be swapped. An informal skin gets no offset.
Vec2 stillOffset(const Figure& figure) {
    if (figure.family != &kWives) return {};
    if (figure.skinId) return figure.tuo ? Vec2{} : adjustmentOf(kWifeSkinStills, *figure.skinId).offset;
    return (figure.tuo ? adjustmentOf(kWifeInformalStills, figure.id) : adjustmentOf(kWifeStills, figure.id)).offset;
}

// A wife's own offset is looked up by her figure id even when she wears a skin. Consorts get the
// lift alone.
Vec2 skeletonOffset(const Figure& figure) {
    if (figure.family == &kHeroes) return {};
    const Vec2 own = figure.family == &kWives ? adjustmentOf(kWifeSkeletons, figure.id).offset : Vec2{};
    return own + Vec2{0, kCompanionLift};
}

/// `offset` is from the middle of the container's lower edge.
Node& stand(Node& container, std::unique_ptr<Node> figure, std::string_view name, Vec2 offset) {
    // `meRemoveDongHuaNode` finds the figure by this name when the next one takes its place.
    figure->setName(name);
    figure->setPosition(container.width() / 2 + offset.x, offset.y);
    return container.addChild(std::move(figure));
}

std::unique_ptr<Node> makeStill(std::string_view path, float scale) {
    auto image = std::make_unique<ImageView>(path);
    // With the anchor at the middle of the lower edge, the picture stands on the point that
    // `stand` gives it and grows upwards from there when scaled.
    image->setAnchor({0.5f, 0});
    image->setScale(scale);
    return image;
}

// Comes after the figure has joined the container, so the callback gets a node that is already in
// place. An empty callback is skipped.
Node* announce(Node& figure, const FigureCallback& cb) {
    if (cb) cb(figure, FigureState::Shown);
    return &figure;
}

// Replaces the error noted before and adds the current view pool to the text.
void noteFailure(const std::string& what) {
    Config().CUR_ERROR = what + ",viewPool:" + newTableToStr(Value(dorv().viewPool()));
}

std::string describe(const Figure& figure) {
    Value record{{"id", figure.id}, {figure.tuo ? "spineTuo" : "spine", figure.spine}};
    if (figure.skinId) record["skinVO"]["id"] = *figure.skinId;
    return newTableToStr(record);
}

// Each step starts its animation and then waits for all its rounds. For `kServant346Steps` that is
// 2.66 * 3 = 7.98 seconds of "standby", then 2.66 seconds of "standby2", then the start again.
// With no steps nothing is run, and the skeleton is left as `createrSpine` made it.
void playInTurn(SkeletonAnimation& skeleton, std::span<const PlayStep> steps) {
    std::vector<ActionPtr> actions;
    for (const PlayStep& step : steps) {
        // The step is captured by value since the call runs long after the loop has ended. Its
        // animation name is still only a view, so the steps must name text that outlives the
        // skeleton.
        ActionPtr me_cccal = act::call([&skeleton, step] { skeleton.setAnimation(0, step.animation, step.loop); });
        ActionPtr me_ccdel = act::delay(step.tlen * step.num);
        actions.push_back(act::sequence(std::move(me_cccal), std::move(me_ccdel)));
    }
    if (!actions.empty()) skeleton.runAction(act::repeatForever(act::sequence(std::move(actions))));
}

Node* addStill(Node& container, const Figure& figure, const FigureCallback& cb) {
    auto still = makeStill(stillPath(figure), figure.scale);
    // Offsets are given for scale 1 and shrink or grow with the figure.
    return announce(stand(container, std::move(still), figure.family->nodeName, stillOffset(figure) * figure.scale),
                    cb);
}

Node* addSkeleton(Node& container, const Figure& figure, const FigureCallback& cb, const SkeletonFiles& files,
                  std::string_view loadKey = {}) {
    const bool isHero = figure.family == &kHeroes;
    auto skeleton = createrSpine(files, figure.scale);
    // Files that exist may still fail to give a skeleton. The still then takes its place and goes
    // to the same callback, so a caller must not assume that it gets a skeleton. Heroes fall back
    // without a note in `CUR_ERROR`.
    if (!skeleton) {
        if (!isHero) noteFailure(describe(figure));
        return addStill(container, figure, cb);
    }
    // Only heroes have play steps, and only companions get a fixed skin, so `loadKey` matters for
    // heroes alone.
    if (isHero) {
        playInTurn(*skeleton, setMenKeSpinePlayMes(loadKey));
    } else {
        skeleton->setSkin(kCompanionSkin);
    }
    const Vec2 offset = skeletonOffset(figure) * figure.scale;
    return announce(stand(container, std::move(skeleton), figure.family->nodeName, offset), cb);
}

std::string loadKeyOf(std::string_view directory, std::string_view name) {
    return std::string(directory).append("_").append(name);
}

/// A downloaded skeleton wins over a packaged one.
std::optional<SkeletonFiles> findSkeleton(std::string_view directory, std::string_view name) {
    // The check comes first because both words go into file paths.
    if (!isPlainSkeletonName(directory, name)) return std::nullopt;
    for (const SkeletonFiles& files : {downloadedSkeleton(directory, name), packagedSkeleton(directory, name)}) {
        if (files.exist()) return files;
    }
    return std::nullopt;
}

// Shows the best figure at hand, then asks for the download. `directory` and `name` are the
// caller's and may differ from those in `figure`, which still decides the still picture, the
// offset and the node name. It does not raise the token; `vacate` does that.
LoadedFigure load(Node& container, const Figure& figure, const FigureCallback& cb, std::string_view directory,
                  std::string_view name) {
    // A name that may not become part of a path gets no download either: the still is final, and
    // the callback hears of it at once.
    if (!isPlainSkeletonName(directory, name)) {
        meRemoveDongHuaNode(&container, figure.family->nodeName);
        return {addStill(container, figure, cb)};
    }

    // The closure may run after this call has returned, so it owns copies of the figure and both
    // words and holds the container weakly. If the container is gone it does nothing and gives
    // null. It searches the files anew on each run, and so can find a skeleton that has arrived
    // since.
    auto mePushRen = [handle = Weak(&container), figure, directory = std::string(directory),
                      name = std::string(name)]() -> Node* {
        if (!handle) return nullptr;
        meRemoveDongHuaNode(handle.get(), figure.family->nodeName);
        const auto files = findSkeleton(directory, name);
        // The callback is left out here and travels in the download command instead, so this step
        // does not report the figure.
        return files ? addSkeleton(*handle, figure, {}, *files, loadKeyOf(directory, name))
                     : addStill(*handle, figure, {});
    };
    // Must run before the closure is moved into the command below.
    Node* node = mePushRen();
    // Judged by the node itself, because `addSkeleton` may have fallen back to a still.
    const FigureKind kind = dynamic_cast<SkeletonAnimation*>(node) ? FigureKind::Skeleton : FigureKind::Still;
    const std::string_view tokenField = figure.family->tokenField;
    // Sent whether or not a skeleton was found above.
    dorv().command(ActivityManageCommand::mInsertDongHuaByMes,
                   FigureDownload{.pam = {.directory = std::string(directory),
                                          .name = std::string(name),
                                          .loadKey = loadKeyOf(directory, name),
                                          .container = &container,
                                          .figure = node,
                                          .mePushRen = std::move(mePushRen),
                                          .token = container.ensureAttachment<FigureLoads>().token(tokenField),
                                          .tokenField = std::string(tokenField),
                                          .cb = cb}});
    return {node, kind};
}

/// Clears the container's figure of that family, and makes a download that is under way for it stale.
void vacate(Node& container, const Family& family) {
    // Raising the number is what outdates a running download; removing the child alone would not
    // keep a late figure from being put up.
    ++container.ensureAttachment<FigureLoads>().token(family.tokenField);
    meRemoveDongHuaNode(&container, family.nodeName);
    meDownLoadUnWaiting(&container);
}

// A null result does not mean an empty container: `load` has put up a figure by then. Only the
// still path gives the node back, after calling `cb` directly.
Node* enter(Node& container, const Figure& figure, bool noSpine, const FigureCallback& cb) {
    vacate(container, *figure.family);
    if (noSpine || !isPlainPathComponent(figure.spine)) return addStill(container, figure, cb);
    load(container, figure, cb, figure.directory(), figure.spine);
    return nullptr;
}

bool hasSkeleton(const Figure& figure) {
    return findSkeleton(figure.directory(), figure.spine).has_value();
}

}  // namespace

Node* setMenKeDongHuaTEM(Node* container, const ServantVO* servant, float scale, bool noSpine,
                         const FigureCallback& cb) {
    return container && servant ? enter(*container, figureOf(*servant, scale), noSpine, cb) : nullptr;
}

// Unlike `setMenKeDongHuaTEM`, this does not raise the token or take away the waiting text.
void setMenKeLoadTEM(Node* container, const ServantVO* servant, float scale, const FigureCallback& cb,
                     std::string_view directory, std::string_view name) {
    if (container && servant) load(*container, figureOf(*servant, scale), cb, directory, name);
}

// Adds without removing, as the `ImageTEM` functions do, so an earlier figure must be cleared
// first.
Node* setMenKeSpineTEM(Node* container, const ServantVO* servant, float scale, const FigureCallback& cb,
                       const SkeletonFiles& files, std::string_view loadKey) {
    return container && servant ? addSkeleton(*container, figureOf(*servant, scale), cb, files, loadKey) : nullptr;
}

Node* setMenKeImageTEM(Node* container, const ServantVO* servant, float scale, const FigureCallback& cb) {
    return container && servant ? addStill(*container, figureOf(*servant, scale), cb) : nullptr;
}

std::span<const PlayStep> setMenKeSpinePlayMes(std::string_view loadKey) {
    // The key is the one from `loadKeyOf`: directory "menke" and name "servant346" give
    // "menke_servant346". The same hero in a skin has another directory, so it does not match.
    if (loadKey == "menke_servant346") return kServant346Steps;
    return {};
}

Node* setWifeDongHuaTEM(Node* container, const WifeVO* wife, float scale, bool tuo, bool noSpine,
                        const FigureCallback& cb) {
    if (!container || !wife) return nullptr;
    const auto husband = dorv().getProxy<WifeProxy>().isShowHusband(wife);
    if (!husband) return enter(*container, figureOf(*wife, scale, tuo), noSpine, cb);
    // The consort's own entry clears the same node name and token field again, so the token rises
    // twice here. That does no harm, since a raised token only needs to differ from the older one.
    vacate(*container, kWives);
    return setHusbandDongHuaTEM(container, &*husband, scale, tuo, noSpine, cb);
}

LoadedFigure setWifeLoadTEM(Node* container, const WifeVO* wife, float scale, bool tuo, const FigureCallback& cb,
                            std::string_view directory, std::string_view name) {
    if (!container || !wife) return {};
    return load(*container, figureOf(*wife, scale, tuo), cb, directory, name);
}

Node* setWifeSpineTEM(Node* container, const WifeVO* wife, float scale, bool tuo, const FigureCallback& cb,
                      const SkeletonFiles& files) {
    return container && wife ? addSkeleton(*container, figureOf(*wife, scale, tuo), cb, files) : nullptr;
}

Node* setWifeImageTEM(Node* container, const WifeVO* wife, float scale, bool tuo, const FigureCallback& cb) {
    return container && wife ? addStill(*container, figureOf(*wife, scale, tuo), cb) : nullptr;
}

// Asks about her own skeleton, even where `setWifeDongHuaTEM` would show her consort. The scale of
// 1 plays no part in the search.
bool checkWifeHaveDongHua(const WifeVO* wife, bool tuo) {
    return wife && hasSkeleton(figureOf(*wife, 1, tuo));
}

Node* setHusbandDongHuaTEM(Node* container, const HusbandVO* husband, float scale, bool tuo, bool noSpine,
                           const FigureCallback& cb) {
    return container && husband ? enter(*container, figureOf(*husband, scale, tuo), noSpine, cb) : nullptr;
}

void setHusbandLoadTEM(Node* container, const HusbandVO* husband, float scale, bool tuo, const FigureCallback& cb,
                       std::string_view directory, std::string_view name) {
    if (!container || !husband) return;
    load(*container, figureOf(*husband, scale, tuo), cb, directory, name);
}

Node* setHusbandSpineTEM(Node* container, const HusbandVO* husband, float scale, bool tuo, const FigureCallback& cb,
                         const SkeletonFiles& files) {
    return container && husband ? addSkeleton(*container, figureOf(*husband, scale, tuo), cb, files) : nullptr;
}

Node* setHusbandImageTEM(Node* container, const HusbandVO* husband, float scale, bool tuo, const FigureCallback& cb) {
    return container && husband ? addStill(*container, figureOf(*husband, scale, tuo), cb) : nullptr;
}

bool checkHusbandHaveDongHua(const HusbandVO* husband, bool tuo) {
    return husband && hasSkeleton(figureOf(*husband, 1, tuo));
}

// Clears the old mount before looking for files, so a mount with neither skeleton nor picture
// leaves none behind.
Node* setRareAnimalDongHuaTEM(Node* container, double id, float scale, bool noSpine) {
    if (!container) return nullptr;
    meRemoveDongHuaNode(container, kMountName);
    const SkeletonFiles files = kMountSkeleton(id);
    if (noSpine || !files.exist()) return setRareAnimalImageTEM(container, id, scale);

    const Adjustment adjustment = adjustmentOf(kMountSkeletons, id);
    // The factor from the table enlarges or shrinks the offset as well: a scale of 0.5 with a
    // factor of 2 gives 1, and the offset is used as it stands.
    const float ownScale = scale * adjustment.factor;
    auto skeleton = createrSpine(files, ownScale);
    if (skeleton) return &stand(*container, std::move(skeleton), kMountName, adjustment.offset * ownScale);
    noteFailure("#RareAnimal=====,id:" + numberText(id));
    return setRareAnimalImageTEM(container, id, scale);
}

// Does not remove an earlier mount; `setRareAnimalDongHuaTEM` has done so before it calls this.
Node* setRareAnimalImageTEM(Node* container, double id, float scale) {
    const std::string path = getRareAnimalImgUrl(id);
    if (!container || !Director::current().files().exists(path)) return nullptr;
    const Adjustment adjustment = adjustmentOf(kMountStills, id);
    const float ownScale = scale * adjustment.factor;
    // The common drop is scaled along with the mount's own offset: at a final scale of 0.5 it is
    // 175 instead of 350.
    stand(*container, makeStill(path, ownScale), kMountName, (adjustment.offset + Vec2{0, kMountStillY}) * ownScale);
    return container;
}

void isNeedToScale(std::string_view directory, std::string_view name) {
    float& scale = dorv().getProxy<ServantProxy>().needToScale;
    // Reset first, as the value is shared through the proxy and would otherwise keep the scale of
    // the last oversized skeleton.
    scale = ServantProxy::kUsualScale;
    for (const OversizedSkeleton& skeleton : kOversizedSkeletons) {
        if (skeleton.directory == directory && skeleton.name == name) scale = skeleton.scale;
    }
}

void meRemoveDongHuaNode(Node* container, std::string_view name) {
    if (container) container->removeChildByName(name);
}

// An empty directory passes, but the name has to be a plain path component in every case.
bool isPlainSkeletonName(std::string_view directory, std::string_view name) {
    return (directory.empty() || isPlainPathComponent(directory)) && isPlainPathComponent(name);
}

SkeletonFiles packagedSkeleton(std::string_view directory, std::string_view name) {
    return SkeletonFiles::at(std::string("assetsRes/effect/spine/").append(directory).append("/").append(name));
}

// The folder repeats both words: "menke" and "servant346" give "actmenke_servant346/servant346".
SkeletonFiles downloadedSkeleton(std::string_view directory, std::string_view name) {
    return SkeletonFiles::at(("act" + loadKeyOf(directory, name) + "/").append(name));
}

void meDownLoadWaiting(Node* container) {
    if (!container) return;
    // Only one mark is remembered per container, so the earlier one has to go before its pointer
    // is overwritten.
    meDownLoadUnWaiting(container);
    const bool hasCentre = dynamic_cast<ImageView*>(container) && container->width() > 0 && container->height() > 0;
    const float scale = container->scaleX();

    auto& mark = container->addChild(getWaitingText(), kWaitingZOrder);
    mark.setPosition(hasCentre ? Vec2{container->width() / 2, container->height() / 2} : kWaitingWithoutSize);
    // A container at scale 0.5 gives the mark a scale of 2, which cancels out. Zero is excluded
    // because of the division, and an enlarged container enlarges the words too.
    mark.setScale(scale < 1 && scale != 0 ? 1 / scale : 1);  // the words do not shrink with the figure
    // The text stays hidden until this call.
    mark.show();
    container->ensureAttachment<FigureLoads>().meRenWaiting = &mark;
}

void meDownLoadUnWaiting(Node* container) {
    // Only looks for the attachment and does not create one, so a container that never loaded
    // anything is left as it was. The weak pointer covers a mark that has already gone with its
    // parent.
    const auto* loads = container ? container->attachment<FigureLoads>() : nullptr;
    if (loads && loads->meRenWaiting) loads->meRenWaiting->removeFromParent();
}

}  // namespace kingdom::UICommon
