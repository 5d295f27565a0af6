// The ranking page: the player's standing in the race, its progress tasks, its prizes and the leaderboard.

#include <algorithm>

#include "catalog/lang.h"
#include "engine/director.h"
#include "game/activity/event_state.h"
#include "game/activity/hefu/hefu_page.h"
#include "game/activity/hefu/page_parts.h"
#include "game/activity/hefu/ranking_rows.h"
#include "gameui/common/gauges.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/player_figures.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/tab_fm.h"
#include "protocol/records/user.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

using UITools::getChild;

constexpr float kFigureScale = 0.7f;
constexpr double kLowestRankShown = 1000;
constexpr float kRankLeft = 76;
constexpr float kRankGroundMargin = 60;
constexpr float kRankGroundLeast = 320;
constexpr float kTitleWidth = 350;
constexpr float kClockMargin = 20;

constexpr float kSubTabHeight = 88;
constexpr Size kSubTabPadding{20, 18};
constexpr int kFirstSubTabShown = 2;

constexpr std::string_view kBoardRow = "activity/activity3item";
constexpr std::size_t kMostPlainRows = 6;

/// Puts the text's left edge at `left`, and gives its right edge.
float alignLRTxt(Text& text, float left) {
    const float width = text.boundingBox().width;
    // setX() places the anchor, not the left edge: with `left` at 76, a text 100 wide and anchored
    // at 0.5 goes to 126 and ends at 176.
    text.setX(left + text.anchor().x * width);
    return left + width;
}

// Sets up in two stages: the constructor starts the countdown, and build() fills the header and
// the sub-tabs when the page is first selected. Later data arrives as upActPopView3NewPage, which
// goes to rebuild() rather than build(), so the sub-tab buttons are not added twice. initTop()
// sets `meRid_`, which initPage3() reads, so the header must be filled first.
class RankingPage final : public HeFuPage {
public:
    RankingPage(HeFuScreen& screen, Node& panel) : HeFuPage(screen, panel) {
        const std::vector<double> listed = merge().heFuInfo();
        if (std::count(listed.begin(), listed.end(), MergeId::ranking) > 0) actId_ = cfg().info.id;
        screen.view.on(upActPopView3NewPage, [this] { rebuild(); });
        // A race that is already over gets no timer, as this first call shows the end and sends
        // the request.
        if (loadActTime()) mScheduleId_ = scheduler().every(screen.view, 1, [this] { loadActTime(); });
    }

    void used() override { UICommon::rmClearAnimePool(highlight_); }

private:
    struct SubTab {
        std::string_view labelKey;
        std::string_view page;
        void (RankingPage::*init)();
    };

    static Scheduler& scheduler() { return dorv().director().scheduler(); }

    const SCT_Scbcscfg& cfg() const {
        const SCT_Scbcscfg* received = merge().heFuChongBangCfg();
        // Until the record has come, callers read an empty one; it is a member so that the
        // reference stays valid.
        return received ? *received : noCfg_;
    }

    // Has no value when the event has no entry or the entry has no task list. An empty list is
    // another matter: it still gets its sub-tab.
    std::optional<RecordList<SCT_ScbhdTask>> tasks() const {
        const auto entry = screen_.activities.events().getHeFuChongBangTaskList(actId_);
        return entry ? entry->task : std::nullopt;
    }

    void build() override {
        initTop();
        loadChongBangBtns();
    }

    void rebuild() {
        initTop();
        if (tasks()) initPage1();
        initPage2();
        initPage3();
    }

    /// Whether the race still runs.
    bool loadActTime() {
        // The added second keeps the race running through its end time: with an end of 1000, the
        // time 1000 leaves 1 and 1001 leaves 0, which ends it.
        const double left = cfg().info.eTime - screen_.time.getTime() + 1;
        auto& clock = get<Text>("topBg/t1");
        clock.setString(left > 0 ? lang("activity.endtime", lang("time", left)) : lang("activity.end"));
        hefu::fitPlate(get("topBg/timeImg"), clock, kClockMargin);
        if (left > 0) return true;

        // Cancelled along with the request, so that it is not sent again every second. The answer
        // leads to rebuild(), which does not come back here.
        scheduler().cancel(mScheduleId_);
        if (actId_ > 0) {
            screen_.view.command(ActivityCommand::chongBangAU, actId_,
                                 screen_.view.whileOpen([this] { screen_.activities.update(upActPopView3NewPage); }));
        }
        return false;
    }

