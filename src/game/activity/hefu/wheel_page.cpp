// The prize wheel: a ring of cells round which a pointer runs, with a trail, to the prize that the server has drawn.

#include <fmt/core.h>

#include "engine/director.h"
#include "engine/key_value_store.h"
#include "engine/scheduler.h"
#include "game/activity/hefu/hefu_page.h"
#include "game/activity/hefu/held_rewards.h"
#include "game/activity/hefu/page_parts.h"
#include "game/activity/hefu/wheel_chests.h"
#include "game/activity/hefu/wheel_marquee.h"
#include "game/activity/hefu/wheel_run.h"
#include "gameui/kit/thing_icon.h"
#include "services/shortcuts.h"
#include "services/universe_proxy.h"

namespace kingdom {
namespace {

constexpr std::string_view kPointerKey = "heFuZhuanPos";
constexpr int kTrailLength = 4;
constexpr int kPointerOpacity = 225;
constexpr int kOpacityStep = 40;
constexpr double kTailStep = 0.1;
// Must be longer than the trail needs to close up, which is 4 * 0.1 = 0.4 seconds; otherwise the
// draw would end while rings are still moving.
constexpr double kEndOfDraw = 0.7;  // seconds after the pointer has stopped

constexpr float kIconScale = 0.9f;
constexpr float kCountScale = 1.3f;
constexpr Vec2 kCountPosition{46, -45};

void fillCell(Node& cell, const SCT_CSevzpcfg_rwd& prize) {
    cell.removeAllChildren();
    ThingIcon& icon = hefu::addIcon(cell, toReward(prize.items), kIconScale, false);
    for (const auto name : {"bg", "bgVal"}) hefu::setShown(icon, name, false);
    Node& count = UITools::getChild(icon, "txt");
    count.setScale(kCountScale);
    count.setPosition(kCountPosition);
    if (prize.type == kRarePrize) hefu::addEffect(cell, "ty_landaojukuang", {}, kIconScale);
}

class WheelPage final : public HeFuPage {
public:
    // Both buttons lead to draw(). The pointer is set going by the testWin event, not by the tap,
    // so a run starts once results have been announced.
    WheelPage(HeFuScreen& screen, Node& panel) : HeFuPage(screen, panel), marquee_(get("Panel_13")) {
        screen.stu.addEvent("buyOne", [this] { draw(1); });
        screen.stu.addEvent("buyTen", [this] { draw(kTenDraws); });
        screen.view.on(testWin, [this] { startRun(); });
        screen.view.on(upZPRwdInfo, [this] { buildChests(); });
        followEndTime(MergeId::wheel, "Panel_13/Text_1");
    }

    // Stores the pointer's place for the next build and clears the drawing state, which a run cut
    // short would otherwise leave at 1.
    void used() override {
        recordZPPos();
        merge().hefudoubleTwelveState = 0;
    }

private:
    struct Ring {
        Node* node = nullptr;
        int cell = 1;
    };

    static double now() { return dorv().director().time(); }

    void build() override {
        setDrawing(false);
        const SCT_CSevzp_Cfg& cfg = merge().heFuZhuanPanCfg();
        hefu::setText(panel(), "btnBuyOne/txt", "X" + numberText(cfg.itemCost));
        hefu::setText(panel(), "btnBuyTen/txt", "X" + numberText(cfg.itemCost * kTenDraws));

        Node& board = get("geziNode/geziImg");
        for (std::size_t index = 0; index < places_.size(); ++index) {
            Node& cell = UITools::getChild(board, fmt::format("Node_{}", index + 1));
            // The place is kept for cells without a reward too, since the rings pass over all 22.
            places_[index] = cell.position();
            if (index < cfg.rewards.size()) fillCell(cell, cfg.rewards[index]);
        }
        // The stored number is the id of a past result and is not checked when written. Here
        // anything below 1 becomes 1, and 25 would become 3, so it can index the places.
        makeRings(WheelRun::wrap(std::max(1, toInt(deviceStore().getNumber(kPointerKey)))));
        // Polls for the whole life of the view; openCheck() returns at once while no run is on.
        dorv().director().scheduler().everyFrame(screen_.view, [this](double) { openCheck(); });

        buildChests();
        marquee_.runZPText(merge().heFuZhuanPanZmd());
    }

    void buildChests() { hefu::buildWheelChests(panel(), merge().heFuZhuanPanCfg(), merge().heFuZhuanPanInfo()); }

    Node& addRing(std::string_view holder, int tag) {
        Node& ring = get(holder).addChild(get("geziImg/Panel_2").clone());
        ring.setName("ring");
        ring.setTag(tag);
        ring.setVisible(true);
        return ring;
    }

