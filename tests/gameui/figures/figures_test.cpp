/*
 * Draws heroes, wives, consorts, players and beasts into two shared widgets and checks which
 * picture or skeleton results, and where. The same path functions that the drawing code uses
 * supply most expected names, so these tests cover the choice of art and not its spelling.
 * Animated figures start from packaged files or from a download: the container shows a still while
 * the request is pending, settle() lets it finish, and a callback records the outcome in order.
 * Several tests write files into the user's folder to feign new or broken art.
 */
#include "engine/animation/frame_animation.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/render/image.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "gameui/common/buttons.h"
#include "gameui/figures/animated_figures.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/display_values.h"
#include "gameui/figures/hero_cards.h"
#include "gameui/figures/player_heads.h"
#include "gameui/figures/portraits.h"
#include "protocol/network.h"
#include "protocol/records/player_card.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"
#include "services/wife_proxy.h"
#include "support/app/client_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

struct Figures : ClientTest {
    // The box measures 200 by 100, so its middle is (100, 50); the expected positions below build
    // on that.
    Figures() : ClientTest({.scenario = "veteran"}) { box.setContentSize({200, 100}); }

    // The bare pointer is good only while the proxy keeps the record. A server patch replaces the
    // record of a changed hero, so ask again after one.
    static const ServantVO* hero(double id) { return dorv().getProxy<ServantProxy>().getServantById(id).get(); }
    static const WifeVO* wife(double id) { return dorv().getProxy<WifeProxy>().getWifeById(id).get(); }

