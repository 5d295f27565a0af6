#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/things.h"
#include "services/dress_proxy.h"
#include "services/servant_vo.h"
#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

/// Raising heroes, and the screens around the hero detail screen.
namespace kingdom {

/// The hero list.
inline constexpr ViewKey<> kServantView{"game.servant.ServantView"};
/// The shown hero's next rank; "hideBtn" only tells of it.
inline constexpr ViewKey<std::string> kServantAdvanceView{"game.servant.ServantAdvance"};
/// Raises an aura of the shown hero.
inline constexpr ViewKey<double /*auraId*/, std::vector<Reward> /*cost*/> kUpLevelView{"game.servant.UpLevelView"};
/// Tells of an item that the player is short of.
inline constexpr ViewKey<double /*itemId*/> kServantTipView{"game.servant.ServantTipView"};
/// Uses arena experience items on the shown hero.
inline constexpr ViewKey<> kUseMoreForTourneyView{"game.bag.UseMoreForTourney"};
inline constexpr ViewKey<> kBookView{"game.book.BookView"};
/// Mode 1 leads to a wife that the player has, mode 2 to one still to be met. It calls back once it is open.
inline constexpr ViewKey<int /*mode*/, double /*wifeId*/, std::function<void()>> kWifeListView{
    "game.wife.WifeListView"};
inline constexpr ViewKey<double /*horseId*/, double /*boundHero*/, double /*heroId*/> kWarHorseBDView{
    "game.warHorse.WarHorseBDView"};
inline constexpr ViewKey<> kFightWorldView{"game.fight.FightWorldViewNew"};

/// Those that take no hero act on `ServantProxy::detailId`.
namespace ServantCommand {
/// `code` tells what the player can afford: 1 ten levels, 2 one, 3 not even that. In ten-level mode, 1 and 2 buy as
/// many of the ten as the coins cover; with 3 the coins there are go towards the next level.
inline constexpr Command<int /*code*/, double /*level*/, Done> lvUp{"game.servant.ServantCommand.lvUp"};
inline constexpr Command<bool> setTenLvUp{"game.servant.ServantCommand.setTenLvUp"};
/// The fanfare of a new level.
inline constexpr Command<> servantLvUp{"game.servant.servantLvUp"};
/// Has the hero list drawn again.
inline constexpr Command<> refreshServant{"game.servant.ServantCommand.refreshServant"};
/// Where the hero's attributes come from, and where its aptitude does.
inline constexpr Command<> info{"game.servant.ServantCommand.info"};
inline constexpr Command<> infoZZ{"game.servant.ServantCommand.infoZZ"};
/// Offers the items that can be used on the hero.
inline constexpr Command<> item{"game.servant.ServantCommand.item"};
inline constexpr Command<> showAdvance{"game.servant.ServantCommand.showAdvance"};
inline constexpr Command<double /*heroId*/, ServantPtr> showServantClass{
    "game.servant.ServantCommand.showServantClass"};
/// Offers the ways to pay for the skill's next level.
inline constexpr Command<int /*position*/, double /*sid*/> upZzSkill{"game.servant.ServantCommand.upZzSkill"};
inline constexpr Command<PkSkillVO, double /*pkexp*/> upPkForHero{"game.servant.ServantCommand.upPkForHero"};
}  // namespace ServantCommand

namespace PlayerCommand {
/// Opens the hero list, or returns to the open one, and brings this hero into view; 0 names none.
inline constexpr Command<double /*heroId*/> servant{"game.player.PlayerCommand.servant"};
}  // namespace PlayerCommand

namespace SoundListenerCommand {
inline constexpr Command<double /*heroId*/> forServantSay{"game.sound.SoundListenerCommand.forServantSay"};
}

namespace SetCommand {
/// Closes every screen and dialog on the next frame, and shows the home screen. One opened meanwhile stays.
inline constexpr Command<> closeAllShowHome{"game.set.SetCommand.closeAllShowHome"};
}  // namespace SetCommand

namespace WifeCommand {
/// One level of a bond skill, and as many as her experience pays for.
inline constexpr Command<double /*skillId*/, double /*wifeId*/> skillLvUp{"game.wife.WifeCommand.skillLvUp"};
inline constexpr Command<double /*skillId*/, double /*wifeId*/> oneKeySkillLvUp{
    "game.wife.WifeCommand.oneKeySkillLvUp"};
/// Her own page, and from there the page of her skills for a hero.
inline constexpr Command<double /*wifeId*/, Done> wifeInfo{"game.wife.WifeCommand.wifeInfo"};
inline constexpr Command<double /*heroId*/> skill{"game.wife.WifeCommand.skill"};
}  // namespace WifeCommand

struct SkinItemUse {
    std::string btnType;
    int dresstype = 1;  ///< 1 for a hero's skin
    DressVO skinVo;
};

namespace DressCommand {
/// Skin 0 takes the worn one off.
inline constexpr Command<double /*heroId*/, double /*skinId*/> heroDress{"game.dress.DressCommand.heroDress"};
/// Unlocks the skin, or upgrades it if it is owned.
inline constexpr Command<SkinItemUse> useSkinItem{"game.dress.DressCommand.useSkinItem"};
}  // namespace DressCommand

namespace WarHorseCommand {
inline constexpr Command<> sortByProperty{"game.warHorse.WarHorseCommand.sortByProperty"};
inline constexpr Command<double /*horseId*/> unLockHorse{"game.warHorse.WarHorseCommand.unLockHorse"};
/// Hero 0 unbinds it. The server charges the gems for a cool-down that is cut short.
inline constexpr Command<double /*heroId*/, double /*horseId*/> useHorse{"game.warHorse.WarHorseCommand.useHorse"};
}  // namespace WarHorseCommand

namespace BagCommand {
/// Asks a finished question and shows its price. It is the confirmed request that pays.
inline constexpr Command<std::string /*text*/, double /*gems*/, std::function<void()> /*onConfirm*/> thingSure1{
    "game.bag.BagCommand.thingSure1"};
}  // namespace BagCommand

struct TipDialog {
    std::string msg;
    float fontSize = 24;
    std::function<void()> yesCall;
};

namespace CommonUICommand {
inline constexpr Command<TipDialog> openTipView{"game.commonUI.CommonUICommand.openTipView"};
}

namespace EquipCommand {
/// The kind is "hero" or "wife_hero".
inline constexpr Command<double /*heroId*/, std::string /*kind*/> openEquip{"game.equip.EquipCommand.openEquip"};
}  // namespace EquipCommand

namespace EquipExCommand {
inline constexpr Command<double /*heroId*/> openEquipEx{"game.equipEx.EquipExCommand.openEquipEx"};
}

}  // namespace kingdom
