// The dialogs that offer one step and ask for a yes: a rank, a class, an aura level, a horse.

#include <algorithm>
#include <limits>

#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/servant/hero_rules.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/records/user.h"
#include "protocol/records/war_horse.h"
#include "services/bag_proxy.h"
#include "services/commands/servant_command.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "services/war_horse_proxy.h"
#include "shell/servant/hero_dialog.h"
#include "shell/servant/servant.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

constexpr float kCostPitch = 150;
/// Between a change's label and its old value, in design points.
constexpr float kChangeGap = 8;

struct Change {
    std::string label;
    std::string from;
    std::string to;
};

// Everything that fill draws for one step. A subclass of OfferView starts from offerAbout and adds
// to it; texts and lists that it leaves empty are drawn empty, and an offer without accept gets
// the button "common.ok", which only closes the dialog.
struct Offer {
    std::string title;
    std::string picture;
    std::string subject;
    std::string remark;
    std::vector<Change> changes;
    std::vector<Reward> cost;
    /// Empty when there is nothing to accept.
    std::function<void(const Done&)> accept;
    std::string_view buttonKey = "servant.raise";
};

// Gems are kept in the user's record and not in the bag, so they are looked up apart; without a
// user record they count as 0.
double stockOf(int itemId) {
    if (itemId != ItemId::cash) return dorv().getProxy<BagProxy>().getItemCountById(itemId);
    const SCT_UserInfo* user = dorv().getProxy<PlayerProxy>().user();
    return user ? user->cash : 0;
}

// Draws an Offer and carries out its acceptance. Control runs from HeroDialog::refresh to fill,
// which asks the subclass for a fresh offer through describe. As this happens again whenever the
// heroes or the bag change, describe must cope with a hero who has meanwhile reached the top.
class OfferView : public HeroDialog {
protected:
    explicit OfferView(double heroId = 0) : HeroDialog("heroes.offerView", heroId) {}

    virtual Offer describe(const ServantVO& hero) const = 0;

private:
    void fill(PanelUI& stu, const ServantVO& hero) override {
        const Offer offer = describe(hero);
        stu.getChild<Text>("title").setString(offer.title);
        stu.getChild<ImageView>("picture").loadTexture(offer.picture);
        stu.getChild<Text>("subject").setString(offer.subject);
        stu.getChild<Text>("remark").setString(offer.remark);
        showChanges(stu.getChild("changes"), offer.changes);
        showCost(stu.getChild("cost"), offer.cost);
        stu.getChild<Button>("accept").setTitleText(lang(offer.accept ? offer.buttonKey : "common.ok"));
        // The handler holds its own copy of accept, because the offer ends with this call. A
        // successful request closes the dialog, and ask drops further taps while one is under way.
        stu.addEvent("accept", [this, accept = offer.accept] {
            if (!accept) return hideSelf();
            ask(accept, [this] { hideSelf(); });
        });
    }

    /// Centred on `box`, as is the cost.
    static void showChanges(Node& box, const std::vector<Change>& changes) {
        box.removeAllChildren();
        // Rows go from top to bottom around 0: three rows get the places 1, 0 and -1, two rows 0.5
        // and -0.5, each times the row's height.
        float place = static_cast<float>(changes.size()) / 2 - 0.5f;
        for (const Change& change : changes) {
            Node& row = box.addChild(StudioItem::create("heroes.changeRow"));
            row.setPosition(0, row.height() * place--);
            auto& label = UITools::getChild<Text>(row, "label");
            auto& from = UITools::getChild<Text>(row, "from");
            label.setString(change.label);
            from.setString(change.from);
            shareRoom(label, from);
            UITools::getChild<Text>(row, "to").setString(change.to);
        }
        makeRoomForNewValues(box);
    }

    /// The label and the old value share the room left of the arrow: a long rank name may take what a short label
    /// leaves, so that neither is drawn smaller while the two would fit side by side.
    static void shareRoom(const Text& label, Text& from) {
        // The old value ends at its x and extends to the left. With that x at 300, a label 100
        // wide at 0 and the gap of 8, the room is 192: a fit of 150 is widened to 192, one of 200
        // is left alone.
        const float room = from.x() - label.x() - kChangeGap - label.width();
        if (const auto fit = from.fit(); fit && room > fit->width) from.setFit(Size{room, 0});
    }

