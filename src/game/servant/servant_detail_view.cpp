/*
 * Opens the hero screen, passes changes of data on to its panels and closes it.
 * `ServantProxy::detailId` names the hero; `using_` loads that hero's record, makes the panels and
 * sets them up in a fixed order, then starts listening to the proxies. After that, a new record
 * goes through `upServantList`, and a change of hero through `mSelectNewHid`, which loads the
 * other record and runs the same refresh. The selected page is rebuilt apart from the rest, by
 * `upSkillList`, at most once for a burst of refreshes.
 */
#include "game/servant/servant_detail_view.h"

#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/scroll_view.h"
#include "game/guide/guide_proxy.h"
#include "game/servant/aura_page.h"
#include "game/servant/bond_page.h"
#include "game/servant/detail_buttons.h"
#include "game/servant/detail_hands.h"
#include "game/servant/detail_tab_bar.h"
#include "game/servant/hero_carousel.h"
#include "game/servant/hero_drop_down.h"
#include "game/servant/hero_rules.h"
#include "game/servant/hero_stage.h"
#include "game/servant/horse_panel.h"
#include "game/servant/level_panel.h"
#include "game/servant/scroll_culling.h"
#include "game/servant/skill_pages.h"
#include "game/servant/skins_page.h"
#include "game/servant/talk_bubble.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "services/award_proxy.h"
#include "services/bag_proxy.h"
#include "services/commands/activity_command.h"
#include "services/commands/guide_command.h"
#include "services/commands/servant_command.h"
#include "services/commands/servant_detail_command.h"
#include "services/dress_proxy.h"
#include "services/hero_support_proxies.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "services/war_horse_proxy.h"

namespace kingdom {

namespace {

/// The value of the switch "newHeroStyleServer" that asks for the compact layout.
constexpr int kCompactStyle = 3;
// Indexed by a page's value minus one, so page 3 shows `box3`; the order must follow `DetailPage`.
constexpr std::string_view kPageBoxes[] = {"box1", "box2", "box3", "box4", "box5", "box6"};
// The lists that go back to the top on a change of hero.
constexpr std::string_view kSkillLists[] = {"listView2", "listView7", "listView9", "listView5"};

ServantProxy& servants() {
    return dorv().getProxy<ServantProxy>();
}

bool requireHero(double heroId) {
    if (servants().getServantById(heroId)) return true;
    toast("servant.unknownHero");
    return false;
}

/// Unlike `Hub::defineView`, it makes no view for a hero that cannot be shown.
template <class V>
void defineDetailView(Hub& hub, ViewKey<int, double> key) {
    hub.redirectView(key, [&hub, key](int page, double skinId) {
        const auto& heroes = servants().servantSortList();
        // With no hero chosen yet, the first of the sorted list is taken. With an empty list the
        // id stays 0 and the check below refuses to open.
        if (servants().detailId == 0 && !heroes.empty()) servants().detailId = heroes.front()->id;
        if (!requireHero(servants().detailId)) return;
        auto view = std::make_unique<V>(page, skinId);
        // Taken before the pointer is moved away; the view itself stays where it is, so the
        // reference holds when the callback sets it up.
        V& opened = *view;
        hub.views().push(key.path, V::kStyle, std::move(view), [&] { opened.using_(); });
    });
}

}  // namespace

/// Making a part only takes hold of its nodes; none reaches for another before `using_` sets it up.
struct ServantDetailView::Parts {
    // `parts_` is still null while the members are being made, so their constructors may use
    // `stu()` but none of the screen's accessors to other parts. Members are made in the order
    // written here and destroyed in reverse.
    explicit Parts(ServantDetailView& view) : screen(view) {}

