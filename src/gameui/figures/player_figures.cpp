/*
 * Builds a player's figure as a node tree, either from one skeleton or from pictures laid over
 * each other. `Outfit` first cleans the look and picks the file names for its sex. `getRoleImgOld`
 * tries the skeleton for a whole figure and falls back on a composite, `getRoleImg` may wrap the
 * result in a glow, and `pushCommonRole` puts it into a box. A figure from `getRoleImgOld` carries
 * a `RolePieces`, which the later steps read without a null check. The picture or skeleton of a
 * child is made apart from all this.
 */
#include "gameui/figures/player_figures.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/animation/frame_animation.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "gameui/common/buttons.h"
#include "gameui/common/diagnostics.h"
#include "gameui/common/resources.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/skeleton_files.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

// Caps the rank in the names of skeletons and busts: a level of 20 wears the art of 18. A title is
// not capped.
constexpr double kHighestLevelArt = 18;
constexpr double kGlowingTitleType = 3;
constexpr float kSkeletonScale = 1.315f;
constexpr float kCompositeY = -100;
constexpr float kTallFigureDrop = 380;
constexpr Vec2 kCreationClothesOffset{-14.5f, -170};
constexpr std::string_view kCreationClothes = "plist/jscj.png";
constexpr std::string_view kGlowFile = "assetsRes/effect/guanfu_huang/guanfu_huang.ExportJson";

// Indexed by `headType` - 1, so the order must follow the numbering of that field.
constexpr IdPath kChosenHeads[] = {getServantHalfIconUrl2, getWifeHeadIconUrl, getServantheadDressImgUrl2,
                                   getWifeheadDressImgUrl};
constexpr SkeletonPath kChildSkeleton{"assetsRes/res/animation/spine/zisi/"};
constexpr IdPath kChildStill{"child/whole/{}.png"};

/// The appearances fall into three groups, each of which ends before one of these.
constexpr double kGroupEnds[] = {8, 13, 18};

/// How a piece's file name begins without a title, and with one.
struct Prefixes {
    std::string_view plain;
    std::string_view titled;
};

/// The names of the art of one sex. The pictures lie in "plist/", those of the bust in "plist/tou/".
struct Wardrobe {
    Prefixes skeleton;
    Prefixes head;
    Prefixes clothes;
    Prefixes helmet;
    std::string_view titledBody[3];  // by group; the first has none
    std::string_view bustHead;
    Prefixes bustClothes;
    std::string_view bustClothesFolder[3];
    Prefixes bustHelmet;
    std::string_view noFaceField;
};

constexpr Wardrobe kMen{.skeleton = {"player/lv/guanfu_", "player/ch/chenghao_"},
                        .head = {"m", "p"},
                        .clothes = {"o", "c"},
                        .helmet = {"", "kui"},
                        .titledBody = {"", "ManEuropeansBody/", "ManBlackBody/new"},
                        .bustHead = "t",
                        .bustClothes = {"s", "c"},
                        .bustClothesFolder = {"", "europeansMan/", "blackMan/"},
                        .bustHelmet = {"", "g"},
                        .noFaceField = "manNoFace"};

constexpr Wardrobe kWomen{.skeleton = {"wplayer/lv/guanfu_", "wplayer/ch/chenghao_"},
                          .head = {"wm", "k"},
                          .clothes = {"wo", "wc"},
                          .helmet = {"w", "wkui"},
                          .titledBody = {"", "WomanEuropeansBody/", "WomanBlackBody/new"},
                          .bustHead = "wt",
                          .bustClothes = {"ws", "wc"},
                          .bustClothesFolder = {"", "europeansGirl/", "blackGirl/"},
                          .bustHelmet = {"w", "wg"},
                          .noFaceField = "womanNoFace"};

/// A player's look, with the names that follow from it.
struct Outfit : PlayerLook {
    explicit Outfit(const PlayerLook& look) : PlayerLook(look), art(look.sex == 2 ? kWomen : kMen) {
        // The pieces' names are made of these, so one that is no whole number takes the default look: a card that
        // does not name the appearance holds 0.
        job = ArtId(job).isId() ? job : 1;
        // Level 0 is kept as a value of its own: `composeBust` raises it to 1, and
        // `createRoleAnime` refuses it when there is no title either.
        level = ArtId(level).isId() ? level : 0;
        chenghao = ArtId(chenghao).isId() ? chenghao : 0;
        // A title that only a newer server knows has no art here: the figure wears its rank's, as without a title.
        const std::string titledBust = fmt::format("plist/tou/{}{}.png", art.bustClothes.titled, numberText(chenghao));
        // Only a title that both the table and the art lack is dropped. This happens here so that
        // the names, the face and the glow then follow the same answer.
        if (isTitled() && isNewerThanContent("fashion", "id", chenghao, titledBust)) chenghao = 0;
    }