    /// The file that a picture shows, or "skeleton".
    static std::string fileOf(const Node* node) {
        if (const auto* picture = dynamic_cast<const ImageView*>(node)) return picture->texturePath();
        if (const auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->texture()->name();
        return dynamic_cast<const SkeletonAnimation*>(node) ? "skeleton" : "nothing";
    }
    // A name without a node gives "nothing", since a dynamic_cast of null is null for each kind.
    std::string shown(std::string_view name) const { return fileOf(box.childByName(name)); }

    /// Stores a copy of a packaged file in the user's data folder, where it is found first.
    void plant(const std::string& from, const std::string& to) {
        // A failed ASSERT leaves this method but not the calling test.
        ASSERT_TRUE(director().files().write(to, director().files().read(from, FileKind::Animation).value()));
    }

    Node& box = canvas().add();
    ImageView& image = canvas().add<ImageView>();
    std::vector<FigureState> states;
    FigureCallback note = [this](Node&, FigureState state) { states.push_back(state); };
};

TEST_F(Figures, AChangedHeroGetsANewRecordAndTheOthersKeepTheirs) {
    const auto& proxy = dorv().getProxy<ServantProxy>();
    const ServantPtr before = proxy.getServantById(1);
    const ServantPtr other = proxy.getServantById(3);
    patchServer(R"({"state": {"hero": {"skin": {"dressList": [{"hid": 1, "id": 1}]}}}})");
    // The old record is left as it was, so whoever still holds it reads skin 2 and must ask again
    // for the new one.
    EXPECT_EQ(before->skinVO->id, 2);
    EXPECT_EQ(hero(1)->skinVO->id, 1);
    // Hero 2 wears skin 4 in this scenario, but the patched list names hero 1 alone, so the skin
    // is gone.
    EXPECT_EQ(hero(2)->skinVO, nullptr);
    // Compares pointers: an untouched hero keeps the very same record.
    EXPECT_EQ(proxy.getServantById(3), other);
    EXPECT_EQ(proxy.getHeroById(999), nullptr);
}

TEST_F(Figures, PortraitsShowTheSkinChosenOrElseTheOneWorn) {
    const DressVO ownLook;
    const DressVO other{.id = 3, .step = 3};
    // Null means "as worn", which is skin 2 for hero 1. A default record is not the same as null:
    // it asks for the hero's own look without a skin.
    for (const auto& [chosen, path] : {std::pair<const DressVO*, std::string>{nullptr, getServantfullDressImgUrl(2)},
                                       {&ownLook, getServantFullIconUrl(1)},
                                       {&other, getServantfullDressImgUrl(3)}}) {
        setServantImg(&image, hero(1), chosen);
        EXPECT_EQ(image.texturePath(), path);
    }
    // The path is returned even when there is no widget to show it.
    EXPECT_EQ(setServantIcon(nullptr, hero(1), nullptr, true), getServantheadDressImgUrl2(2));

    setWifeNodressImg(&image, wife(1));
    EXPECT_THAT(image.texturePath(), EndsWith("wifenodress/16.png"));
    // Wife 2 wears no skin, and so falls back to her ordinary picture.
    setWifeNodressImg(&image, wife(2));
    EXPECT_EQ(image.texturePath(), getWifeIconUrl(2));

    const DressVO withoutScene{.id = 999, .step = 3};
    setServantBackgroundImg(&image, hero(1), &other);
    EXPECT_EQ(image.texturePath(), getServantBgUrl(other));
    // Skin 999 has no scene of its own, so the shared background takes its place.
    setServantBackgroundImg(&image, hero(1), &withoutScene);
    EXPECT_EQ(image.texturePath(), getDefaultServantBgUrl());
}

TEST_F(Figures, EachPortraitOfAWifeFollowsHerSkin) {
    const DressVO& skin = *wife(1)->skinVO;
    // Pairs each setter with its result for wife 1, who wears skin 16, and for wife 2, who wears
    // none. The backdrop setter shows the full skin picture, but falls back to a backdrop and not
    // to the figure.
    const struct {
        std::function<void(const WifeVO*)> show;
        std::string inSkin, own;
    } cases[] = {
        {[&](auto* her) { setWifeImg(&image, her); }, getWifefullDressImgUrl(16), getWifeIconUrl(2)},
        {[&](auto* her) { setWifeHeadImg(&image, her); }, getWifeheadDressImgUrl(16), getWifeHeadIconUrl(2)},
        {[&](auto* her) { setWifebackdropImg(&image, her); }, getWifefullDressImgUrl(16), getWifeBgIconUrl(2)},
        {[&](auto* her) { setWifeBackgroundImg(&image, her); }, getWifeBgUrl(skin), getDefaultWifeBgUrl()},
        {[&](auto* her) { setWifeRoomBackgroundImg(&image, her); }, getWifeRoomBgUrl(skin), getDefaultWifeRoomBgUrl()}};
    for (const auto& [show, inSkin, own] : cases) {
        show(wife(1));
        EXPECT_EQ(image.texturePath(), inSkin);
        show(wife(2));
        // A null wife changes nothing, so the picture of wife 2 must still be there.
        show(nullptr);
        EXPECT_EQ(image.texturePath(), own);
    }
}

TEST_F(Figures, AHerosFaceBadgeAndSpecialitiesFillTheirWidgets) {
    auto& face = image.add<ImageView>();
    face.setName("face");
    forServantFace(&image, hero(3), true);
    EXPECT_EQ(face.texturePath(), getServantHalfIconUrl2(3));
    EXPECT_EQ(image.texturePath(), "");
    // The face goes to the child called "face", and the rank badge to the outer widget itself.
    forServantFace(&image, hero(1));
    EXPECT_EQ(face.texturePath(), getServantheadDressImgUrl(2));
    EXPECT_EQ(image.texturePath(), getServantSeniorIconUrl(hero(1)->senior));

    // The child is looked up by name, so renaming it lets the same widget serve as the quality
    // mark, which grade 3 hides and grade 4 shows.
    face.setName("xiandinganniu");
    for (const int grade : {3, 4}) {
        setSkinQuality(&image, grade);
        EXPECT_EQ(face.isVisible(), grade == 4);
    }

    getHeroSpeciality(&image, &face, std::array{2});
    // The widgets swap places and there is no speciality: the picture set by the first call must
    // survive, and the face ends up hidden.
    getHeroSpeciality(&face, &image, std::nullopt);
    EXPECT_THAT(image.texturePath(), EndsWith("hero/tc/2.png"));
    EXPECT_FALSE(face.isVisible());
}

TEST_F(Figures, StoryFiguresAndChildrenStandAloneInTheirBox) {
    EXPECT_EQ(setStoryNPCHua(&box, "npc1")->x(), 0);
    EXPECT_EQ(setPrionerHua(&box, "prisoner1")->x(), 100);
    EXPECT_EQ(fileOf(setZisiMinorHua(&box, "zisi1")), "skeleton");
    const Node* still = setZisiMinorHua(&box, 2);
    // Four figures were placed in turn, each taking the place of the one before.
    EXPECT_EQ(box.childCount(), 1u);
    ASSERT_TRUE(still->attachment<FigurePicture>()) << "touches are tested against it";
    EXPECT_EQ(still->attachment<FigurePicture>()->pic, shown("tupian"));
}

TEST_F(Figures, AnOverlayHoldsThePictureUntilItIsRemoved) {
    // The chained assignment stores the actor in the overlay and keeps a weak pointer to it, which
    // turns empty once the node is freed.
    const Weak<Node> actor = image.attach<SkinOverlay>().actor = &image.add();
    setServantImg(&image, hero(1));
    EXPECT_EQ(image.texturePath(), "");
    // The last argument removes the overlay; without it, as above, the picture is held back.
    setServantImg(&image, hero(1), nullptr, true);
    EXPECT_EQ(image.texturePath(), getServantfullDressImgUrl(2));
    step(3);
    EXPECT_FALSE(actor);
}

TEST_F(Figures, CardsPlaceAndScaleTheirFigure) {
    const auto expectCard = [&](const std::string& path, Vec2 position, float scale) {
        EXPECT_EQ(image.texturePath(), path);
        EXPECT_EQ(image.position(), position) << path;
        EXPECT_FLOAT_EQ(image.scale(), scale) << path;
    };
    NewsetServantIcon(&image, hero(3));
    expectCard(getServantFullIconUrl2(3), {88, -40}, 0.76f);
    NewsetServantIcon(&image, hero(1), nullptr, true);
    expectCard(getServantheadDressImgUrl2(2), {0, 0}, 1);

    const DressVO withoutCardArt{.id = 100326};
    // Copies an existing picture to the path of the new skin, so the file is found although this
    // skin has no card art.
    plant(getServantFullIconUrl(1), getServantfullDressImgUrl(100326));
    NewsetServantIcon(&image, hero(1), &withoutCardArt);
    expectCard(getServantfullDressImgUrl(100326), {170, -105}, 0.6f);
    // The same picture as before, but this card has its own place and scale.
    newHeroCardRen(&image, hero(1), &withoutCardArt);
    expectCard(getServantfullDressImgUrl(100326), {208.33f, -112.55f}, 0.75f);

    const DressVO negative{.id = -1};
    newHeroCardRenTest(&image, hero(1), &negative);
    // A negative skin id counts as no skin, so the hero's own half picture is used.
    expectCard(getServantHalfIconUrl(1), {109, 0}, 1.3f);
    const ServantVO nobody;
    EXPECT_EQ(newHeroCardRen(nullptr, &nobody), std::nullopt);
}

TEST_F(Figures, APlayerIsASkeletonOfTheCappedLevelOrElseAComposite) {
    const PlayerLook look{.sex = 0, .job = 3, .level = 25};
    Node* figure = pushCommonRole(&box, look, 0.5f);
    EXPECT_EQ(figure->position(), (Vec2{0, -380}));
    // The skeleton takes its skin from the job, here 3. The cast to a reference throws if the
    // figure is no skeleton.
    EXPECT_EQ(dynamic_cast<SkeletonAnimation&>(figure->childAt(0).childAt(0)).skin(), "tou_3");
    EXPECT_EQ(Config().CUR_ERROR, "");

    // The last argument forces the composite of pictures, and the error text then records which
    // pieces were at hand.
    figure = pushCommonRole(&box, look, 1, false, false, true);
    EXPECT_EQ(box.childCount(), 1u);
    EXPECT_EQ(fileOf(figure->attachment<RolePieces>()->head.get()), "plist/m3.png");
    EXPECT_THAT(Config().CUR_ERROR, EndsWith(",allImg===true,clothes==nil,head==picture"));

    const SCT_fUserInfo card{.name = "Rowan", .level = 25, .job = 3};
    getRoleImg(card, true, false, false, true);
    // The note must carry the name from the full player record, which a PlayerLook made from it
    // would not show.
    EXPECT_THAT(Config().CUR_ERROR, HasSubstr("Rowan")) << "the caller's own record";
}

TEST_F(Figures, CompositesTakeTheirPiecesBySexGroupAndTitle) {
    const auto pieces = [](const PlayerLook& look, bool whole) {
        std::vector<std::string> files;
        const auto figure = getRoleImg(look, whole, false, false, true);
        // An invisible piece is listed as "hidden" instead of being left out, so the test also
        // fixes the order and number of pieces.
        for (const Node* piece : figure->children()) files.push_back(piece->opacity() > 0 ? fileOf(piece) : "hidden");
        return files;
    };
    EXPECT_THAT(pieces({.sex = 2, .job = 14, .level = 12, .chenghao = 22}, true),
                ElementsAre("plist/wc22.png", "plist/WomanBlackBody/new22.png", "plist/k14.png", "plist/wkui22.png"));
    // Without a title the level picks the clothes, and level 25 gets the pieces numbered 18.
    EXPECT_THAT(pieces({.job = 8, .level = 25}, false),
                ElementsAre("plist/tou/europeansMan/s18.png", "plist/tou/t8.png", "plist/tou/18.png"));
    // A title without any head data hides the head but keeps its place. An unknown head id, as in
    // the next case, falls back to face 1.
    EXPECT_THAT(pieces({.chenghao = 17}, false), ElementsAre("plist/tou/c17.png", "hidden", "plist/tou/g17.png"));
    EXPECT_THAT(pieces({.chenghao = 17, .headType = 3, .headId = 999}, false),
                ElementsAre("plist/tou/c17.png", "plist/tou/t1.png", "plist/tou/g17.png"));
    // A wife's or servant's picture is complete in itself, so no clothes or hat are laid around
    // it.
    EXPECT_THAT(pieces({.headType = 2, .headId = 1}, false), ElementsAre(getWifeHeadIconUrl(1)));
    // Numbers that name no picture take the default look.
    for (const bool whole : {true, false}) {
        EXPECT_EQ(pieces({.job = 2.5, .level = -1, .chenghao = 1e-09}, whole), pieces({.level = 0}, whole)) << whole;
    }
}

TEST_F(Figures, OnlyTheHighestTitlesGlowAndOnlyWhenAsked) {
    const auto glows = [](double title, bool isLight) {
        const auto figure = getRoleImg(PlayerLook{.chenghao = title}, true, false, isLight);
        EXPECT_TRUE(figure->attachment<RolePieces>()->isAnime);
        // The glow is the first child, added before the pieces of the body. It needs both a high
        // title and the request: 22 glows when asked, 12 does not even then.
        return dynamic_cast<FrameAnimation*>(&figure->childAt(0)) != nullptr;
    };
    EXPECT_TRUE(glows(22, true));
    EXPECT_FALSE(glows(22, false));
    EXPECT_FALSE(glows(12, true));
}

TEST_F(Figures, AHeadReplacesTheLastOneAtTheFramesFirstCentre) {
    meSetPlayerHead(&box, SCT_fUserInfo{});
    // The frame shrinks after the first head, yet the next one must stay at (100, 50), the centre
    // measured before, and not move to (10, 10).
    box.setContentSize({20, 20});
    meSetPlayerHead(&box, PlayerLook{.headType = 1, .headId = 2});
    // The cast picks the overload, since a bare nullptr does not tell which record is meant. A
    // null record leaves the last head in place.
    meSetPlayerHead(&box, static_cast<const SCT_fUserInfo*>(nullptr));
    ASSERT_EQ(box.childCount(), 1u);
    EXPECT_EQ(shown("mFaceHead"), getServantHalfIconUrl2(2));
    EXPECT_EQ(box.childAt(0).position(), (Vec2{100, 50}));
}

TEST_F(Figures, EveryOtherKindOfHeadIsDrawnAtItsPlace) {
    // comUserHand takes a whole row and reads its "user" member, which this local struct provides.
    const struct { PlayerLook user{.level = 5}; } row;
    const std::pair<std::function<void()>, Vec2> cases[] = {{[&] { getUserHand(&box, row.user); }, {100, 50}},
                                                            {[&] { comUserHand(&box, row, Vec2{7, 8}); }, {7, 8}},
                                                            {[&] { addHeadImg(&box, row.user); }, {100, 165}},
                                                            {[&] { addLightHeadImg(&box, row.user); }, {100, 165}},
                                                            {[&] { addHeadImgCopy(&box, row.user); }, {100, 165}},
                                                            {[&] { addHeadImgCopy(&box, row.user, 2, 1); }, {100, 50}},
                                                            {[&] { addChildAdultIcon(&box); }, {100, 93}}};
    for (const auto& [add, place] : cases) {
        box.removeAllChildren();
        add();
        EXPECT_EQ(box.children().back()->position(), place);
        // Position alone would not show that something is painted, so a single pixel is captured
        // there and must be opaque.
        EXPECT_EQ(director().capture(box, {place, Size{1, 1}})->at(0, 0).a, 255) << place.x << "," << place.y;
    }
}

TEST_F(Figures, MasksCutTheirShape) {
    const auto showsAt = [&](auto mask, Vec2 point) {
        auto sheet = std::make_unique<Node>();
        // The sheet covers -400 to 400 both ways, so a transparent pixel at the tested points is
        // the work of the mask.
        sheet->add<ColorLayer>(kWhite, Size{800, 800}).setPosition(-400, -400);
        box.removeAllChildren();
        box.addChild(mask(std::move(sheet)));
        return director().capture(box, {point, Size{1, 1}})->at(0, 0).a > 0;
    };
    EXPECT_TRUE(showsAt(maskTouXiang, {0, 70}));
    // The point (70, 70) lies about 99 from the centre, outside the rounded shape, while (0, 70)
    // is inside.
    EXPECT_FALSE(showsAt(maskTouXiang, {70, 70}));
    EXPECT_TRUE(showsAt(getHeadImg1, {0, -80}));
    EXPECT_TRUE(showsAt(getHeadImg1, {150, 80}));
    // This shape is narrow at y -80, where x 30 is already cut away, and wide at y 80, where x 150
    // still shows.
    EXPECT_FALSE(showsAt(getHeadImg1, {30, -80}));
}

TEST_F(Figures, APackagedSkeletonNeedsNoDownloadAndASkinWithoutOneIsAStill) {
    EXPECT_EQ(setMenKeDongHuaTEM(&box, hero(1), 1, false, note), nullptr);
    EXPECT_EQ(shown("menke"), "skeleton");
    setMenKeDongHuaTEM(&box, hero(2), 1, false, note);
    // Hero 2 wears skin 4, which has no skeleton, so its picture stands in, and the callback
    // reports Shown just as for a skeleton.
    EXPECT_EQ(shown("menke"), getServantfullDressImgUrl(4));
    EXPECT_EQ(box.childCount(), 1u);
    EXPECT_THAT(states, ElementsAre(FigureState::Shown, FigureState::Shown));
    EXPECT_EQ(dorv().network().pending(), 0u);
}

TEST_F(Figures, ADownloadReplacesTheStillInEveryContainerAndIsKept) {
    Node& second = canvas().add();
    setMenKeDongHuaTEM(&box, hero(8), 1, false, note);
    setMenKeDongHuaTEM(&second, hero(8), 1, false, note);
    EXPECT_EQ(shown("menke"), getServantFullIconUrl(8));
    // Two containers wait for the same skeleton, but one request serves both.
    EXPECT_EQ(dorv().network().pending(), 1u);

    settle();
    EXPECT_EQ(shown("menke"), "skeleton");
    EXPECT_EQ(box.childCount(), 1u) << "the waiting mark has gone";
    setMenKeDongHuaTEM(&box, hero(8), 1, false, note);
    // The first two calls end with the download; the third finds the kept files and reports Shown
    // at once.
    EXPECT_THAT(states, ElementsAre(FigureState::Downloaded, FigureState::Downloaded, FigureState::Shown));
}

TEST_F(Figures, ADownloadForAChangedOrFreedContainerIsDropped) {
    Node& freed = canvas().add();
    setMenKeDongHuaTEM(&freed, hero(8), 1, false, note);
    freed.removeFromParent();
    setMenKeDongHuaTEM(&box, hero(8), 1, false, note);
    // Gives the box another figure while the download for hero 8 is under way. When that arrives
    // it must not replace hero 5, nor call the note.
    setMenKeDongHuaTEM(&box, hero(5), 1, true);
    settle();
    EXPECT_EQ(shown("menke"), getServantFullIconUrl(5));
    EXPECT_EQ(box.childCount(), 1u);
    EXPECT_THAT(states, IsEmpty());
}

TEST_F(Figures, AFailedDownloadLeavesTheStillAndABrokenOneIsFetchedAgain) {
    ServantVO unknown = *hero(8);
    // Works on a copy, so the proxy's record keeps its real skeleton name.
    unknown.spine = "nowhere";
    setMenKeDongHuaTEM(&box, &unknown, 1, false, note);
    settle();
    EXPECT_EQ(shown("menke"), getServantFullIconUrl(8));

    const SkeletonFiles files = downloadedSkeleton("menke", "servant8");
    // Puts unreadable files where a finished download is kept. Their mere presence must not count
    // as success: the load fails and the skeleton is fetched once more.
    ASSERT_TRUE(director().files().write(files.json, "{") && director().files().write(files.atlas, ""));
    setMenKeDongHuaTEM(&box, hero(8), 1, false, note);
    settle();
    EXPECT_EQ(shown("menke"), "skeleton");
    EXPECT_THAT(states, ElementsAre(FigureState::DownloadFailed, FigureState::Downloaded));
    log.clear();
}

TEST_F(Figures, ANameThatIsNoPlainWordShowsTheStillAndAsksForNothing) {
    dorv().define(ActivityManageCommand::mInsertDongHuaByMes, [](const FigureDownload&) { ADD_FAILURE(); });
    ServantVO crafted = *hero(5);
    // Joined to its folder, this name would lead back to the packaged skeleton of hero 5. A still
    // therefore proves that the name was refused and not just missing. The folder "menke/." in the
    // next call works the same way.
    crafted.spine = "../menke/servant5";
    setMenKeDongHuaTEM(&box, &crafted);
    setMenKeLoadTEM(&box, &crafted, 1, {}, "menke/.", "servant5");
    EXPECT_EQ(shown("menke"), getServantFullIconUrl(5));
    EXPECT_EQ(box.childCount(), 1u);
}

TEST_F(Figures, OneHeroAlternatesHisAnimations) {
    const std::string stem = "assetsRes/effect/spine/menke/servant5";
    ASSERT_TRUE(director().files().write("two.json", R"({"origin": [0, 0], "slots": ["body"], "animations": [
        {"name": "standby", "duration": 1}, {"name": "standby2", "duration": 1}]})"));
    const auto& skeleton = dynamic_cast<SkeletonAnimation&>(
        *setMenKeSpineTEM(&box, hero(5), 1, {}, {"two.json", stem + ".atlas"}, "menke_servant346"));
    // The waits add up: 7.9 seconds still show standby, 8.1 show standby2, and 10.7 are back at
    // standby.
    for (const auto& [seconds, animation] : {std::pair{7.9, "standby"}, {0.2, "standby2"}, {2.6, "standby"}}) {
        wait(seconds);
        EXPECT_EQ(skeleton.currentAnimation(), animation);
    }
}

