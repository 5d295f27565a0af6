/*
 * Fills the hero screen's attributes page and level panel, and sends the request that raises the
 * hero's level. The screen calls both `refresh` methods when the hero's record is read anew, and
 * hands `LevelPanel` the previous record too, so that the bar can run from the old percentage to
 * the new one. The ten-level tick feeds the costs in coins and items, which are worked out again
 * whenever the tick or the hero changes. A level-up starts from the `lvUp` event, passes the local
 * checks and leaves as a command, with one request under way at a time.
 */
#include "game/servant/level_panel.h"

#include <cmath>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "engine/ui/check_box.h"
#include "engine/ui/progress.h"
#include "game/guide/guide_proxy.h"
#include "game/servant/detail_hands.h"
#include "game/servant/detail_tab_bar.h"
#include "game/servant/hero_rules.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/buttons.h"
#include "gameui/common/preset_actions.h"
#include "gameui/common/resources.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/user.h"
#include "services/bag_proxy.h"
#include "services/commands/guide_command.h"
#include "services/commands/main_task_command.h"
#include "services/commands/servant_command.h"
#include "services/mark_proxy.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"

namespace kingdom {

namespace {

// One row ties a node of the page to its language key and, through a member pointer, to a field of
// `SCT_fourEps`, so that the same loop can fill every attribute.
struct Attribute {
    const char* node;
    const char* label;
    double SCT_fourEps::*value;
};
// Looked up as `code - 1` with codes starting at 1, so the rows must stay in the order of the
// codes: code 3 finds `attr3` and `e3`.
constexpr Attribute kAttributes[] = {{"attr1", "servant.txtForce", &SCT_fourEps::e1},
                                     {"attr2", "servant.txtBrains", &SCT_fourEps::e2},
                                     {"attr3", "servant.txtPolitical", &SCT_fourEps::e3},
                                     {"attr4", "servant.txtCharm", &SCT_fourEps::e4}};
/// Plus the attribute's code.
constexpr int kAttributeGuides = 20000;
constexpr float kPressedIconScale = 0.9f;

constexpr float kCompactTotalWidth = 368;
constexpr float kFullTotalWidth = 310;
constexpr float kTotalFontSize = 26;
// A plate is as wide as its text plus this width.
constexpr Size kTotalPlate{126, 36};
constexpr Size kLevelPlate{52, 43};
constexpr Size kItemPlate{32, 27};
constexpr float kClassButtonGap = 10;
constexpr float kCheckBoxGap = 30;
constexpr float kCoinGap = 25;

constexpr Color kEnoughItems{50, 197, 5};
constexpr Color kTooFewItems{208, 38, 35};
constexpr Color kTooFewCoins{255, 0, 0};

constexpr double kBarSpeed = 2.5;
constexpr double kTenLevelBarSpeed = 5;
constexpr int kLevelEffectTag = 551;

// The player's id leads the key, so that players who share a device keep separate entries: id 42
// gives `42servant.lvupState`.
std::string tenLvUpKey() {
    return numberText(dorv().getProxy<PlayerProxy>().uid()) + "servant.lvupState";
}

// Counts as 0 while there is no user record, so a level that costs anything then shows as too
// expensive.
double coins() {
    const SCT_UserInfo* user = dorv().getProxy<PlayerProxy>().user();
    return user ? user->coin : 0;
}

}  // namespace

AttributesPage::AttributesPage(ServantDetailView& screen) : DetailPart(screen, "safeArea/box1") {
    initGuideEvent();
    setText("itemLabel", lang("servant_item"));
    // Settled once, when the page is made; `refresh` does not look at the guide again.
    child<Widget>("itemBtn").setTouchEnabled(!proxy<GuideProxy>().isGuiding);
}

void AttributesPage::initGuideEvent() {
    for (int code = 1; code <= kAttributeCount; ++code) {
        const NodeScope attribute(child(kAttributes[code - 1].node));
        // Copies `code`, because the handler outlives the loop. Attribute 3 asks for guide 20003.
        const auto explain = [code] { dorv().command(GuideCommand::showGuide, kAttributeGuides + code, true); };
        UICommon::changeBtnStateImage(&attribute.child<Widget>("hit"), &attribute.child("icon"), explain, 1,
                                      kPressedIconScale);
    }
}

void AttributesPage::refresh() {
    showTotal();
    for (int code = 1; code <= kAttributeCount; ++code) {
        const NodeScope attribute(child(kAttributes[code - 1].node));
        attribute.setText("label", lang(kAttributes[code - 1].label));
        attribute.setText("value", lang("parseNum", hero().aep.*kAttributes[code - 1].value));
    }
    addGhEffect();
    upEffShow();
    showClassButton();
}

void AttributesPage::addGhEffect() {
    for (int code = 1; code <= kAttributeCount; ++code) {
        // Set both ways for every attribute, so that the glows of the hero shown before go out.
        NodeScope(child(kAttributes[code - 1].node)).setShown("glow", isSpeciality(hero(), code));
    }
}

void AttributesPage::upEffShow() {
    const bool hasItems = proxy<BagProxy>().getHeroMedicinalPowder() > 0 && isSmallGameCanRed();
    setShown("itemGlow", hasItems);
    setShown("itemRed", hasItems);
}

void AttributesPage::showTotal() {
    Text& total = setText("total", lang("servant.zongshuxin") + lang("parseNum", hero().totalEp));
    // The compact layout only limits the text's width; sizing the plate and moving the class
    // button are for the full layout.
    if (!variant().isFull) return UICommon::setMaxWidthForText2(&total, kCompactTotalWidth, 1);
    UICommon::setMaxWidthForText(&total, kFullTotalWidth, kTotalFontSize);
    Node& plate = child("totalBg");
    // Measured after the text was fitted, and sized before the button is placed by its right edge.
    // A text 200 wide gets a plate of 326 by 36, and the button stands 10 beyond it.
    plate.setContentSize({total.width() + kTotalPlate.width, kTotalPlate.height});
    child("classBtn").setX(plate.boundingBox().right() + kClassButtonGap);
}

void AttributesPage::showClassButton() {
    const ServantProxy& servants = proxy<ServantProxy>();
    // The switch is worded in the negative: setting it takes the button away, and the glow with
    // it.
    const bool isOffered =
        servants.getIfHeroClass(hero().id) && !proxy<GobalSwitchProxy>().getSwitch("notOpenServantClass").isSet();
    setShown("classBtn", isOffered);
    setShown("classGlow", isOffered && hero().class_level < servants.getClassMaxNum() &&
                              servants.getCanUpClass(hero().id, hero().class_level));
}

// The item cost lies in the box of the attributes page, outside this panel's own root, and
// therefore has a scope of its own.
LevelPanel::LevelPanel(ServantDetailView& screen)
    : DetailPart(screen, "safeArea/page1"),
      bar_(child<LoadingBar>("expBar")),
      tenLevels_(child<CheckBox>("tenBox")),
      itemCost_(screen.stu().getChild("safeArea/box1/itemCost")) {
    const Text& caption = setText("tenLabel", lang("servant.checkText"));
    // Counts back from the caption's right end: a caption at 300 that is 120 wide puts the box at
    // 150.
    tenLevels_.setX(caption.x() - caption.width() - kCheckBoxGap);
    // Closing the screen stores true through `resetTenLevelSwitch`, and true is also the fallback.
    // The listener is attached only afterwards, so this first setting cannot run
    // `onTenLevelsChanged`.
    tenLevels_.setSelected(deviceStore().getBool(tenLvUpKey(), true));
    tenLevels_.onChange([this](bool ticked) { onTenLevelsChanged(ticked); });
    for (const char* name : {"btnTba", "btnPromote"}) child<Button>(name).setTitleText(lang("book.shengji"));
    child<Widget>("btnBlocked").onClick([] { toast("liucun.heroLvTip"); });
    screen.stu().addEvent("lvUp", [this] { lvUp(); });
}

void LevelPanel::resetTenLevelSwitch() {
    deviceStore().setBool(tenLvUpKey(), true);
}

// Mind the negation: the proxy answers true for a level from which the hero may rise.
bool LevelPanel::isBlocked() const {
    return !proxy<ServantProxy>().mGetHeroNoUpMes(hero().level);
}

bool LevelPanel::isAtCap() const {
    return hero().level >= proxy<ServantProxy>().getHero_MaxLv();
}

// Gives 0 when the present level costs no item, so callers need not check for one.
double LevelPanel::ownedItems() const {
    const auto& item = hero().heroLvUpConf.itemCost;
    return item ? proxy<BagProxy>().getItemCountById(item->id) : 0;
}

// `showButtons` must precede `resetNoUpState`, which puts the promotion glow out again for a
// blocked hero. `runBar` must precede `servantUpCoin`, which sets the bar to 100 at the cap. That
// last call also fills in the costs when `checkUpLvTen` finds its switch unset.
void LevelPanel::refresh(const ServantVO& previous) {
    showLevel();
    showButtons();
    resetNoUpState();
    runBar(previous);
    checkUpLvTen();
    servantUpCoin();
}

void LevelPanel::checkUpLvTen() {
    const bool offersTen = proxy<GobalSwitchProxy>().getSwitch("upLvTen").isSet();
    tenLevels_.setVisible(offersTen);
    setShown("tenLabel", offersTen);
    if (offersTen) upCheckBox();
}

void LevelPanel::upCheckBox() {
    dorv().command(ServantCommand::setTenLvUp, tenLevels_.isSelected());
    servantUpCoin();
}

void LevelPanel::showLevel() {
    if (!variant().isFull) {
        setText("level", numberText(hero().level));
        return;
    }
    const Text& level = setText("level", lang("servant.txtLv") + " " + numberText(hero().level));
    // A text 60 wide gets a plate of 112 by 43.
    child("levelBg").setContentSize({level.width() + kLevelPlate.width, kLevelPlate.height});
}

void LevelPanel::showButtons() {
    // With a `max_level` of 100, level 99 shows the level button and level 100 the promotion
    // button in its place.
    const bool needsPromotion = hero().level >= hero().nobilityConf.max_level;
    setShown("btnTba", !needsPromotion);
    setShown("btnPromote", needsPromotion);
    setShown("promoteGlow", proxy<ServantProxy>().getHero_IsUpSenior(hero().level));
    setShown("upRed", proxy<MarkProxy>().getVal("servant", hero().id, "advancement") > 0);
}

void LevelPanel::resetNoUpState() {
    const bool blocked = isBlocked();
    for (const char* name : {"btnTba", "btnPromote"}) child(name).setGray(blocked);
    setShown("btnBlocked", blocked);
    if (blocked) hidePromoteEff();
}

void LevelPanel::hidePromoteEff() {
    setShown("promoteGlow", false);
}

// Going from level 10 at 80 percent to level 11 at 20, the bar is first put back to 80 and then
// sent towards 20. When both records agree, as on opening, the present percentage is set at once,
// unless a run is still going.
void LevelPanel::runBar(const ServantVO& previous) {
    const bool hasNewLevel = previous.level != hero().level;
    const bool hasGrown = hasNewLevel || previous.exp < hero().exp;
    // One answer may bring several refreshes, and the later ones leave the run of the first alone.
    if (hasGrown || !bar_.hasUpdate()) showPercent(expPercent(hasGrown ? previous : hero()));
    if (hasNewLevel) dorv().command(ServantCommand::servantLvUp);

    const double target = expPercent(hero());
    if (hasGrown) {
        const double speed = proxy<ServantProxy>().getTenLvUp() ? kTenLevelBarSpeed : kBarSpeed;
        UICommon::loadingTo(&bar_, target, speed, false, [this, hasNewLevel, target] {
            if (hasNewLevel) playLevelEffect();
            showPercent(target);
        });
    }
    // The run just begun is dropped here, or its later steps would write over the 100 that
    // `servantUpCoin` sets next.
    if (isAtCap() || isBlocked()) stopBar();
}

void LevelPanel::stopBar() {
    bar_.clearUpdate();
}

// The bar takes the exact value and the text its whole part: 99.7 reads `99/100`, so the text does
// not claim a full bar early.
void LevelPanel::showPercent(double percent) {
    bar_.setPercent(percent);
    setText("expText", numberText(std::floor(percent)) + "/100");
}

// The animation is loaded on the first level-up, then found again by its tag and replayed. If
// loading fails, the effect is skipped and the level-up itself is unaffected.
void LevelPanel::playLevelEffect() {
    Node& holder = screen().stu().getChild("stage/effect");
    holder.setVisible(true);
    auto* effect = holder.childByTag<FrameAnimation>(kLevelEffectTag);
    if (!effect) {
        auto loaded = UICommon::loadArmatureM("assetsRes/effect/mk_shengji.ExportJson", "mk_shengji");
        if (!loaded) return;
        effect = &holder.addChild(std::move(loaded));
        effect->setTag(kLevelEffectTag);
    }
    effect->play("mk_shengji", FrameAnimation::Loop::Once);
}

void LevelPanel::servantUpCoin() {
    resetLvUpCoin();
    showItemCost();
}

// Holding exactly the needed coins is enough: 1000 of 1000 rests, 999 of 1000 pulses in red. At
// the cap or on a blocked hero no cost is worked out at all.
void LevelPanel::resetLvUpCoin() {
    if (isAtCap() || isBlocked()) return setMaxData();
    const double need = levelCost(hero(), tenLevels_.isSelected()).coins;
    showCoinCost(lang("parseNum", coins()) + " / " + lang("parseNum", need));
    coins() < need ? alterUpText() : resetUpText();
}

void LevelPanel::setMaxData() {
    // Comes first, since a red pulse may still be running from an earlier refresh.
    resetUpText();
    showCoinCost("MAX / MAX");
    showPercent(100);
    screen().tabBar().setDot(DetailPage::Attributes, false);
}

void LevelPanel::showCoinCost(std::string_view text) {
    Text& cost = setText("cost", text);
    cost.setPosition(variant().costHome);
    // The text is centred on its place, so half its width leads to its right end: at 200 and 100
    // wide, the coin stands at 275.
    child("coin").setX(cost.x() + cost.width() / 2 + kCoinGap);
}

void LevelPanel::alterUpText() {
    Text& cost = child<Text>("cost");
    cost.setTextColor(kTooFewCoins);
    // Refreshes come often; without this check each would add another pulse on top of the running
    // one.
    if (cost.actionCount() == 0) UICommon::repeatScale(&cost);
}

void LevelPanel::resetUpText() {
    Text& cost = child<Text>("cost");
    cost.setTextColor(variant().costColor);
    cost.stopAllActions();
    // A pulse stopped midway leaves the text at an odd size.
    cost.setScale(1);
}

void LevelPanel::showItemCost() {
    const auto& item = hero().heroLvUpConf.itemCost;
    // Hidden at the cap or when the level costs no item; a blocked hero still shows it.
    itemCost_.node().setVisible(item && !isAtCap());
    if (!item || !itemCost_.node().isVisible()) return;
    itemCost_.setImage("itemCostIcon", UICommon::getIconUrl(item->id));
    const double need = levelCost(hero(), tenLevels_.isSelected()).items;
    Text& owned = itemCost_.setText("itemOwned", lang("parseNum", ownedItems()));
    owned.setTextColor(ownedItems() >= need ? kEnoughItems : kTooFewItems);
    Text& needed = itemCost_.setText("itemNeed", "/" + lang("parseNum", need));
    // The two texts form one line, so the second starts where the first ends, and the plate below
    // spans both: 40 and 50 wide give 122.
    needed.setX(owned.x() + owned.width());
    itemCost_.child("itemCostBg")
        .setContentSize({owned.width() + needed.width() + kItemPlate.width, kItemPlate.height});
}

void LevelPanel::onTenLevelsChanged(bool ticked) {
    playClick();
    // Only ticking moves the guide on, while the costs and the end of the guide follow either
    // change.
    if (ticked) {
        toast("servant.upTenTip");
        dorv().command(GuideCommand::goStep);
    }
    upCheckBox();
    dorv().command(MainTaskCommand::endGuideAndSave);
}

// The hand goes away on every tap, even one that is then ignored or refused.
void LevelPanel::lvUp() {
    screen().hands().upNewGuide_MainTaskUpHandHide();
    if (isInFlight_) return;
    if (isBlocked()) return toast("liucun.heroLvTip");
    // Too few coins are left to the server, which may answer with an offer.
    const LevelUpState state = mGetHeroUpOk(hero(), coins(), ownedItems());
    if (state == LevelUpState::ItemsShort) return toast("warHorse.xhbz");

    isInFlight_ = true;
    // Whether a hand is due is asked now, before the answer can change the hero, and acted on only
    // once the answer has come.
    const auto answered = [this, isHandDue = screen().hands().mIsPushFirst4TaskHand(true)] {
        isInFlight_ = false;
        if (isHandDue) screen().hands().mPushFirst4TaskHand();
    };
    // The state travels as its number, so the values of `LevelUpState` matter to the command. Both
    // callbacks clear the flag; if it stayed set, every later tap would be ignored.
    dorv().command(ServantCommand::lvUp, static_cast<int>(state), hero().level,
                   screen().whileOpen(answered, [this] { isInFlight_ = false; }));
}

}  // namespace kingdom