    bool isTitled() const { return chenghao > 0; }
    // Without a title the row is an empty view, so callers index it without asking first.
    ValueView titleRow() const {
        return isTitled() ? dorv().getProxy<PlayerProxy>().getConf("fashion", "id", chenghao) : ValueView();
    }
    bool hidesFace() const { return titleRow()[art.noFaceField].number() == 1; }

    std::optional<std::size_t> group() const {
        // The first end above `job` gives the group: 7 falls in group 0, 8 and 12 in 1, 13 and 17
        // in 2. From 18 on no end is above it, and there is no group.
        const auto* end = std::upper_bound(std::begin(kGroupEnds), std::end(kGroupEnds), job);
        return end == std::end(kGroupEnds) ? std::nullopt : std::optional<std::size_t>(end - kGroupEnds);
    }

    /// The name of a piece that goes by the title or else by `rank`.
    std::string nameOf(const Prefixes& prefixes, double rank) const {
        return std::string(isTitled() ? prefixes.titled : prefixes.plain) + numberText(isTitled() ? chenghao : rank);
    }

    const Wardrobe& art;
};

struct Composite {
    std::unique_ptr<Node> clothes;
    std::unique_ptr<Node> body;
    std::unique_ptr<Node> head;
    std::unique_ptr<Node> helmet;
};

bool exists(std::string_view path) {
    return Director::current().files().exists(path);
}

std::string picturePath(std::string_view prefix, std::string_view name) {
    return fmt::format("plist/{}{}.png", prefix, name);
}

std::unique_ptr<Sprite> pictureIfAny(std::string_view path) {
    if (!exists(path)) return nullptr;
    auto picture = std::make_unique<Sprite>();
    if (picture->setTexture(path)) return picture;
    // The file is there but gave no texture, so what is held for the path is dropped and the load
    // tried once more. A second failure counts as no picture.
    Director::current().textures().remove(path);
    return picture->setTexture(path) ? std::move(picture) : nullptr;
}

Composite composeFigure(const Outfit& outfit, bool isSign) {
    const Wardrobe& art = outfit.art;
    Composite pieces;
    pieces.head =
        pictureIfAny(picturePath(outfit.isTitled() ? art.head.titled : art.head.plain, numberText(outfit.job)));
    // The hidden head stays in the tree: left out, it would be noted as missing and
    // `RoleImage::head` would be null.
    if (pieces.head && outfit.hidesFace()) pieces.head->setOpacity(0);
    if (isSign) {
        pieces.clothes = pictureIfAny(kCreationClothes);
        return pieces;
    }

    pieces.clothes = pictureIfAny(picturePath("", outfit.nameOf(art.clothes, outfit.level)));
    // Group 0 has no body picture of its own, and an untitled figure gets none. A man with job 9
    // and title 12 takes "plist/ManEuropeansBody/12.png".
    if (const auto group = outfit.group(); outfit.isTitled() && group && *group > 0u) {
        pieces.body = pictureIfAny(picturePath(art.titledBody[*group], numberText(outfit.chenghao)));
    }
    // A level that wears no helmet wears none with a title either.
    if (exists(picturePath(art.helmet.plain, numberText(outfit.level)))) {
        pieces.helmet = pictureIfAny(picturePath("", outfit.nameOf(art.helmet, outfit.level)));
    }
    return pieces;
}

