// The login page: a tier for each number of days on which the player has come.

#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "game/activity/hefu/hefu_page.h"
#include "game/activity/hefu/page_parts.h"
#include "game/activity/hefu/tier_list.h"

namespace kingdom {
namespace {

constexpr TierList kTiers{.ladderId = MergeId::login,
                          .labelKey = "activity.xsBangDan.scoreTitle_208",
                          .claim = ActivityCommand::getHeFuDLRwd,
                          .claimsByInfoId = true};

class LoginPage final : public HeFuPage {
public:
    LoginPage(HeFuScreen& screen, Node& panel) : HeFuPage(screen, panel) {
        screen.view.on(initDLWidge, [this] { build(); });
        followEndTime(MergeId::login, "listView2_bg/text_4", "listView2_bg/di");
    }

private:
    void build() override {
        // It shares the recharge page's caption.
        hefu::setText(panel(), "listView2_bg/text_1", lang("hefu.chongzhi"));
        const SCT_Scomsevcfg* cfg = merge().heFuDLcfg();
        if (!cfg) return;
        hefu::showHero(get<ImageView>("heroPanel/image1"), cfg->showHero);
        kTiers.build(get<ListView>("listView1"));
    }
};

}  // namespace

std::unique_ptr<HeFuPage> hefuDL(HeFuScreen& screen, Node& panel) {
    return std::make_unique<LoginPage>(screen, panel);
}

}  // namespace kingdom
