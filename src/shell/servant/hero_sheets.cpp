// The dialogs that list something of a hero: what can be spent on it, and where its values come from.

#include <algorithm>
#include <array>

#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/records/item.h"
#include "services/bag_proxy.h"
#include "services/commands/servant_command.h"
#include "services/servant_proxy.h"
#include "shell/servant/hero_dialog.h"
#include "shell/servant/servant.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

/// The item whose picture stands for aptitude experience.
constexpr int kAptitudeScroll = 78;
// Caps the count that one "use all" request carries: of 12000 owned, itemChoice sends 9999 and the
// rest stay in the bag.
constexpr double kMostItemsAtOnce = 9999;

double inBag(double itemId) {
    return dorv().getProxy<BagProxy>().getItemCountById(itemId);
}

std::string itemName(int itemId) {
    return tools::setLangForConf(getThingConf(ThingKind::item, itemId)["name"]);
}

/// One way to spend something on the hero.
struct Choice {
    // The field order matters, because AptitudeSkillView fills choices by position. Whatever is
    // left out keeps its default, so a choice without useAll has an empty function there.
    int itemId = 0;
    std::string name;
    std::string effect;
    double owned = 0;
    // With the default of 1, a choice of which nothing is owned comes out disabled.
    double needed = 1;
    std::function<void(const Done&)> useOne;
    std::function<void(const Done&)> useAll;  ///< may be empty
};

struct Menu {
    std::string title;
    std::string summary;
    std::vector<Choice> choices;
};

// Subclasses only say what the menu holds; drawing it and wiring its buttons happens here.
// Everything shown comes from describe, which is called again on each fill, so stock and costs are
// those of that moment.
class MenuView : public HeroDialog {
protected:
    MenuView() : HeroDialog("heroes.menuView") {}

    virtual Menu describe(const ServantVO& hero) const = 0;

private:
    void fill(PanelUI& stu, const ServantVO& hero) override {
        Menu menu = describe(hero);
        stu.getChild<Text>("title").setString(menu.title);
        stu.getChild<Text>("summary").setString(menu.summary);
        auto& rows = stu.getChild<ListView>("rows");
        // The row kind is added only while the list counts no items, so filling a populated list
        // again does not add it twice.
        if (rows.itemCount() == 0) {
            rows.plus(StudioItem::sizeOf("heroes.menuRow"), [] { return StudioItem::create("heroes.menuRow"); });
        }
        rows.upList(std::move(menu.choices), [this](Node& row, const Choice& choice) { fillRow(row, choice); });
    }

    // Puts one choice into a row. The slot is emptied first, since a row that was filled before
    // would otherwise collect a second icon. The icon gets a count of zero because the stock line
    // shows the amounts.
    void fillRow(Node& row, const Choice& choice) {
        Node& slot = UITools::getChild(row, "slot");
        slot.removeAllChildren();
        slot.add<ThingIcon>(Reward{.id = choice.itemId, .count = 0});
        UITools::getChild<Text>(row, "name").setString(choice.name);
        UITools::getChild<Text>(row, "effect").setString(choice.effect);
        showStock(row, "stock", choice.owned, choice.needed);
        // The pairs are temporaries that live only as long as this loop, so each click handler
        // takes its own copy of the request.
        for (const auto& [name, request] : {std::pair("use", choice.useOne), std::pair("useAll", choice.useAll)}) {
            auto& button = UITools::getChild<Button>(row, name);
            button.setVisible(request != nullptr);
            // Both buttons follow the same test: with 2 owned and 3 needed neither can be pressed,
            // with 3 owned both can.
            button.setEnabled(choice.owned >= choice.needed);
            button.onClick([this, use = request] { ask(use); });
        }
    }
};

constexpr ViewKey<double /*skillId*/> kAptitudeSkillView{"game.servant.ServantSkillUpView"};