// A chosen head replaces the whole bust and leaves the other pieces null. Otherwise head, clothes
// and helmet are set whether or not their files exist.
Composite composeBust(const Outfit& outfit) {
    const Wardrobe& art = outfit.art;
    const auto picture = [](std::string_view prefix, std::string_view name) {
        return std::make_unique<ImageView>(picturePath(std::string("tou/").append(prefix), name));
    };

    Composite pieces;
    if (const auto chosen = meGetPlayerHeadPath(static_cast<const PlayerLook&>(outfit))) {
        pieces.head = std::make_unique<ImageView>(*chosen);
    } else {
        const double level = std::clamp(outfit.level, 1.0, kHighestLevelArt);
        const auto group = outfit.group();
        pieces.head = picture(art.bustHead, numberText(outfit.job));
        // An appearance of 18 or more has no folder. The empty view keeps `clothes` from being
        // null, which would be noted as a missing piece.
        pieces.clothes = group ? picture(art.bustClothesFolder[*group], outfit.nameOf(art.bustClothes, level))
                               : std::make_unique<ImageView>();
        pieces.helmet = picture("", outfit.nameOf(art.bustHelmet, level));
    }
    // With a `headId` the head stays visible whatever the title says. Both branches above set
    // `head`, so it needs no null check.
    if (outfit.headId == 0 && outfit.hidesFace()) pieces.head->setOpacity(0);
    return pieces;
}

void noteMissingPiece(const PlayerRecord& record, std::optional<bool> allImg, const Composite& pieces) {
    const char* whole = !allImg ? "nil" : *allImg ? "true" : "false";
    Config().CUR_ERROR =
        fmt::format("{},allImg==={},clothes=={},head=={}", newTableToStr(parseValue(record.json()).view()), whole,
                    pieces.clothes ? "picture" : "nil", pieces.head ? "picture" : "nil");
}

RoleImage assemble(Composite pieces) {
    auto figure = std::make_unique<Sprite>();
    const auto add = [&](std::unique_ptr<Node>& piece) {
        return piece ? &figure->addChild(std::move(piece)) : nullptr;
    };
    auto& parts = figure->attach<RolePieces>();
    parts.clothes = add(pieces.clothes);
    parts.body = add(pieces.body);
    parts.head = add(pieces.head);
    parts.miter = add(pieces.helmet);
    return {std::move(figure), parts.head.get()};
}

void passLooksOn(Node& node) {
    node.setCascadeColor(true);
    node.setCascadeOpacity(true);
}

void addGlow(Node& wrapper, std::string_view movement, float height) {
    auto glow = loadArmatureM(kGlowFile, "guanfu_huang");
    if (!glow) return;
    glow->play(movement, FrameAnimation::Loop::Forever);
    glow->setPosition(15, height - wrapper.height() / 2);
    wrapper.addChild(std::move(glow));
}

std::unique_ptr<Node> withGlow(std::unique_ptr<Node> figure) {
    auto wrapper = std::make_unique<Layout>(figure->contentSize());
    wrapper->setAnchor(figure->anchor());
    // `pushCommonRole` reads this from the node it gets, which is now the wrapper. The pieces
    // themselves stay on the inner figure.
    wrapper->attach<RolePieces>().isAnime = figure->attachment<RolePieces>()->isAnime;
    // Lays the figure exactly over the wrapper, which has the same size and anchor: 200 by 400
    // with an anchor of (0.5, 0.5) gives (100, 200). This replaces the position set before.
    figure->setPosition(figure->width() * figure->anchor().x, figure->height() * figure->anchor().y);
    addGlow(*wrapper, "guanfu_zhen", 100);
    // One glow is added before the figure and one after it, so that it stands between them. The
    // figure's size has to be read before this move.
    wrapper->addChild(std::move(figure));
    addGlow(*wrapper, "guanfu_xian", 200);
    return wrapper;
}

}  // namespace

std::string lookToJson(const PlayerLook& look) {
    return fmt::format(R"({{"sex":{},"job":{},"level":{},"chenghao":{},"headType":{},"headId":{}}})", look.sex,
                       look.job, look.level, look.chenghao, look.headType, look.headId);
}

std::unique_ptr<Node> createRoleAnime(double sex, double job, double lv, double ch, RolePlacement pData) {
    if ((sex != 1 && sex != 2) || (ch <= 0 && lv <= 0)) return nullptr;
    const Outfit outfit({.sex = sex, .job = job, .level = lv, .chenghao = ch});
    const auto files = SkeletonFiles::at("assetsRes/effect/spine/" +
                                         outfit.nameOf(outfit.art.skeleton, std::min(lv, kHighestLevelArt)));
    auto skeleton = files.exist() ? createrSpine(files) : nullptr;
    if (!skeleton) return nullptr;
    skeleton->setSkin("tou_" + numberText(outfit.job));

    auto outer = std::make_unique<Node>();
    // The inner node takes the scale and offset, so a caller can set the position of the outer one
    // without undoing them.
    Node& inner = outer->add();
    inner.addChild(std::move(skeleton));
    inner.setScale(pData.sc);
    inner.setPosition(pData.x, pData.y);
    passLooksOn(inner);
    // Both nodes need this, or a colour or opacity set on the outer one would stop before the
    // skeleton.
    passLooksOn(*outer);
    return outer;
}