TEST_F(Figures, WivesStandByTheirOffsetsAndConsortsTakeTheirPlace) {
    setWifeDongHuaTEM(&box, wife(2), 2);
    EXPECT_EQ(box.childByName("jiaren")->position(), (Vec2{100, -60}));
    setWifeDongHuaTEM(&box, dorv().getProxy<WifeProxy>().getWife(61).get(), 2, true, true);
    EXPECT_THAT(shown("jiaren"), EndsWith("beauty/nodress/61.png"));
    EXPECT_EQ(box.childByName("jiaren")->y(), -120);

    setWifeDongHuaTEM(&box, wife(3), 1, false, true);
    // Wife 3 has a consort, and with the last argument set his picture takes the place of hers.
    EXPECT_EQ(shown("jiaren"), getHusbandDeafultDressUrl(3));
    EXPECT_EQ(box.attachment<FigureLoads>()->meSignWifeId, 4);

    // A copy again, so that dressing it in skin 18, which has no skeleton, leaves the proxy's wife
    // 2 alone.
    WifeVO dressed = *wife(2);
    EXPECT_TRUE(checkWifeHaveDongHua(&dressed));
    dressed.skinVO = dorv().getProxy<DressProxy>().getWifeDressByDid(18);
    EXPECT_FALSE(checkWifeHaveDongHua(&dressed));
}

