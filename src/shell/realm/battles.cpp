/*
 * Plays the campaign's fights, one screen for the stages of a stop and one for the chapter's boss.
 * Each screen sends its command, waits for the answer, reads the outcome from the shared state and
 * only then animates the strike. Victory is judged by comparing the campaign's progress before and
 * after the fight, or is taken as given in a guided fight. The guide is told at fixed points, so
 * the order of those calls matters.
 */
#include "catalog/lang.h"
#include "catalog/realm.h"
#include "engine/action/actions.h"
#include "engine/scheduler.h"
#include "gameui/common/battle_effects.h"
#include "protocol/records/user.h"
#include "services/commands/fight_command.h"
#include "services/universe_proxy.h"
#include "shell/realm/campaign_state.h"
#include "shell/realm/realm.h"
#include "shell/realm/realm_view.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

constexpr Vec2 kLunge{190, 30};
constexpr Vec2 kRecoil{40, 0};
constexpr double kLungeTime = 0.25;
constexpr double kFallTime = 0.6;

// A reference into the shared state, which a later answer may change. Callers copy the part they
// need before they start an animation.
const SCT_UserModelWin& lastFight() {
    return dorv().state().get(sc::user.win);
}

/// The field on which the player's champion meets an enemy, and the panel that tells how it went.
class BattleView : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

protected:
    /// The champion strikes; `then` runs once he is back in his place.
    void strike(double damage, bool isFatal, std::function<void()> then) {
        // Runs when the lunge lands. The recoil takes 0.5 seconds there and back, and a fatal blow
        // fades the enemy out over 0.6 seconds alongside it.
        const auto hit = [this, damage, isFatal] {
            command(GameKey::sound, "general/hit.mp3");
            UICommon::damageUp(&stu().getChild("damage"), damage);
            Node& enemy = stu().getChild("enemy");
            enemy.runAction(act::sequence(act::moveBy(kLungeTime, kRecoil), act::moveBy(kLungeTime, kRecoil * -1)));
            if (isFatal) enemy.runAction(act::fadeOut(kFallTime));
        };
        // From the start to `then` it takes 1.1 seconds: 0.25 out, 0.25 back and a wait of 0.6. A
        // fading enemy is thus gone before the result appears.
        stu()
            .getChild("champion")
            .runAction(act::sequence(act::easeBackIn(act::moveBy(kLungeTime, kLunge)), act::call(hit),
                                     act::moveBy(kLungeTime, kLunge * -1), act::delay(kFallTime),
                                     act::call(std::move(then))));
    }

    void showResult(std::string_view headingKey, const std::string& summary, const std::vector<Reward>& spoils,
                    std::function<void()> onContinue) {
        setText("result/title", lang(headingKey));
        setText("result/summary", summary);
        showRewards("result/rewards", spoils);
        stu().getChild("result").setVisible(true);
        stu().addEvent("continue", std::move(onContinue));
    }
};

class FightStageView final : public BattleView {
public:
    void using_() {
        build("stageFightView");
        setImage("enemy", CampaignState().enemyPicture());
        // Read before tellGuide() is called with the same slot, and kept for the life of the
        // screen, so later steps agree on whether the fight is guided.
        guided_ = guide().isArmed(GuideSlot::mNewGuide_FightToCb);
        // Subscribed before the guide is told, so that its event can't be missed. A guided fight
        // starts with this event, any other as soon as the screen is built.
        on(upNewGuide_ContinueFight, [this] { fight(); });
        tellGuide(GuideSlot::mNewGuide_FightToCb);
        if (!guided_) fight();
    }

private:
    void fight() {
        if (isBusy()) return;
        stu().getChild("result").setVisible(false);
        // Taken before the command goes out, because the answer may move stagesWon on and
        // endOfStop() would then give a later goal.
        const int goal = campaign::endOfStop(CampaignState().stagesWon);
        command(FightCommand::pve, guided_, awaiting([this, goal] { onFought(goal); }, [this] { onFailed(); }));
    }

    void onFought(int goal) {
        tellGuide(GuideSlot::mNewGuide_ContinueFightCb);
        // Copied, since the handlers below use it after the animation and again while the result
        // is open.
        const SCT_UserPveWin result = lastFight().pvewin;
        // The stop is won only when its last stage is: with a goal of 10, reaching 10 is a victory
        // and 9 shows the fight as halted.
        const bool isWon = guided_ || CampaignState().stagesWon >= goal;
        strike(result.kill, isWon, [this, result, isWon] {
            const std::string summary = lang("realm.fightSummary", fullNumber(result.kill), fullNumber(result.deil));
            showResult(isWon ? "realm.victory" : "realm.halted", summary, toRewards(result.items), [this] { leave(); });
        });
    }