    void initTop() {
        const SCT_UserInfo& user = stateOf(sc::user.user);
        // Filled only while empty, so a rebuild does not stack a second figure. It is drawn from a
        // copy because `chenghao` is replaced for the figure alone.
        if (Node& holder = get("cut/ren"); holder.childCount() == 0) {
            SCT_UserInfo champion = user;
            champion.chenghao = cfg().showNeed.wang;
            UICommon::pushCommonRole(&holder, champion, kFigureScale);
        }

        const SCT_Scbrid& own = merge().heFuMyCSevcbRid();
        meRid_ = own.rid;
        // A rank of 0 falls outside the range too, and shows as "1000+".
        const bool isRanked = own.rid >= 1 && own.rid <= kLowestRankShown;
        auto& rank = get<Text>("rankNode/txt");
        // Set before the ground is placed, which depends on the width: a text 150 wide gives 76 +
        // 150 + 60 = 286, so the least of 320 holds; one 250 wide gives 386.
        rank.setString(lang("boss.rankIndex1") + (isRanked ? lang("grave.ranking", own.rid) : "1000+"));
        get("rankNode/rankBg").setX(std::max(kRankGroundLeast, alignLRTxt(rank, kRankLeft) + kRankGroundMargin));

        hefu::setText(panel(), "gDown/t2", user.name);
        hefu::setText(panel(), "gDown/t3", lang("parseNum", own.score));
        hefu::setShown(panel(), "gDown/icon", tasks().has_value());

        showTitle();
        for (const SCT_Scbhdrwd& tier : cfg().rwd) maxRank_ = std::max(maxRank_, tier.rand.re);
        hefu::setText(panel(), "topBg/tn", lang("activity.cbTip2", maxRank_));
    }

    void showTitle() {
        auto& title = get<Text>("tNode/txt");
        title.setString(cfg().cb_type.empty() ? "" : lang("hefutitle." + cfg().cb_type));
        // Fitted before it is mirrored, as the mirroring sets the horizontal scale anew. That
        // scale is taken from scaleY(), not from scaleX(), so a second call does not turn the
        // words back.
        UICommon::setMaxWidthForText2(&title, kTitleWidth, 1);
        // Its banner is mirrored, so the words must be too.
        title.setScaleX(-title.scaleY());
    }

    void loadChongBangBtns() {
        subTabs_ = {{"Progress", "box1", &RankingPage::initPage1},
                    {"rank_jiangli", "box2", &RankingPage::initPage2},
                    {"rank_paiming", "box3", &RankingPage::initPage3}};
        const bool hasTasks = tasks().has_value();
        // Erased before the buttons are made, so that the bar's positions match `subTabs_` and the
        // rest share the width: in a list 600 wide, three get 200 each and two get 300.
        if (!hasTasks) subTabs_.erase(subTabs_.begin());

        Node& list = get("btnList");
        const Size size(list.width() / static_cast<float>(subTabs_.size()), kSubTabHeight);
        for (const SubTab& subTab : subTabs_) {
            Widget& button = list.addChild(StudioItem::create("activity/giftBagBtn"));
            button.setContentSize(size);
            for (const auto name : {"m1", "m2", "btnMe"}) getChild(button, name).setContentSize(size);
            auto& label = getChild<Text>(button, "txt");
            label.setContentSize({size.width - kSubTabPadding.width, size.height - kSubTabPadding.height});
            label.setPosition(button.contentRect().center());
            label.setFontSize(hasTasks ? 26 : 28);
            label.setString(lang(subTab.labelKey));
            tabBar_.addBtn(getChild<Widget>(button, "btnMe"), &get(subTab.page));
        }
        tabBar_.onCut([this](int position) { setActTab(position); });
        // Of three sub-tabs, position 2 is the prizes; of two, it is the leaderboard. The handler
        // is set first, so that this cut also fills the page.
        tabBar_.cut(kFirstSubTabShown);
    }

