// The toasts: draws for goblets in the company of a maiden, and a bar of chests for their number.

#include "catalog/lang.h"
#include "game/activity/hefu/draw_bars.h"
#include "game/activity/hefu/hefu_page.h"
#include "game/activity/hefu/held_rewards.h"
#include "game/activity/hefu/page_parts.h"
#include "gameui/common/resources.h"
#include "gameui/figures/animated_figures.h"
#include "gameui/kit/studio_item.h"
#include "protocol/records/user.h"
#include "services/beauty_toast_proxy.h"
#include "services/commands/player_command.h"
#include "services/commands/popup_command.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/universe_proxy.h"
#include "services/wife_proxy.h"
#include "tolmmvc/game_key.h"

namespace kingdom {
namespace {

using UITools::getChild;

constexpr double kUsualWife = 1;
constexpr double kLongestToast = 3;  // seconds for which touches are blocked
constexpr float kClockMargin = 20;
constexpr float kWobbleDegrees = 10;

constexpr Vec2 kTrackPosition{-20, 50};
constexpr Size kTrackSize{30, 18};  // this and the next are wider than the bar by their width
constexpr Size kFillSize{10, 9};
constexpr float kRoomAfterFill = 375;

std::string layoutOf(std::string_view name) {
    return std::string(BeautyToastProxy::Res).append(name);
}

class ToastPage final : public HeFuPage {
public:
    ToastPage(HeFuScreen& screen, Node& panel) : HeFuPage(screen, panel), event_(screen.beautyToast) {}

private:
    // One box on the bar. The scroll view owns the node; `state` is provisional until loadBar
    // works it out.
    struct Chest {
        Node* node;
        double id;
        double need;
        TierState state = TierState::Pending;
    };

    // initBar must precede loadBar, which needs the chests and the bar's measures. It also appends
    // to chests_, so build counts on running once per page.
    void build() override {
        auto& page = panel().add<PanelUI>(layoutOf("beautyToastView"));
        page.body().removeChildByName("bg");  // the screen has a backdrop of its own
        screen_.mTabParams.emplace_back([this] { resetTime(); });
        addEvents(page);
        hearEvents();

        hefu::setText(page, "btn2/bt2", "X" + numberText(event_.sc_cfg().playTenNeed));
        // A showIcon of 0 means that none is configured, and kUsualWife steps in.
        const double wifeId = event_.sc_cfg().showIcon != 0 ? event_.sc_cfg().showIcon : kUsualWife;
        if (const WifePtr wife = proxy<WifeProxy>().getWife(wifeId)) {
            UICommon::setWifeDongHuaTEM(&get("ren"), wife.get());
        }
        setTopRes();
        resetTime();
        resetRed();
        initBar(page);
        loadBar(false);
    }

    void addEvents(PanelUI& page) {
        View& view = screen_.view;
        page.addEvent("close", [&view] { hefu::leave(view); });
        page.addEvent("helpEvent", [&view] { view.command(HelpCommand::showHelp, "actPopView1448"); });
        page.addEvent("goldBuy", [&view] { view.command(PlayerCommand::goldBuy); });
        page.addEvent("task", [&view] { view.command(BeautyToastCommand::openTaskView); });
        page.addEvent("preview", [this, &view] {
            view.command(BeautyToastCommand::openRwd1View, toRewards(event_.sc_cfg().rewards));
        });
        page.addEvent("btn1Event", [this] { execute(1, 1); });
        // Draws and price are separate values: the price of the ten comes from the configuration
        // and is read at the tap.
        page.addEvent("btn2Event", [this] { execute(kTenDraws, event_.sc_cfg().playTenNeed); });
    }

    void hearEvents() {
        screen_.view.on(upBeautyRes, [this] {
            setTopRes();
            // Scrolls here because the number of toasts may have grown; the first load in build
            // stays put.
            loadBar(true);
        });
        // Gems and goblets also come and go on the other pages.
        screen_.view.on(upUser, [this] { setTopRes(); });
        screen_.view.on(upBeautyPageRed, [this] {
            resetRed();
            setTopRes();
        });
        screen_.view.on(playOpenBox, [this] { playOpenBoxAction(); });
    }