    void onFailed() {
        // An unguided player goes back to where he came from. A guided one must finish the fight,
        // so "continue" tries again instead of leaving.
        if (!guided_) return hideSelf();
        showResult("realm.halted", lang("realm.tryAgain"), {}, [this] { fight(); });
    }

    // The back key is always consumed. It acts as "continue" once the result is visible and does
    // nothing during the fight.
    bool onBack() override {
        if (stu().getChild("result").isVisible()) stu().fireEvent("continue");
        return true;
    }

    void leave() {
        hideSelf();
        // The stage dialog describes the stop as it was before the fight, so it closes too. The
        // guide is told last, when both are hidden.
        dorv().hide(kFightProView);
        tellGuide(GuideSlot::mNewGuide_WinFightCb);
    }

    bool guided_ = false;
};

class FightBossView final : public BattleView {
public:
    void using_() {
        build("bossView");
        steeredBy(upNewGuide_FightBossBtnEvent);
        stu().addEvent("fightEvent", [this] { charge(); });
        // The guide waits for the end of a fight that it has begun.
        stu().addEvent("close", [this] {
            if (!guide().isArmed(GuideSlot::mNewGuide_WinBossCb)) hideSelf();
        });
        setText("frame/title", tools::setLangForConf(atOpening_.chapterRow()["bossname"]));
        setImage("enemy", atOpening_.bossPicture());
        const double losses = campaign::chargeLosses(atOpening_.chapter, atOpening_.force);
        setText("cost", lang("realm.chargeCost", fullNumber(losses)));
        showHealth(false);
        tellGuide(GuideSlot::mNewGuide_ContinueBossCb);
    }

private:
    void showHealth(bool isBeaten) {
        // A beaten boss is drawn empty without asking the live state, whose wounds need no longer
        // belong to this chapter.
        const double health = atOpening_.chapterRow()["hp"].numberOr(0);
        showGauge("health", isBeaten ? 0 : health - CampaignState().bossWounds, health);
    }

    void charge() {
        // isBusy() is joined by striking_, which covers the animation after the answer, so strikes
        // can't overlap.
        if (isBusy() || striking_) return;
        const bool guided = guide().isArmed(GuideSlot::mNewGuide_WinBossCb);
        command(FightCommand::pvb, guided, awaiting([this, guided] { onCharged(guided); }));
    }

    void onCharged(bool guided) {
        tellGuide(GuideSlot::mNewGuide_FightBossCb);
        const SCT_UserPvbWin result = lastFight().pvbwin;
        // Winning moves the player to a later chapter: opened in chapter 4, the boss is beaten
        // once the state says 5.
        const bool isBeaten = guided || CampaignState().chapter > atOpening_.chapter;
        striking_ = true;
        // Delayed by the length of the lunge, so the gauge drops as the blow lands.
        nodeDelayCall(stu(), kLungeTime, [this, isBeaten] { showHealth(isBeaten); });
        strike(result.damage, isBeaten, [this, result, isBeaten] {
            // After a victory it stays true, which bars another charge while the result is open.
            // Otherwise it is cleared, and the player may charge again from the same screen.
            striking_ = isBeaten;
            if (!isBeaten) return;
            const std::string chapter = tools::setLangForConf(atOpening_.chapterRow()["name"]);
            showResult("realm.victory", lang("realm.chapterWon", chapter), toRewards(result.items), [this] {
                hideSelf();
                tellGuide(GuideSlot::mNewGuide_WinBossCb);
            });
        });
    }

    // Taken when the view is made and never refreshed. The name, picture and health must remain
    // those of the boss being fought, even after the victory has moved the player on.
    const CampaignState atOpening_;
    bool striking_ = false;
};

}  // namespace

void installBattles(Hub& hub) {
    hub.defineView<FightStageView>(kFightStageView);
    hub.defineView<FightBossView>(kFightBossView);
    hub.define(FightCommand::pve,
               [](bool guided, const Done& done) { send(cs::user::pve, {.is_guide = guided ? 1.0 : 0.0}, done); });
    hub.define(FightCommand::pvb,
               [](bool guided, const Done& done) { send(cs::user::pvb, {.is_guide = guided ? 1.0 : 0.0}, done); });
}

}  // namespace kingdom