RoleImage getRoleImgOld(const PlayerRecord& obj, std::optional<bool> allImg, bool isSign, bool noAnime) {
    if (!obj.look) return {};
    const Outfit outfit(*obj.look);
    const bool isWhole = allImg.value_or(false);
    if (isWhole && !noAnime) {
        // `createRoleAnime` refuses a sex other than 1 and 2, while a look counts any such value
        // as a man.
        const double sex = outfit.sex == 2 ? 2 : 1;
        if (auto skeleton = createRoleAnime(sex, outfit.job, outfit.level, outfit.chenghao, {.sc = kSkeletonScale})) {
            skeleton->attach<RolePieces>().isAnime = true;
            return {std::move(skeleton)};
        }
    }

    Composite pieces = isWhole ? composeFigure(outfit, isSign) : composeBust(outfit);
    if (!pieces.clothes || !pieces.head) noteMissingPiece(obj, allImg, pieces);
    // Taken before `pieces` is moved from; the node itself lives on as a child of the figure.
    Node* const clothes = pieces.clothes.get();
    RoleImage role = assemble(std::move(pieces));
    if (clothes && isSign) clothes->setPosition(clothes->position() + kCreationClothesOffset);
    if (clothes && isWhole) {
        role.figure->setContentSize(clothes->contentSize());
        role.figure->setY(kCompositeY);
    }
    return role;
}

std::unique_ptr<Node> getRoleImg(const PlayerRecord& obj, std::optional<bool> allImg, bool isSign, bool isLight,
                                 bool noAnime) {
    auto figure = getRoleImgOld(obj, allImg, isSign, noAnime).figure;
    const bool glows =
        figure && isLight && obj.look && Outfit(*obj.look).titleRow()["type"].number() == kGlowingTitleType;
    return glows ? withGlow(std::move(figure)) : std::move(figure);
}

Node* pushCommonRole(Node* box, const PlayerRecord& info, float scale, bool isSign, bool isLight, bool noAnime) {
    if (!box || !info.look) return nullptr;
    box->removeAllChildren();
    box->setScale(scale);
    Node& figure = box->addChild(getRoleImg(info, true, isSign, isLight, noAnime));
    passLooksOn(figure);
    // The attachment is there in each case: on a skeleton, on a composite and on the wrapper of a
    // glow.
    const bool isTall = info.look->chenghao > 0 || figure.attachment<RolePieces>()->isAnime;
    // A titled composite 500 high stands at y = 120, an untitled one at 500. The y set by
    // `getRoleImgOld` is replaced.
    figure.setPosition(figure.width() / 2, figure.height() - (isTall ? kTallFigureDrop : 0));
    return &figure;
}

std::optional<std::string> meGetPlayerHeadPath(const PlayerRecord& userVo) {
    if (!userVo.look) return std::nullopt;
    const int type = toInt(userVo.look->headType);
    // A type of 0 means no chosen head. A `headId` of 0 ends the same way below, since `IdPath`
    // then gives a name that no file has.
    if (type < 1 || type > std::ssize(kChosenHeads)) return std::nullopt;
    std::string path = kChosenHeads[type - 1](userVo.look->headId);
    return exists(path) ? std::optional(std::move(path)) : std::nullopt;
}

Node* setZisiMinorHua(Node* img, const ArtId& val, float scale) {
    if (!img) return nullptr;
    // The holder is cleared first, so a skeleton that cannot be loaded leaves it empty.
    img->removeAllChildren();
    std::unique_ptr<Node> child;
    if (val.text().find("zisi") != std::string::npos) {
        child = createrSpine(kChildSkeleton(val), scale);
        if (!child) return nullptr;
    } else {
        child = std::make_unique<ImageView>(kChildStill(val));
        child->setName("tupian");
        child->setScale(scale);
        child->attach<FigurePicture>().pic = kChildStill(val);
    }
    // The child stands on its bottom middle, at half the holder's width: a holder 200 wide gives x
    // = 100.
    child->setAnchor({0.5f, 0});
    child->setX(img->width() / 2);
    return &img->addChild(std::move(child));
}

}  // namespace kingdom::UICommon