    void setTopRes() {
        hefu::setText(panel(), "gRes/cashVal", lang("parseNum", stateOf(sc::user.user).cash));
        hefu::setText(panel(), "gRes/dxVal", lang("parseNum", event_.sc_info().goblet));
    }

    void resetTime() {
        const auto left = screen_.activities.getAnyActTime(ActTime::eTime, MergeId::toast, MergeId::toast);
        Node& plate = get("timeBg");
        auto& clock = getChild<Text>(plate, "txt");
        clock.setString(left ? lang("activity.endtips", *left) : lang("activity.end"));
        // The plate is fitted to the new text first, since the text is then centred on the plate's
        // resulting size.
        hefu::fitPlate(plate, clock, kClockMargin);
        clock.setPosition(plate.contentRect().center());
    }

    void resetRed() { hefu::setShown(panel(), "rImg1/red", event_.isTaskRed()); }

    // `goblets` is the price and `draws` the number of toasts. If the goblets do not suffice, no
    // draw is sent and the purchase view opens with the price.
    void execute(int draws, double goblets) {
        if (!event_.checkPropNum(goblets)) return screen_.view.command(BeautyToastCommand::showPropBuy, goblets);
        screen_.view.command(BeautyToastCommand::lottery, draws);
    }

    // Holds the prizes until the animation is over. Both ways out, a missing skeleton and a
    // completed animation, go through endToast, so each hold gets its release.
    void playOpenBoxAction() {
        prizes_.hold();
        // The actor is created at the first toast and reused afterwards, with its completion
        // handler attached once.
        if (!effectActor_) {
            auto actor = UICommon::createSpine(BeautyToastProxy::Ani, "choujiang_jb", "animation", 0, false);
            if (!actor) return endToast();
            actor->setOnComplete([this](const std::string&) { endToast(); });
            effectActor_ = &get("effectNode").addChild(std::move(actor));
        }
        // Blocks touches for at most 3 seconds; endToast sends 0 to lift the block as soon as the
        // animation completes.
        screen_.view.command(GameKey::ka, kLongestToast);
        event_.playSound("cheers");
        // Plays without looping, and its completion is what ends the toast.
        effectActor_->setAnimation(0, "animation", false);
    }

    // Unblocks touches and releases the prizes before opening the result view. The two updates
    // come last; upBeautyRes, heard in hearEvents, refreshes the counts and scrolls the bar.
    void endToast() {
        screen_.view.command(GameKey::ka, 0);
        prizes_.release();
        screen_.view.command(BeautyToastCommand::openOkView);
        event_.update(upBeautyRes);
        event_.update(updateRed);
    }

    void initBar(Node& page) {
        const auto& tiers = event_.phasesRewards();
        auto& scroll = get<ScrollView>("barScroll");
        Node& track = get("barNode");
        scroll.setVisible(!tiers.empty());
        track.setVisible(!tiers.empty());
        // Leaves chests_ empty, which is what makes loadBar return at once.
        if (tiers.empty()) return;

        std::vector<double> needs;
        for (const auto& tier : tiers) needs.push_back(tier.num);
        bar_ = ToastBar(needs);
        // Moves the track into the scroll view so that it scrolls along with the chests. The node
        // itself stays the same, so `track` remains valid.
        scroll.addChild(track.detach()).setPosition(kTrackPosition);
        // For a bar 600 wide, the track becomes 630 and the fill's ground 610.
        track.setContentSize({bar_.width() + kTrackSize.width, kTrackSize.height});
        getChild(track, "m2/mp").setContentSize({bar_.width() + kFillSize.width, kFillSize.height});
        scroll.setInnerSize({bar_.width(), scroll.height()});

        for (std::size_t index = 0; index < tiers.size(); ++index) {
            Widget& box = scroll.addChild(StudioItem::create(layoutOf("beautyToastBarItem")));
            // Each chest stands at the x2 of its own box, so bar_ must have been made from the
            // same tiers in the same order.
            box.setPosition(bar_.boxes()[index].x2, kTrackPosition.y);
            hefu::setText(box, "num", numberText(tiers[index].num));
            // Both the closed and the opened picture react. The index is captured rather than a
            // pointer, because chests_ may reallocate while it grows.
            for (const auto name : {"btn", "btn1"})
                getChild<Widget>(box, name).onClick([this, index] { tapChest(index); });
            chests_.push_back({&box, tiers[index].id, tiers[index].num});
        }
        // Runs with the page's updates, so the arrows follow any scrolling, by hand or by code.
        page.setUpdate(
            [&scroll, &left = get("btnL"), &right = get("btnR")](double) { hefu::checkArrows(scroll, left, right); });
    }

