#pragma once

#include <span>
#include <string>
#include <string_view>

#include "gameui/figures/skeleton_files.h"
#include "services/commands/activity_manage_command.h"

namespace kingdom {
struct HusbandVO;
struct ServantVO;
struct WifeVO;
}  // namespace kingdom

/// Heroes, wives, consorts and rare mounts standing in a container: as a skeleton where there is one, else as a still.
/// The best figure at hand goes up at once, and a skeleton that is not packaged replaces it when it has arrived.
///
/// Screens call the `DongHuaTEM` entry of a kind. It replaces the container's child "menke" (a hero), "jiaren" (a wife
/// or consort) or "zhenshou" (a mount), and gives the still that it has put up, or null when it has handed over to the
/// `LoadTEM` loader. That in turn adds a `SpineTEM` skeleton or an `ImageTEM` still. `tuo` asks for the informal look.
namespace kingdom::UICommon {

Node* setMenKeDongHuaTEM(Node* container, const ServantVO* servant, float scale = 1, bool noSpine = false,
                         const FigureCallback& cb = {});
void setMenKeLoadTEM(Node* container, const ServantVO* servant, float scale = 1, const FigureCallback& cb = {},
                     std::string_view directory = {}, std::string_view name = {});
Node* setMenKeSpineTEM(Node* container, const ServantVO* servant, float scale, const FigureCallback& cb,
                       const SkeletonFiles& files, std::string_view loadKey);
Node* setMenKeImageTEM(Node* container, const ServantVO* servant, float scale = 1, const FigureCallback& cb = {});

struct PlayStep {
    std::string_view animation;
    bool loop;
    double tlen;  ///< seconds a round
    int num;      ///< rounds
};

/// What a hero plays over and over in place of "standby"; empty for most.
std::span<const PlayStep> setMenKeSpinePlayMes(std::string_view loadKey);

enum class FigureKind { Still = 0, Skeleton = 1 };

struct LoadedFigure {
    Node* node = nullptr;
    FigureKind kind = FigureKind::Still;
};

/// Shows her consort where the wife proxy says so.
Node* setWifeDongHuaTEM(Node* container, const WifeVO* wife, float scale = 1, bool tuo = false, bool noSpine = false,
                        const FigureCallback& cb = {});
LoadedFigure setWifeLoadTEM(Node* container, const WifeVO* wife, float scale = 1, bool tuo = false,
                            const FigureCallback& cb = {}, std::string_view directory = {}, std::string_view name = {});
Node* setWifeSpineTEM(Node* container, const WifeVO* wife, float scale, bool tuo, const FigureCallback& cb,
                      const SkeletonFiles& files);
Node* setWifeImageTEM(Node* container, const WifeVO* wife, float scale = 1, bool tuo = false,
                      const FigureCallback& cb = {});
/// Whether her skeleton is packaged or has been downloaded.
bool checkWifeHaveDongHua(const WifeVO* wife, bool tuo = false);

Node* setHusbandDongHuaTEM(Node* container, const HusbandVO* husband, float scale = 1, bool tuo = false,
                           bool noSpine = false, const FigureCallback& cb = {});
void setHusbandLoadTEM(Node* container, const HusbandVO* husband, float scale = 1, bool tuo = false,
                       const FigureCallback& cb = {}, std::string_view directory = {}, std::string_view name = {});
Node* setHusbandSpineTEM(Node* container, const HusbandVO* husband, float scale, bool tuo, const FigureCallback& cb,
                         const SkeletonFiles& files);
Node* setHusbandImageTEM(Node* container, const HusbandVO* husband, float scale = 1, bool tuo = false,
                         const FigureCallback& cb = {});
bool checkHusbandHaveDongHua(const HusbandVO* husband, bool tuo = false);

/// Mounts are never downloaded. Gives the skeleton, or else what `setRareAnimalImageTEM` gives.
Node* setRareAnimalDongHuaTEM(Node* container, double id = 0, float scale = 1, bool noSpine = false);
/// Gives the container, or null when the mount has no picture.
Node* setRareAnimalImageTEM(Node* container, double id = 0, float scale = 1);

/// Sets `needToScale` of the servant proxy: 0.9, or less for an oversized skeleton.
void isNeedToScale(std::string_view directory, std::string_view name);

void meRemoveDongHuaNode(Node* container, std::string_view name);

// For the download command

/// Whether a server's or a table's words may become part of a path.
bool isPlainSkeletonName(std::string_view directory, std::string_view name);
SkeletonFiles packagedSkeleton(std::string_view directory, std::string_view name);
SkeletonFiles downloadedSkeleton(std::string_view directory, std::string_view name);

/// Attached to a container. Each entry raises the token of its kind.
struct FigureLoads {
    int meSignHeroId = 0;
    int meSignWifeId = 0;  ///< for consorts too
    Weak<Node> meRenWaiting;

    int& token(std::string_view field) { return field == "meSignHeroId" ? meSignHeroId : meSignWifeId; }
};

/// Puts the waiting text on the container, in place of an earlier one.
void meDownLoadWaiting(Node* container);
void meDownLoadUnWaiting(Node* container);

}  // namespace kingdom::UICommon