    void makeRings(int cell) {
        for (int index = 0; index <= kTrailLength; ++index) {
            Ring& ring = rings_[index];
            ring.node = &addRing("geziImg/quan", index + 1);
            // Each ring is fainter than the one before: 225 for the pointer, then 185, 145, 105
            // and 65.
            ring.node->setOpacity(kPointerOpacity - kOpacityStep * index);
            ring.node->setVisible(index == 0);
            put(ring, cell);
        }
    }

    // Takes any number, so callers may simply add or subtract: 23 lands on cell 1, and three
    // behind cell 2 is -1, which lands on 21.
    void put(Ring& ring, int cell) {
        ring.cell = WheelRun::wrap(cell);
        ring.node->setPosition(places_[ring.cell - 1]);
    }

    // Cover and shared state change together; the cover lies over the screen for as long as the
    // state is 1.
    void setDrawing(bool drawing) {
        screen_.stu.getChild("cover").setVisible(drawing);
        merge().hefudoubleTwelveState = drawing ? 1 : 0;
    }

    void draw(int count) {
        screen_.view.command(ActivityCommand::heFuZpNum, count, screen_.view.whileOpen([this] {
            // Holding and covering come before the testWin update, because startRun() ends the
            // draw straight away when there are no results. In the other order, that end would
            // come first and the cover would stay up.
            prizes_.hold();
            setDrawing(true);
            screen_.activities.update(testWin);
            screen_.activities.update(upZPRwdInfo);
        }));
    }

    void startRun() {
        select();                  // there is no board before the page has been built
        // This also drops a pending endDraw() of the earlier run, which would otherwise lift the
        // cover in the middle of this one.
        panel().stopAllActions();  // the tail of the run before
        get("geziImg/quanCopy").removeAllChildren();
        // An empty plan counts as finished, so the old run cannot go on if there are no results.
        run_ = {};
        const auto& results = merge().heFuZhuanPanMsgWin();
        if (results.empty()) return endDraw();
        trail_ = 0;
        // The first result alone decides where the pointer stops; endRun() marks the cells of the
        // others.
        run_.start(rings_[0].cell, toInt(results[0].id), now(), dorv().director().random());
    }

    void openCheck() {
        // At most one cell is taken per frame. The last step makes isOn() false within this call,
        // so endRun() below runs once for each run.
        if (!run_.isOn() || !run_.step(now())) return;
        setPos(rings_[0].cell + 1);
        follow();
        if (!run_.isOn()) endRun();
    }

    void setPos(int pointer) {
        // The trail's rings move along too, so those not yet in use lie under the pointer;
        // follow() then sets the used ones back behind it.
        for (Ring& ring : rings_) put(ring, pointer);
    }

    /// The trail grows by a ring with each step.
    void follow() {
        trail_ = std::min(trail_ + 1, kTrailLength);
        for (int behind = 1; behind <= trail_; ++behind) {
            put(rings_[behind], rings_[0].cell - behind);
            rings_[behind].node->setVisible(true);
        }
    }

    void endRun() {
        for (int tick = 1; tick <= kTrailLength; ++tick) {
            nodeDelayCall(panel(), tick * kTailStep, [this, tick] { drawInTrail(tick); });
        }
        for (const SCT_CSevzp_msg_win& result : merge().heFuZhuanPanMsgWin()) {
            // An id that is no cell number would index past the places, so it gets no mark.
            if (!WheelRun::isCell(result.id)) continue;
            const int cell = toInt(result.id);
            addRing("geziImg/quanCopy", cell).setPosition(places_[cell - 1]);
        }
        nodeDelayCall(panel(), kEndOfDraw, [this] { endDraw(); });
    }

    /// The trail catches up with the pointer, a ring with each tick.
    void drawInTrail(int tick) {
        for (int behind = 1; behind <= kTrailLength; ++behind) {
            Ring& ring = rings_[behind];
            // At tick 2 the first ring disappears and the other three move on. After tick 4 the
            // last ring has reached the pointer's cell and stays there.
            ring.node->setVisible(behind >= tick);
            if (behind >= tick) put(ring, ring.cell + 1);
        }
    }

    // Reached by a delay after a run, or directly from startRun() when there is nothing to show.
    void endDraw() {
        marquee_.addEff2(false);
        setDrawing(false);
        prizes_.release();
        floatAwards();
    }

    /// Where the last run has ended, or would have.
    void recordZPPos() const {
        const auto& results = merge().heFuZhuanPanMsgWin();
        if (!results.empty()) deviceStore().setInteger(kPointerKey, toInt(results[0].id));
    }

    std::array<Vec2, WheelRun::kCells> places_;
    std::array<Ring, kTrailLength + 1> rings_;  // the pointer, then its trail
    int trail_ = 0;                             // rings in use
    WheelRun run_;
    HeldRewards prizes_;
    WheelMarquee marquee_;
};

}  // namespace

std::unique_ptr<HeFuPage> hefuZP(HeFuScreen& screen, Node& panel) {
    return std::make_unique<WheelPage>(screen, panel);
}

}  // namespace kingdom