    // A chest that is pending or already claimed only opens the view of its contents.
    void tapChest(std::size_t index) {
        const Chest& chest = chests_[index];
        if (chest.state != TierState::Claimable)
            return screen_.view.command(BeautyToastCommand::openBarRwdView, chest.id);
        // The reply uses `this`, hence the whileOpen wrapper. The awards float up first, then the
        // update redraws the chest.
        screen_.view.command(BeautyToastCommand::getTargetRwd, chest.id, screen_.view.whileOpen([this] {
            floatAwards();
            event_.update(upBeautyRes);
        }));
    }

    void loadBar(bool scrolls) {
        if (chests_.empty()) return;
        const double count = event_.sc_info().sumPlayNum;
        hefu::setText(panel(), "gt1", lang("newrank.jifeng") + ":" + numberText(count));
        for (Chest& chest : chests_) {
            // Claimed status counts only once the number is reached: with 30 toasts and a need of
            // 50 the chest is Pending, with 50 it is Claimable or Claimed.
            const TierState reached = event_.phasesStatus(chest.id) ? TierState::Claimed : TierState::Claimable;
            chest.state = count < chest.need ? TierState::Pending : reached;
            showChest(*chest.node, chest.state);
        }

        const float fillEnd = bar_.fillEnd(count);
        get("barNode/m2").setContentSize({fillEnd, kFillSize.height});
        auto& scroll = get<ScrollView>("barScroll");
        // Places the end of the fill 375 before the right edge of the view. With a view 700 wide
        // and a fill of 500, the offset is 700 - 500 - 375 = -175.
        if (scrolls) scroll.scrollTo({scroll.width() - fillEnd - kRoomAfterFill, 0}, hefu::kScrollSeconds);
    }

    // Runs again at every refresh, so it first stops the old wobble and straightens the chest;
    // otherwise a claimed or pending one could stay tilted and wobbles would pile up.
    static void showChest(Node& box, TierState state) {
        Node& closed = getChild(box, "btn");
        closed.stopAllActions();
        closed.setRotation(0);
        if (state == TierState::Claimable) hefu::wobble(closed, kWobbleDegrees);
        closed.setVisible(state != TierState::Claimed);
        hefu::setShown(box, "eff", state == TierState::Claimable);
        hefu::setShown(box, "btn1", state == TierState::Claimed);
    }

    BeautyToastProxy& event_;
    // Not owned: the node tree under effectNode holds the actor. Null until the first toast that
    // finds its skeleton.
    SkeletonAnimation* effectActor_ = nullptr;
    HeldRewards prizes_;
    ToastBar bar_;
    // In the order of phasesRewards, since tapChest receives an index into it.
    std::vector<Chest> chests_;
};

}  // namespace

std::unique_ptr<HeFuPage> hefuBeautyToast(HeFuScreen& screen, Node& panel) {
    return std::make_unique<ToastPage>(screen, panel);
}

}  // namespace kingdom