class AptitudeSkillView final : public MenuView {
public:
    explicit AptitudeSkillView(double skillId) : skillId_(skillId) {}

private:
    Menu describe(const ServantVO& hero) const override {
        // The skill is looked up by id on every fill, so its level and price follow the hero as it
        // is now, not as it was when the dialog opened.
        const auto skill = std::find_if(hero.epskill.begin(), hero.epskill.end(),
                                        [this](const EpSkillVO& learnt) { return learnt.sid == skillId_; });
        // A hero without this skill gets a dialog with its name and no choices; the code below may
        // therefore dereference the iterator.
        if (skill == hero.epskill.end()) return {.title = hero.name};

        // Builds the request for one kind of payment. The parameters are captured by value because
        // the returned function is called long after describe has returned.
        const auto paying = [&](AptitudePayment payment) {
            const SCT_heroSkillIdType params{.id = hero.id, .sid = skillId_, .type = static_cast<double>(payment)};
            return [params](const Done& done) { send(cs::hero::upzzskill, params, done); };
        };
        const std::string effect = lang("servant.gain", lang("servant.aptitude"), skill->star);
        // A book choice compares the bag's stock with the count that the book's reward carries: a
        // reward with a count of 2 needs two of that book.
        const auto byBook = [&](const Reward& book, AptitudePayment payment) {
            return Choice{book.id, itemName(book.id), effect, inBag(book.id), book.count, paying(payment)};
        };
        // Three ways to buy the same gain, which is the skill's star value. The first draws on the
        // hero's own aptitude experience instead of the bag: with zzexp at 150 and a price of 200
        // it is disabled. None of them sets useAll, so that button is hidden in every row.
        return {skill->name,
                lang("servant.amount", lang("servant.level"),
                     numberText(skill->level) + "/" + numberText(hero.nobilityConf.maxeplv)),
                {{kAptitudeScroll, lang("servant.aptitudeExp"), effect, hero.zzexp, skill->exp,
                  paying(AptitudePayment::Experience)},
                 byBook(aptitudeBook(skill->ep), AptitudePayment::Book),
                 byBook(starBook(skill->star), AptitudePayment::StarBook)}};
    }

    double skillId_;
};

/// A field of the table `heroItem`, and the text that names what it adds to.
struct ItemEffect {
    std::string_view field;
    std::string_view labelKey;
};
// Has a name of its own because ArenaItemsView offers this effect alone, while HeroItemsView
// offers it as the last of the three.
constexpr ItemEffect kArenaExperience{"pkexp", "servant.arenaExp"};
constexpr std::array kItemEffects{ItemEffect{"points", "servant.eachAttribute"},
                                  ItemEffect{"zzexp", "servant.aptitudeExp"}, kArenaExperience};

// Makes a choice from one table row. The count for useAll is fixed here, when the menu is
// described, so it is right only until the stock changes. With nothing owned it would be 0, but
// the buttons are then disabled because needed stays at 1.
Choice itemChoice(double heroId, ValueView row, const ItemEffect& effect) {
    const int itemId = row["itemid"].intOr(0);
    const auto spending = [=](double count) {
        const SCT_itemHeroBase params{.id = static_cast<double>(itemId), .count = count, .heroid = heroId};
        return [params](const Done& done) {
            // The attribute refresh is attached to the caller's Done, so both use buttons announce
            // the change in the same way.
            send(cs::item::useforhero, params,
                 done.after([] { dorv().getProxy<ServantProxy>().update(refreshAttribute); }));
        };
    };
    return {.itemId = itemId,
            .name = itemName(itemId),
            .effect = lang("servant.gain", lang(effect.labelKey), row[effect.field].numberOr(0)),
            .owned = inBag(itemId),
            .useOne = spending(1),
            .useAll = spending(std::min(inBag(itemId), kMostItemsAtOnce))};
}

// Rows without the effect's field are skipped. A row that has two of the fields gives two choices
// in HeroItemsView, each showing its own gain.
void addItemChoices(Menu& menu, double heroId, const ItemEffect& effect) {
    for (const ValueView row : getConf("heroItem").items()) {
        if (row[effect.field].exists()) menu.choices.push_back(itemChoice(heroId, row, effect));
    }
}

constexpr ViewKey<> kHeroItemsView{"game.servant.ServantItemView"};

// Lists the items grouped by effect, in the order of kItemEffects, and within an effect in the
// order of the table.
class HeroItemsView final : public MenuView {
    Menu describe(const ServantVO& hero) const override {
        Menu menu{hero.name, lang("servant.amount", lang("servant.attributes"), numberText(hero.totalEp))};
        for (const ItemEffect& effect : kItemEffects) addItemChoices(menu, hero.id, effect);
        return menu;
    }
};

class ArenaItemsView final : public MenuView {
    Menu describe(const ServantVO& hero) const override {
        Menu menu{hero.name, lang("servant.amount", lang(kArenaExperience.labelKey), numberText(hero.pkexp))};
        addItemChoices(menu, hero.id, kArenaExperience);
        return menu;
    }
};