TEST_F(Figures, AConsortHasASkeletonOfHisOwnAndNotesABrokenOne) {
    const HusbandVO husband = dorv().getProxy<WifeProxy>().isShowHusband(wife(3)).value();
    EXPECT_TRUE(checkHusbandHaveDongHua(&husband, true));
    setHusbandDongHuaTEM(&box, &husband, 2, true);
    EXPECT_EQ(dynamic_cast<SkeletonAnimation&>(box.childAt(0)).skin(), "tou_3normal");
    EXPECT_EQ(box.childAt(0).position(), (Vec2{100, 60}));

    // With files that don't exist, the still is returned in place of the skeleton, the failure
    // goes into the error text, and the callback still reports Shown.
    const Node* still = setHusbandSpineTEM(&box, &husband, 1, true, note, SkeletonFiles::at("nowhere"));
    EXPECT_EQ(fileOf(still), getHusbandDeafultNoDressUrl(husband.id));
    EXPECT_THAT(Config().CUR_ERROR, HasSubstr("},viewPool:{"));
    EXPECT_THAT(states, ElementsAre(FigureState::Shown));
    log.clear();
}

TEST_F(Figures, ABrokenSkeletonGivesWayToThePackagedOneOrElseToTheStillAndIsNoted) {
    // The package has 6202's skeleton, and none of 6999.
    for (const std::string id : {"6202", "6999"}) {
        for (const char* ending : {".json", ".atlas"}) {
            ASSERT_TRUE(director().files().write("assetsRes/effect/zhenshou/zs" + id + ending, "{"));
        }
    }
    // Both files in the user's folder are broken, so each is logged and the packaged pair is used;
    // the error text stays empty because the figure could be shown.
    EXPECT_TRUE(dynamic_cast<SkeletonAnimation*>(setRareAnimalDongHuaTEM(&box, 6202)));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("zs6202.json is broken"), HasSubstr("zs6202.atlas is broken")));
    EXPECT_EQ(Config().CUR_ERROR, "");

    plant(getServantFullIconUrl(1), getRareAnimalImgUrl(6999));
    EXPECT_EQ(setRareAnimalDongHuaTEM(&box, 6999), &box);
    EXPECT_FLOAT_EQ(box.childByName("zhenshou")->y(), -350);
    EXPECT_THAT(Config().CUR_ERROR, HasSubstr("#RareAnimal=====,id:6999,viewPool:"));

    plant(getServantFullIconUrl(1), getRareAnimalImgUrl(6202));
    // The last argument asks for the still although a skeleton is available.
    EXPECT_EQ(setRareAnimalDongHuaTEM(&box, 6202, 1, true), &box);
    EXPECT_FLOAT_EQ(box.childByName("zhenshou")->scale(), 0.85f);
    EXPECT_FLOAT_EQ(box.childByName("zhenshou")->y(), -365.5f);
    // Beast 999 has neither skeleton nor picture, which gives null instead of the box.
    EXPECT_EQ(setRareAnimalDongHuaTEM(&box, 999), nullptr);
    log.clear();
}