    /// A new value wider than its box moves the values and arrows of every row left, as far as the labels allow, so
    /// that the rows stay aligned.
    static void makeRoomForNewValues(Node& box) {
        float wanted = 0;
        float spare = std::numeric_limits<float>::max();
        for (Node* row : box.children()) {
            const auto& label = UITools::getChild<Text>(*row, "label");
            const auto& from = UITools::getChild<Text>(*row, "from");
            wanted = std::max(wanted, overflow(UITools::getChild<Text>(*row, "to")));
            spare = std::min(spare, from.x() - from.width() - kChangeGap - label.x() - label.width());
        }
        // Overflows of 40 and 0 with a spare room of 25 give a shift of 25, so the widest value is
        // still drawn somewhat smaller. An empty box has a wanted of 0, and labels that leave no
        // room make spare zero or negative; in both cases nothing moves.
        const float shift = std::min(wanted, spare);
        if (shift <= 0) return;
        for (Node* row : box.children()) {
            for (const char* name : {"from", "arrow", "to"}) {
                Node& part = UITools::getChild(*row, name);
                part.setX(part.x() - shift);
            }
            auto& to = UITools::getChild<Text>(*row, "to");
            // A positive shift means that some new value has a fit, and the rows are made from one
            // layout, so fit() holds a value for each. The box widens by exactly the distance that
            // it has moved.
            to.setFit(Size{to.fit()->width + shift, 0});
        }
    }

    /// How much wider than its box a text would be at its own size.
    static float overflow(Text& text) {
        const std::optional<Size> fit = text.fit();
        if (!fit) return 0;
        // The fit is lifted only to measure the width and is put back right after: a text 140 wide
        // in a box of 100 overflows by 40.
        text.setFit(std::nullopt);
        const float natural = text.width();
        text.setFit(fit);
        return std::max(0.0f, natural - fit->width);
    }

    static void showCost(Node& box, const std::vector<Reward>& cost) {
        box.removeAllChildren();
        // Three items stand at -150, 0 and 150, two at -75 and 75.
        float place = 0.5f - static_cast<float>(cost.size()) / 2;
        for (const Reward& item : cost) {
            Node& cell = box.addChild(StudioItem::create("heroes.costCell"));
            cell.setPosition(kCostPitch * place++, 0);
            UITools::getChild(cell, "slot").add<ThingIcon>(Reward{item.kind, item.id, 0}).pickShow();
            showStock(cell, "stock", stockOf(item.id), item.count);
        }
    }
};

// The start of each offer: the hero's portrait and name, with no changes, cost or acceptance yet.
// AuraView and HorseBindView replace the picture and the subject with their own.
Offer offerAbout(const ServantVO& hero, std::string_view titleKey) {
    return {.title = lang(titleKey), .picture = UICommon::getServantHalfIconUrl(hero.id), .subject = hero.name};
}

Change numberChange(std::string_view labelKey, double from, double to) {
    return {lang(labelKey), numberText(from), numberText(to)};
}

void playFanfare() {
    dorv().command(ServantCommand::servantLvUp);
}

// Offers the next rank. The table "nobility" is looked up by rank, and a missing row for senior +
// 1 means that the highest has been reached.
class AdvanceView final : public OfferView {
public:
    // In the mode "hideBtn" the dialog shows the changes and the cost but has nothing to accept.
    explicit AdvanceView(const std::string& mode) : onlyTells_(mode == "hideBtn") {}

private:
    Offer describe(const ServantVO& hero) const override {
        Offer offer = offerAbout(hero, "servant.promotion");
        const ValueView now = getConf("nobility", "id", hero.senior);
        const ValueView next = getConf("nobility", "id", hero.senior + 1);
        if (!next.exists()) {
            offer.remark = lang("servant.atTheTop");
            return offer;
        }
        offer.remark = lang("servant.needsLevel", hero.nobilityConf.max_level);
        // The experience to be gained stands in the row of the present rank, not the next: 200
        // with a zzexp of 50 there goes to 250.
        offer.changes = {
            {lang("servant.rank"), tools::setLangForConf(now["name"]), tools::setLangForConf(next["name"])},
            numberChange("servant.levelCap", hero.nobilityConf.max_level, next["max_level"].numberOr(0)),
            numberChange("servant.aptitudeExp", hero.zzexp, hero.zzexp + now["zzexp"].numberOr(0))};
        // Keyed by the rank to leave, unlike classCost in ClassView, which gets the level to
        // reach.
        offer.cost = promotionCost(hero.senior);
        if (onlyTells_) return offer;
        offer.accept = [id = hero.id](const Done& done) {
            send(cs::hero::upsenior, {.id = id}, done.after([] {
                playFanfare();
                dorv().getProxy<ServantProxy>().update(hidePromoteEff);
            }));
        };
        return offer;
    }