// A line of the info dialog: its label, and which four values of the hero's info it shows. The
// member pointer lets one loop serve both tables.
struct Source {
    std::string_view labelKey;
    SCT_fourEps SCT_HeroInfo::*values;
};
using Sources = std::array<Source, 5>;

// All five places must be filled. The compiler would accept a shorter list, but the missing entry
// would hold a null member pointer, which HeroInfoView dereferences.
constexpr Sources kAttributeSources{{{"servant.aptitude", &SCT_HeroInfo::zep},
                                     {"servant.fromElixirs", &SCT_HeroInfo::hep},
                                     {"servant.fromBond", &SCT_HeroInfo::wep},
                                     {"servant.fromAuras", &SCT_HeroInfo::gep},
                                     {"servant.fromHorse", &SCT_HeroInfo::eep}}};
// Has the same type as the table above, so that fill can choose between the two in a single
// expression; tables of different lengths would not compile there.
constexpr Sources kAptitudeSources{{{"servant.fromSkills", &SCT_HeroInfo::zz},
                                    {"servant.fromSkins", &SCT_HeroInfo::skin_zz},
                                    {"servant.fromEquipment", &SCT_HeroInfo::equip_zz},
                                    {"servant.fromAuras", &SCT_HeroInfo::gh_zz},
                                    {"servant.fromHorse", &SCT_HeroInfo::warhorse_zz}}};
// Each name is the text node in a row, paired with the field that it shows.
constexpr std::array kColumns{std::pair("e1", &SCT_fourEps::e1), std::pair("e2", &SCT_fourEps::e2),
                              std::pair("e3", &SCT_fourEps::e3), std::pair("e4", &SCT_fourEps::e4)};

constexpr ViewKey<bool /*ofAptitude*/> kHeroInfoView{"game.servant.ServantInfoView"};

class HeroInfoView final : public HeroDialog {
public:
    explicit HeroInfoView(bool ofAptitude) : HeroDialog("heroes.infoView"), ofAptitude_(ofAptitude) {}

private:
    // Builds the rows from nothing on each fill, so a repeated fill does not append to the old
    // ones.
    void fill(PanelUI& stu, const ServantVO& hero) override {
        stu.getChild<Text>("title").setString(lang(ofAptitude_ ? "servant.aptitude" : "servant.attributes"));
        Node& rows = stu.getChild("rows");
        rows.removeAllChildren();
        SCT_fourEps sum;
        for (const Source& source : ofAptitude_ ? kAptitudeSources : kAttributeSources) {
            const SCT_fourEps& values = hero.info.*source.values;
            fillRow(rows.addChild(StudioItem::create("heroes.infoRow")), lang(source.labelKey), values);
            // Each source adds to the total column by column: e1 values of 10, 20 and 5 contribute
            // 35 to the first column. The bottom line is thus made from the rows above it, not
            // read from the hero's totalEp.
            for (const auto& column : kColumns) sum.*column.second += values.*column.second;
        }
        // The total line is a fixed part of the panel, yet goes through the same fillRow, so it
        // needs the same children: "label" and "e1" to "e4".
        fillRow(stu.getChild("sum"), hero.name, sum);
    }

    static void fillRow(Node& row, const std::string& label, const SCT_fourEps& values) {
        UITools::getChild<Text>(row, "label").setString(label);
        for (const auto& [name, field] : kColumns) {
            UITools::getChild<Text>(row, name).setString(lang("parseNum", values.*field));
        }
    }

    bool ofAptitude_;
};

}  // namespace

// Binds the dialogs to their view keys and gives three of them commands. The arena dialog has no
// command here and is opened through its key, which is declared outside this source.
void installHeroSheets(Hub& hub) {
    hub.defineView<AptitudeSkillView>(kAptitudeSkillView);
    hub.defineView<HeroItemsView>(kHeroItemsView);
    hub.defineView<ArenaItemsView>(kUseMoreForTourneyView);
    hub.defineView<HeroInfoView>(kHeroInfoView);

    hub.define(ServantCommand::upZzSkill, [&hub](int, double skillId) { hub.show(kAptitudeSkillView, skillId); });
    hub.define(ServantCommand::item, [&hub] { hub.show(kHeroItemsView); });
    // One view serves both commands; the flag picks the table and the title, false for attributes
    // and true for aptitude.
    hub.define(ServantCommand::info, [&hub] { hub.show(kHeroInfoView, false); });
    hub.define(ServantCommand::infoZZ, [&hub] { hub.show(kHeroInfoView, true); });
}

}  // namespace kingdom