TEST_F(Figures, TheWaitingMarkIsSingleAndKeepsItsSize) {
    // The mark undoes a shrunken box: at scale 0.5 it gets 1 / 0.5 = 2. Scale 0 can't be divided
    // by and gives 1, and an enlarged box is not made up for. The one child after three calls
    // shows that the mark is reused or replaced.
    for (const auto& [scale, markScale] : {std::pair{0.5f, 2.0f}, {0.0f, 1.0f}, {3.0f, 1.0f}}) {
        box.setScale(scale);
        meDownLoadWaiting(&box);
        ASSERT_EQ(box.childCount(), 1u);
        EXPECT_EQ(box.childAt(0).scale(), markScale);
        EXPECT_EQ(box.childAt(0).position(), (Vec2{0, 400}));
    }
}

TEST_F(Figures, OversizedSkeletonsAskForASmallerScale) {
    isNeedToScale("menke", "servant358");
    EXPECT_FLOAT_EQ(dorv().getProxy<ServantProxy>().needToScale, 0.68f);
    // The folder counts as well as the name: the same servant358 needs 0.9 as a skin. The result
    // lies in the proxy, where each call here overwrites the last.
    isNeedToScale("menkeSkin", "servant358");
    EXPECT_FLOAT_EQ(dorv().getProxy<ServantProxy>().needToScale, 0.9f);
}

}  // namespace
}  // namespace kingdom::UICommon