    bool onlyTells_;
};

constexpr ViewKey<double /*heroId*/> kServantClassView{"game.servant.ServantClassView"};

// Offers the next class level much as AdvanceView offers a rank, but the hero level needed comes
// from the row of the class to reach.
class ClassView final : public OfferView {
public:
    explicit ClassView(double heroId) : OfferView(heroId) {}

private:
    Offer describe(const ServantVO& hero) const override {
        Offer offer = offerAbout(hero, "servant.class");
        const ValueView now = getConf("add", "class_level", hero.class_level);
        const ValueView next = getConf("add", "class_level", hero.class_level + 1);
        if (!next.exists()) {
            offer.remark = lang("servant.atTheTop");
            return offer;
        }
        offer.remark = lang("servant.needsLevel", next["need_level"].numberOr(0));
        offer.changes = {numberChange("servant.class", hero.class_level, hero.class_level + 1),
                         numberChange("servant.classBonus", now["zz_add"].numberOr(0), next["zz_add"].numberOr(0))};
        offer.cost = classCost(hero.class_level + 1);
        offer.accept = [id = hero.id](const Done& done) {
            send(cs::hero::upclass, {.id = id}, done.after(playFanfare));
        };
        return offer;
    }
};

// Offers one more level of an aura. No hero id is passed to the base, so the hero is the one on
// the detail screen. The cost comes from the caller and is not worked out again on a redraw.
class AuraView final : public OfferView {
public:
    AuraView(double auraId, std::vector<Reward> cost) : auraId_(auraId), cost_(std::move(cost)) {}

private:
    Offer describe(const ServantVO& hero) const override {
        Offer offer = offerAbout(hero, "servant.fromAuras");
        const auto aura = std::find_if(hero.ghskill.begin(), hero.ghskill.end(),
                                       [this](const GhSkillVO& skill) { return skill.id == auraId_; });
        // An aura that the hero lacks and one whose up is not 1 are treated alike: the offer keeps
        // the hero's picture and can only be closed.
        if (aura == hero.ghskill.end() || aura->up != 1) {
            offer.remark = lang("servant.atTheTop");
            return offer;
        }
        offer.picture = UICommon::getServantSkillIconUrl(aura->id);
        offer.subject = aura->name;
        offer.remark = hero.name;
        offer.changes = {numberChange("servant.level", aura->level, aura->level + 1),
                         {aura->comm, auraValue(*aura, aura->level), auraValue(*aura, aura->level + 1)}};
        offer.cost = cost_;
        offer.accept = [id = hero.id, sid = auraId_](const Done& done) {
            send(cs::hero::upghskill, {.id = id, .sid = sid}, done.after(playFanfare));
        };
        return offer;
    }

    double auraId_;
    std::vector<Reward> cost_;
};

// Offers a horse to a hero and compares it with the one that the hero has now.
class HorseBindView final : public OfferView {
public:
    /// Who rides the horse is read from the proxy, which stays true while the dialog is open.
    HorseBindView(double horseId, double /*boundHero*/, double heroId) : OfferView(heroId), horseId_(horseId) {}

private:
    // A horse without a rider, where h is 0, moves for nothing, and a missing one adds nothing;
    // otherwise the price depends on the server's time at this drawing.
    static double priceOfMoving(const std::optional<HorseVO>& horse) {
        if (!horse || horse->h == 0) return 0;
        return horseMoveCost(horse->st, horse->cd, serverTime());
    }