    ServantDetailView& screen;
    WifeTables wifeTables{dorv().getProxy<WifeProxy>()};
    ScrollCulling culling;
    HeroCarousel carousel{screen};
    HeroStage stage{screen};
    DetailTabBar tabBar{screen};
    AttributesPage attributes{screen};
    LevelPanel level{screen};
    AptitudePage aptitude{screen};
    ArenaPage arena{screen};
    BondPage bond{screen};
    AuraPage aura{screen};
    SkinsPage skins{screen};
    ButtonColumn column{screen};
    HeroDropDown dropDown{screen};
    HorsePanel horses{screen};
    TalkBubble bubble{screen};
    LimitGiftEntry gift{screen};
    DetailHands hands{screen};
};

ServantDetailView::ServantDetailView(int page, double skinId, const DetailVariant& variant)
    : variant_(variant), firstPage_(page), firstSkinId_(skinId) {}

// Defined here because `Parts` is incomplete in the header, and the `unique_ptr` needs the whole
// type to delete it.
ServantDetailView::~ServantDetailView() = default;

// Like the accessors below, usable only once `using_` has made the parts.
HeroCarousel& ServantDetailView::carousel() const {
    return parts_->carousel;
}
HeroStage& ServantDetailView::stage() const {
    return parts_->stage;
}
HeroDropDown& ServantDetailView::dropDown() const {
    return parts_->dropDown;
}
HorsePanel& ServantDetailView::horsePanel() const {
    return parts_->horses;
}
DetailTabBar& ServantDetailView::tabBar() const {
    return parts_->tabBar;
}
SkinsPage& ServantDetailView::skinsPage() const {
    return parts_->skins;
}
ButtonColumn& ServantDetailView::buttonColumn() const {
    return parts_->column;
}
TalkBubble& ServantDetailView::bubble() const {
    return parts_->bubble;
}
DetailHands& ServantDetailView::hands() const {
    return parts_->hands;
}
ScrollCulling& ServantDetailView::culling() const {
    return parts_->culling;
}
const WifeTables& ServantDetailView::wifeTables() const {
    return parts_->wifeTables;
}

// The layout and the hero's record must be there before the parts, whose constructors look up
// nodes in the layout. The proxies are heard last, so that no event reaches a panel that is not
// yet set up.
void ServantDetailView::using_() {
    bindProxies();
    stu_ = &root().add<PanelUI>(variant_.layout, true);
    servants().update(hideStu);
    meLoadMes();
    parts_ = std::make_unique<Parts>(*this);
    stu().setUpdate([this](double) {
        culling().pageCheckScroll();
        carousel().meRolePageUnLock();
    });

    // Must come before `meInitSkin`; on any other first page the requested skin is left unused.
    if (firstPage_ == static_cast<int>(DetailPage::Skins)) skinsPage().defaultSkinId = firstSkinId_;
    carousel().meInitRolePage();
    meInitPage();
    stage().meLoadPage();
    upServantList();
    upUser();
    bubble().setBubble();
    parts_->arena.setPage3();
    stu().addEvent("close", [this] { closeHd(); });
    meInitEvent(*this);
    buttonColumn().meInitBtnList();
    dropDown().meInitServantScoll();
    horsePanel().meInitZhenShou();
    skinsPage().meInitSkin();
    hands().start();
    hearProxies();
}

void ServantDetailView::bindProxies() {
    Hub& hub = dorv();
    bindProxy(servants());
    bindProxy(hub.getProxy<PlayerProxy>());
    bindProxy(hub.getProxy<BagProxy>());
    bindProxy(hub.getProxy<DressProxy>());
    bindProxy(hub.getProxy<WifeProxy>());
    bindProxy(hub.getProxy<WarHorseProxy>());
    bindProxy(hub.getProxy<EquipProxy>());
    bindProxy(hub.getProxy<EquipExProxy>());
    bindProxy(hub.getProxy<GuideProxy>());
}

// An unknown id keeps the record already held. On the first call there is none, so the hero must
// exist then, which `defineDetailView` checks before it makes the view.
void ServantDetailView::meLoadMes() {
    if (ServantPtr hero = servants().getServantById(servants().detailId)) servantVo_ = std::move(hero);
    dorv().getProxy<AwardProxy>().setNewHero(servantVo_->id, false);
}

void ServantDetailView::meInitPage() {
    Node& resources = stu().getChild("top/resBar");
    UICommon::showResData(*this, &resources);
    if (variant_.isFull) UICommon::resMainPos(&resources, &stu().getChild("top/FileNode_1"));
}

// `kingdom::` is needed where an event shares its name with a method of this class, since the
// plain name would find the method.
void ServantDetailView::hearProxies() {
    on(kingdom::upServantList, [this] { upServantList(); });
    on(kingdom::upUser, [this] { upUser(); });
    on(servantUpCoin, [this] { parts_->level.servantUpCoin(); });
    on(hidePromoteEff, [this] { parts_->level.hidePromoteEff(); });
    on(updatePage3, [this] { parts_->arena.setPage3(); });
    on(refreshAttribute, [this] { parts_->arena.setPage3(); });
    on(updateRoleData, [this] { skinsPage().updateRoleData(); });
    on(zsTouBtn, [this] { horsePanel().zsTouBtn(); });
    on(upEquipExRed, [this] { buttonColumn().upEquipExRed(); });
    on(upWhenBagOpen, [this](bool isShow) { stu().setVisible(isShow); });
    on(upOpenEquip, [this] { stu().setVisible(false); });
    on(upCloseEquip, [this] { stu().setVisible(true); });
}

void ServantDetailView::upServantList() {
    // Kept until the level panel has compared it with the new record. If the proxy no longer knows
    // the hero, the old record stays and the panels show it again.
    const ServantPtr previous = servantVo_;
    if (ServantPtr hero = servants().getServantById(previous->id)) servantVo_ = std::move(hero);

    carousel().meLoadRoleItemByHid(servantVo_->id);
    stage().checkIsNeedToSmall(servantVo_->skinVO);
    stage().showName();
    parts_->attributes.refresh();
    tabBar().refresh();
    parts_->level.refresh(*previous);
    tabBar().upTabMenu(firstPage_);
    parts_->gift.upLimitGiftBtnEnter();
    hands().upHandNode();

    // Several refreshes in one frame rebuild the page once.
    if (std::exchange(isPageStale_, true)) return;
    dorv().director().scheduler().after(*this, 0, [this] {
        // A tap on a tab may have rebuilt the page in the meantime, which clears the flag and
        // leaves nothing to do here.
        if (isPageStale_) upSkillList();
    });
}

void ServantDetailView::upUser() {
    stage().showNobility();
    parts_->level.resetLvUpCoin();
}

// The flag is cleared first, so a refresh that comes after this asks for a new build. All boxes
// are hidden before the current one is shown, so only one page is visible at a time.
void ServantDetailView::upSkillList() {
    isPageStale_ = false;
    const DetailPage page = tabBar().current();
    hideWidget();
    stu().getChild(kPageBoxes[static_cast<int>(page) - 1]).setVisible(true);
    switch (page) {
        // Nothing to build, since `upServantList` refreshes this page every time.
        case DetailPage::Attributes: break;
        case DetailPage::Aptitude: parts_->aptitude.upEpSkill(); break;
        case DetailPage::Arena: parts_->arena.upPkSkill(); break;
        case DetailPage::Bond:
            parts_->bond.upJrSkill();
            tabBar().upJrSkillTabRed();
            break;
        case DetailPage::Aura:
            parts_->aura.upGhSkill();
            tabBar().upGhSkillTabRed();
            break;
        case DetailPage::Skins: skinsPage().upDress(); break;
    }
}

// Does nothing for the hero already shown or for one the player does not own, so the carousel may
// report the same page again.
void ServantDetailView::mSelectNewHid(double heroId) {
    if (servantVo_->id == heroId || !servants().getServantById(heroId)) return;
    // `meLoadMes` reads the id from the proxy, so it is set before that call.
    servants().detailId = heroId;
    command(SoundListenerCommand::forServantSay, heroId);
    for (const std::string_view list : kSkillLists) stu().getChild<ScrollView>(list).jumpToTop();
    // Otherwise the old hero's run would go on in the new hero's bar.
    parts_->level.stopBar();

    // Loading the record before `upServantList` makes that method compare the new hero with
    // itself, so the bar jumps to its place and no level-up is played. Without it, the old hero
    // would be refreshed again.
    meLoadMes();
    stage().meLoadPage();
    upServantList();
    upUser();
    parts_->arena.setPage3();
    buttonColumn().meInitBtnList();
    skinsPage().meInitSkin();
    stage().followHero();
    dropDown().followHero();
    horsePanel().followHero();
    tabBar().leaveHiddenPage();
}

void ServantDetailView::hideWidget() {
    Node& area = stu().getChild("safeArea");
    for (const std::string_view box : kPageBoxes) UITools::getChild(area, box).setVisible(false);
}

void ServantDetailView::closeHd() {
    command(GuideCommand::goStep);
    leave();
}

bool ServantDetailView::onBack() {
    closeHd();
    return true;
}

// A second call, such as a back key after the close button, ends at the first check.
void ServantDetailView::leave() {
    if (!isAlive()) return;
    bubble().clearBubbleTime();
    hideWidget();
    hideSelf();
}

void ServantDetailView::used() {
    carousel().meRolePageExit();
    UICommon::clearRes(*this);
    // Read before `detailViewHideAll` is cleared below; that flag holds for one closing only.
    const bool staysAway = servants().detailViewHideAll || dorv().getProxy<FailedReminderProxy>().clearViewLock;
    if (!staysAway) command(PlayerCommand::servant, servantVo_->id);
    if (variant_.isFull) {
        command(ServantCommand::refreshServant);
        servants().taskServantLevel = 0;
        servants().isShowAllEff = false;
    }
    // Stored for the next opening, whose level panel reads it when made.
    LevelPanel::resetTenLevelSwitch();
    servants().detailViewHideAll = false;
    if (variant_.isFull) command(ActivityCommand::checkCTouchGift);
}

// Only the value 3 gives the compact layout; any other number, known or not, gives the full one.
const DetailVariant& serverDetailVariant() {
    const int style = dorv().getProxy<GobalSwitchProxy>().getSwitchAreaToNum("newHeroStyleServer", 1);
    return style == kCompactStyle ? kCompactDetail : kFullDetail;
}

void installServantDetail(Hub& hub) {
    defineDetailView<ServantDetailView>(hub, kServantDetailView);
    defineDetailView<ServantDetail3View>(hub, kServantDetail3View);
    hub.define(ServantCommand::showDetail, [&hub](double heroId, int page, double skinId) {
        if (!requireHero(heroId)) return;
        // The view keys carry a page and a skin but no hero, so the id has to be in the proxy
        // before `show`.
        servants().detailId = heroId;
        hub.show(serverDetailVariant().isFull ? kServantDetailView : kServantDetail3View, page, skinId);
    });
}

}  // namespace kingdom