    // Runs the sub-tab's init at each cut, so its list is filled from the records as they are
    // then. Positions count from 1, in the order in which the buttons were added.
    void setActTab(int position) {
        int each = 0;
        for (Node* button : get("btnList").children()) {
            const bool selected = ++each == position;
            hefu::setTextColorfun(getChild<Text>(*button, "txt"), selected);
            hefu::setShown(*button, "m1", !selected);
            hefu::setShown(*button, "m2", selected);
        }
        (this->*subTabs_[position - 1].init)();
    }

    ListView& emptied(std::string_view path, bool willHaveRows) {
        auto& list = get<ListView>(path);
        // Lets the init methods run any number of times without doubling their rows.
        list.removeAllChildren();
        hefu::setLively(list, willHaveRows);
        return list;
    }

    void initPage1() {
        auto rows = tasks().value_or(RecordList<SCT_ScbhdTask>());
        const auto claimed = screen_.activities.events().getChongBangRewardStatus(actId_).value_or(std::set<double>());
        // Puts unclaimed tasks first, then goes by id: tasks 1, 2 and 3 with 1 claimed come out as
        // 2, 3, 1. `rows` is a copy, so the stored order stays as it is.
        rows.sort([&claimed](const SCT_ScbhdTask& left, const SCT_ScbhdTask& right) {
            return std::pair(claimed.contains(left.id), left.id) < std::pair(claimed.contains(right.id), right.id);
        });
        ListView& list = emptied("box1", !rows.empty());
        for (const SCT_ScbhdTask& task : rows) {
            auto row = StudioItem::create("activity/actProgressItem");
            // The tap handler copies the id, since `rows` is gone by the time of a tap.
            hefu::setProgressItem(*row, task, claimed.contains(task.id), merge().heFuMyCSevcbRid().score,
                                  [this, id = task.id] { claimTask(id); });
            list.addChild(std::move(row));
        }
    }

    void claimTask(double id) {
        screen_.view.command(ActivityCommand::getChongBangRwd, id, actId_, screen_.view.whileOpen([this] {
            floatAwards();
            initPage1();
            screen_.activities.update(loadListView);
        }));
    }

    void initPage2() {
        ListView& list = emptied("box2", !cfg().rwd.empty());
        for (const SCT_Scbhdrwd& tier : cfg().rwd) {
            auto row = StudioItem::create("activity/heFuActPopItem3_1_new");
            hefu::setItem2(*row, tier);
            list.addChild(std::move(row));
        }
    }

    void initPage3() {
        const RecordList<SCT_Scblist>& board = merge().heFuChongBangCblist();
        ListView& list = emptied("box3/listView", !board.empty());
        // Serves both ways of filling below. It captures nothing but `this`, so it does not depend
        // on locals of this method if the list calls it later.
        const auto fill = [this](Node& row, const SCT_Scblist& entry) {
            hefu::setItem(row, entry, meRid_);
            UICommon::rmPushAnimePool(&screen_.stu, highlight_, &row, toInt(entry.rid));
        };
        // Up to six entries become rows here and now. From seven on, the list is given the row's
        // size, a factory, its own vector of the entries and `fill`.
        if (board.size() <= kMostPlainRows) {
            for (const SCT_Scblist& entry : board) fill(list.addChild(StudioItem::create(kBoardRow)), entry);
            return;
        }
        list.plus(StudioItem::sizeOf(kBoardRow), [] { return StudioItem::create(kBoardRow); });
        list.upList(std::vector<SCT_Scblist>(board.begin(), board.end()), fill);
    }

    const SCT_Scbcscfg noCfg_{};
    double actId_ = 0;  // 0 when the event has no ranking
    double meRid_ = 0;
    double maxRank_ = 0;
    // Stays None if the race was over when the page was created.
    TimerId mScheduleId_ = TimerId::None;
    std::vector<SubTab> subTabs_;
    TabFM tabBar_;
    UICommon::AnimePool highlight_;
};

}  // namespace

std::unique_ptr<HeFuPage> hefuChongBang(HeFuScreen& screen, Node& panel) {
    return std::make_unique<RankingPage>(screen, panel);
}

}  // namespace kingdom