    Offer describe(const ServantVO& hero) const override {
        WarHorseProxy& stable = dorv().getProxy<WarHorseProxy>();
        Offer offer = offerAbout(hero, "servant.fromHorse");
        const auto horse = stable.getHorseById(horseId_);
        if (!horse) return offer;

        offer.picture = UICommon::getRareAnimalHalfIconUrl(horse->id);
        offer.subject = lang(horse->name);
        const ServantPtr rider = dorv().getProxy<ServantProxy>().getServantById(horse->h);
        if (rider) offer.remark = lang("warHorse.riddenBy", rider->name);
        const auto former = stable.getNowHorseByServantId(hero.id);
        offer.changes = {numberChange("servant.attributes", former ? former->allSL : 0, horse->allSL),
                         numberChange("servant.aptitude", former ? former->allAptitude : 0, horse->allAptitude)};
        if (horse->h == hero.id) return offer;

        // Both horses may cost: 100 for taking this one from its rider and 50 for the hero's
        // former one make 150. At 0 the cost row stays empty.
        const double gems = priceOfMoving(horse) + priceOfMoving(former);
        if (gems > 0) offer.cost = {{.id = ItemId::cash, .count = gems}};
        offer.buttonKey = "warHorse.bind";
        offer.accept = [&stable, id = horseId_, hid = hero.id](const Done& done) {
            send(cs::warHorse::equip, {.id = id, .hid = hid}, done.after([&stable] { stable.update(zsTouBtn); }));
        };
        return offer;
    }

    double horseId_;
};

constexpr ViewKey<TipDialog, double /*gems*/> kConfirmView{"game.commonUI.ConfirmView"};

// Asks a question given as a TipDialog, with a price that is shown only above 0 gems. It is tied
// to no hero and so is a plain View; without a yesCall, "yes" does the same as closing.
class ConfirmView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    ConfirmView(TipDialog question, double gems) : question_(std::move(question)), gems_(gems) {}

    void using_() {
        auto& stu = root().add<PanelUI>("heroes.confirmView");
        auto& text = stu.getChild<Text>("question");
        text.setFontSize(question_.fontSize);
        text.setString(question_.msg);
        stu.getChild("price").setVisible(gems_ > 0);
        stu.getChild<Text>("price/gems").setString(lang("parseNum", gems_));
        stu.addEvent("close", [this] { hideSelf(); });
        stu.addEvent("yes", [this] {
            hideSelf();
            if (question_.yesCall) question_.yesCall();
        });
    }

private:
    TipDialog question_;
    double gems_;
};

// An id that names no item opens nothing. The question carries no yesCall, so it merely informs.
void showItemTip(double itemId) {
    if (const auto thing = getSomeByKindAndId(ThingKind::item, toInt(itemId))) {
        dorv().show(kConfirmView, TipDialog{.msg = lang("servant.shortOf", thing->name)});
    }
}

}  // namespace

void installHeroOffers(Hub& hub) {
    hub.defineView<AdvanceView>(kServantAdvanceView);
    hub.defineView<ClassView>(kServantClassView);
    hub.defineView<AuraView>(kUpLevelView);
    hub.defineView<HorseBindView>(kWarHorseBDView);
    hub.defineView<ConfirmView>(kConfirmView);
    // Requests for this key are answered by showItemTip, which opens the confirm dialog; no view
    // class is defined for the key here.
    hub.redirectView(kServantTipView, showItemTip);

    hub.define(ServantCommand::showAdvance, [&hub] { hub.show(kServantAdvanceView); });
    hub.define(ServantCommand::showServantClass,
               [&hub](double heroId, const ServantPtr&) { hub.show(kServantClassView, heroId); });
    hub.define(CommonUICommand::openTipView, [&hub](const TipDialog& question) { hub.show(kConfirmView, question); });
    // Turns three loose arguments into a question; of the ways to the confirm dialog here, this
    // one alone passes a price.
    hub.define(BagCommand::thingSure1, [&hub](const std::string& text, double gems, const std::function<void()>& yes) {
        hub.show(kConfirmView, TipDialog{.msg = text, .yesCall = yes}, gems);
    });
}

}  // namespace kingdom
