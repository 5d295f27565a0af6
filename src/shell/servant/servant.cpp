#include "shell/servant/servant.h"

#include <cmath>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "game/guide/guide_proxy.h"
#include "gameui/figures/path_pattern.h"
#include "protocol/records/item.h"
#include "protocol/records/skin.h"
#include "protocol/records/war_horse.h"
#include "services/commands/home_command.h"
#include "services/commands/servant_command.h"
#include "services/hero_support_proxies.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "services/war_horse_proxy.h"
#include "services/wife_proxy.h"
#include "shell/home/elsewhere.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/request.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

// The code with which the caller of levelUp rules out the ten-level request, even when the
// ten-level switch is on.
constexpr int kNotOneLevelAffordable = 3;
constexpr double kLevelsAtOnce = 10;
constexpr int kHeroSkin = 1;
constexpr double kHeroCalls = 4;

ServantProxy& servants() {
    return dorv().getProxy<ServantProxy>();
}

// Raises the hero in detailId by one level or by up to ten. With the switch on and a level of 37,
// the request names 47 as its highest level. Either way the guide hears of it through the same
// wrapped Done.
void levelUp(int code, double level, const Done& done) {
    const Done told =
        done.after([] { dorv().getProxy<GuideProxy>().new_guideCommonCall(GuideSlot::mNewGuide_ServantLvUpCb); });
    const double heroId = servants().detailId;
    if (servants().getTenLvUp() && code != kNotOneLevelAffordable) {
        send(cs::hero::upgradeTen, {.id = heroId, .max_level = level + kLevelsAtOnce}, told);
    } else {
        send(cs::hero::upgrade, {.id = heroId}, told);
    }
}

void raiseArenaSkill(const PkSkillVO& skill, double pkexp) {
    // Too little experience is refused here with a toast and nothing is sent; exactly the price is
    // enough.
    if (pkexp < skill.exp) return toast("servant.noExperience");
    send(cs::hero::uppkskill, {.id = servants().detailId, .sid = skill.id}, [] { servants().update(updatePage3); });
}

/// The heroes arrive before the wives, so the screens must look once more.
void afterBondSkill() {
    servants().update(upServantList);
}

void useSkinItem(const SkinItemUse& use) {
    if (use.dresstype != kHeroSkin) return toast("server.notAvailable");
    // Must be read before sending: once the answer is in, the skin may be owned in either case,
    // and the toast could no longer tell an upgrade from an unlock.
    const bool wasOwned = servants().getServantDressByWid(use.skinVo.heroid, use.skinVo.id) != nullptr;
    send(cs::item::useSkin, {.id = use.skinVo.itemid}, [wasOwned] {
        toast(wasOwned ? "dress.upgraded" : "dress.unlocked");
        servants().update(updateRoleData);
    });
}

void afterHorseChange() {
    dorv().getProxy<WarHorseProxy>().update(zsTouBtn);
}

// Hides the modal views that are open now, then asks for the home page. The list is gathered at
// once but worked through by the scheduler, so nothing is hidden inside the command that asked for
// it, and a view opened in between is left alone.
void closeAllShowHome() {
    Hub& hub = dorv();
    std::vector<Weak<View>> covering;
    for (View* view : hub.views().topFirst()) {
        if (view->isModal()) covering.emplace_back(view);
    }
    hub.director().scheduler().after(hub, 0, [&hub, covering] {
        bool& lock = hub.getProxy<FailedReminderProxy>().clearViewLock;
        lock = true;
        // Weak references, because a view may be gone by the time its turn comes, for instance
        // through the hiding of another.
        for (const Weak<View>& view : covering) {
            if (view) view->hideSelf();
        }
        // The flag is up only while the views are being hidden and is down again before the home
        // page is asked for.
        lock = false;
        hub.command(GameKey::showHomePage);
    });
}

void defineHeroCommands(Hub& hub) {
    hub.define(ServantCommand::lvUp, levelUp);
    hub.define(ServantCommand::setTenLvUp, [](bool on) { servants().setTenLvUp(on); });
    hub.define(ServantCommand::servantLvUp, [&hub] { hub.command(GameKey::sound, "general/level_up.mp3"); });
    hub.define(ServantCommand::upPkForHero, raiseArenaSkill);
    hub.define(SoundListenerCommand::forServantSay, [&hub](double heroId) {
        // A hero that the server names by no id has no call, as one without a sound file would have none.
        if (!UICommon::ArtId(heroId).isId()) return;
        // The remainder by 4 picks one of the files call0 to call3, so heroes share them: id 1006
        // plays call2, and so does 1010.
        hub.command(GameKey::sound, fmt::format("servant/call{}.mp3", toInt(std::fmod(heroId, kHeroCalls))));
    });
    hub.define(WifeCommand::skillLvUp, [](double skillId, double wifeId) {
        send(cs::wife::upskill, {.id = wifeId, .skillId = skillId}, afterBondSkill);
    });
    hub.define(WifeCommand::oneKeySkillLvUp, [](double skillId, double wifeId) {
        send(cs::wife::onKeyUpskill, {.id = wifeId, .skillId = skillId}, afterBondSkill);
    });
    hub.define(SetCommand::closeAllShowHome, closeAllShowHome);
}

void defineOutfitCommands(Hub& hub) {
    hub.define(DressCommand::heroDress, [](double heroId, double skinId) {
        send(cs::skin::heroDress, {.hid = heroId, .id = skinId}, [] { servants().update(updateRoleData); });
    });
    hub.define(DressCommand::useSkinItem, useSkinItem);
    hub.define(WarHorseCommand::sortByProperty, [&hub] { hub.getProxy<WarHorseProxy>().sortByProperty(); });
    hub.define(WarHorseCommand::unLockHorse,
               [](double horseId) { send(cs::warHorse::call, {.id = horseId}, afterHorseChange); });
    hub.define(WarHorseCommand::useHorse, [](double heroId, double horseId) {
        send(cs::warHorse::equip, {.id = horseId, .hid = heroId}, afterHorseChange);
    });
}

/// The destinations that this client does not have.
void defineWaysOut(Hub& hub) {
    hub.redirectView(kBookView, [] { showElsewhere("servant.academy"); });
    hub.redirectView(kFightWorldView, [] { showElsewhere("servant.worldMap"); });
    // An unknown wife fails the caller's Done and shows nothing. Otherwise the notice carries her
    // name, and Done is called straight after the view is shown, without waiting for it to close.
    hub.define(WifeCommand::wifeInfo, [&hub](double wifeId, const Done& done) {
        const WifePtr wife = hub.getProxy<WifeProxy>().getWifeById(wifeId);
        if (!wife) return done.fail();
        hub.show(kElsewhereView, wife->wname);
        done();
    });
    hub.define(WifeCommand::skill, [](double) { showElsewhere("servant.fromBond"); });
    hub.define(EquipCommand::openEquip, [](double, const std::string&) { showElsewhere("servant.fromEquipment"); });
    hub.define(EquipExCommand::openEquipEx, [](double) { showElsewhere("servant.fromEquipment"); });
}

}  // namespace

void installServants(Hub& hub) {
    hub.getProxy<WarHorseProxy>();
    defineHeroCommands(hub);
    defineOutfitCommands(hub);
    defineWaysOut(hub);
    installServantList(hub);
    installHeroOffers(hub);
    installHeroSheets(hub);
}

}  // namespace kingdom
