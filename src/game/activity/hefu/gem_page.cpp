// The gem-spending page: tiers for today's gems, for the event's total and for the days on which any were spent.

#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "game/activity/hefu/daily_page.h"
#include "game/activity/hefu/page_parts.h"
#include "game/activity/hefu/tier_list.h"

namespace kingdom {
namespace {

constexpr DailyPage::Params kParams{.id = MergeId::gems,
                                    .block = &MergeState::heFuGemDay,
                                    .lists = {"listView1", "listView2", "listView3"},
                                    .chestEvent = "baoxiang",
                                    .openChest = ActivityCommand::hd1117GetBox,
                                    .refresh = ActivityCommand::gethd1117Info,
                                    .rebuild = loadUseGemBtns,
                                    .dateKey = "zuanshixiaohao"};

// Paired by index with `kParams.lists`: the first ladder fills listView1, so both must keep the
// same order and length.
constexpr double kLadders[] = {MergeId::gems, MergeId::gemsTotal, MergeId::gemsDays};

class GemPage final : public DailyPage {
public:
    GemPage(HeFuScreen& screen, Node& panel) : DailyPage(screen, panel, kParams) {}

private:
    void build() override {
        buildFrame();
        if (block()) hefu::showHero(get<ImageView>("box1/Panel_1/image1"), block()->cfg.showHero);
        hefu::setText(panel(), "box1/Text_1", lang("hefu.useGem"));
        // Sets the clock now instead of at the next tick. It may also send the daily refresh,
        // whose answer raises the rebuild event and leads back here; the date is stored by then,
        // so the circle ends.
        dida();
        for (std::size_t index = 0; index < std::size(kLadders); ++index) {
            const TierList tiers{.ladderId = kLadders[index],
                                 .labelKey = "activity.xsBangDan.scoreTitle_201",
                                 .claim = ActivityCommand::getHeFGemRwd,
                                 .fitsProgress = true};
            tiers.build(get<ListView>(kParams.lists[index]));
        }
    }

    // Ticks from the opening of the screen on, even if this tab is never selected, as other pages
    // depend on it. Their clocks run before the base step, so they go on while a refresh holds its
    // lock, but they stand still until the reset time is known.
    void dida() override {
        if (!knowsResetTime()) return;
        for (const auto& pageClock : screen_.mTabParams) pageClock();
        DailyPage::dida();
    }
};

}  // namespace

std::unique_ptr<HeFuPage> hefuUseGem(HeFuScreen& screen, Node& panel) {
    return std::make_unique<GemPage>(screen, panel);
}

}  // namespace kingdom
