/*
 * Shows a dialog whose bar fills for three seconds, then reports to the requester whether it was
 * watched to the end. The tween and the close button both end in hideSelf, and used() reads
 * watched_ to tell them apart.
 */
#include "shell/advert/advert_view.h"

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/ui/progress.h"
#include "gameui/kit/panel_ui.h"
#include "services/commands/ad_command.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr ViewKey<AdRecord> kAdvertView{"game.ad.AdvertView"};
constexpr double kAdvertSeconds = 3;

class AdvertView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit AdvertView(AdRecord advert) : advert_(std::move(advert)) {}

    void using_() {
        auto& stu = root().add<PanelUI>("advert.advertView");
        // Closing early leaves watched_ false, so the result is a failure.
        stu.addEvent("close", [this] { hideSelf(); });
        auto& bar = stu.getChild<LoadingBar>("bar");
        bar.runAction(act::sequence(
            act::tween(kAdvertSeconds, 0, 100, [&bar](double percent) { bar.setPercent(percent); }), act::call([this] {
                // Set before hiding, since used() decides by this flag.
                watched_ = true;
                hideSelf();
            })));
    }

private:
    void used() override {
        // Each handler holds a copy of the callback, so a late answer does not depend on this view
        // still existing.
        const auto report = [callback = advert_.mMust_Call_Back](bool ok) {
            return [callback, ok] {
                if (callback) callback(ok);
            };
        };
        const Done done(report(true), report(false));
        if (!watched_) {
            command(GameKey::TIP, lang("ad.notWatched"));
            return done.fail();
        }
        // When CS_Send_Back is set it receives done and settles the result; otherwise watching
        // alone counts as success.
        advert_.CS_Send_Back ? advert_.CS_Send_Back(done) : done();
    }

    AdRecord advert_;
    bool watched_ = false;
};

}  // namespace

void installAdverts(Hub& hub) {
    hub.defineView<AdvertView>(kAdvertView);
    hub.define(AdCommand::com_doLookAd, [&hub](AdRecord advert) { hub.show(kAdvertView, std::move(advert)); });
}

}  // namespace kingdom
