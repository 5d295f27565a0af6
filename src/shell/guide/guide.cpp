#include "shell/guide/guide.h"

#include "game/guide/guide_proxy.h"
#include "protocol/records/guide.h"
#include "services/commands/guide_command.h"
#include "services/commands/main_task_command.h"
#include "shell/guide/guide_view.h"
#include "shell/guide/rewards_view.h"
#include "shell/guide/screen_guides.h"
#include "shell/guide/scripted_guides.h"
#include "shell/guide/story_view.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

void defineScriptedCommands(Hub& hub) {
    auto& guides = hub.getProxy<ScriptedGuides>();
    hub.define(GuideCommand::start, [&guides] { guides.start(); });
    hub.define(GuideCommand::new_showStep, [&guides](int number) { guides.showStep(number); });
    hub.define(GuideCommand::new_goStep, [] { GuideView::current()->scripted().advance(); });
    hub.define(GuideCommand::saveNewerStep, [&guides](int number) { guides.save(number); });
    hub.define(GuideCommand::trigger, [&guides](int id) { guides.trigger(id); });
    hub.define(GuideCommand::UpOffice, [](const Done& done) { send(cs::guide::guideUpguan, {}, done); });
    hub.define(GuideCommand::continueFight, [&hub] { hub.getProxy<GuideProxy>().update(upNewGuide_ContinueFight); });
}

void defineScreenCommands(Hub& hub) {
    using Kind = ScreenGuides::Kind;
    auto& guides = hub.getProxy<ScreenGuides>();
    hub.define(GuideCommand::newShowGuide, [&guides](GuideSteps steps, std::function<void()> onEnd) {
        guides.playScript(std::move(steps), std::move(onEnd));
    });
    hub.define(GuideCommand::newGoStep, [&guides] { guides.advance(Kind::Script); });
    hub.define(GuideCommand::showGuide, [&guides](int id, bool again) { guides.showGuide(id, again); });
    hub.define(GuideCommand::goStep, [&guides] { guides.advance(Kind::Table); });
    hub.define(GuideCommand::showTaskGuide, [&guides](int task) { guides.showTaskGuide(task); });
    hub.define(GuideCommand::goTaskStep, [&guides] { guides.advance(Kind::Task); });
    hub.define(GuideCommand::endGuide, [&guides] { guides.end(); });
    hub.define(MainTaskCommand::endGuideAndSave, [&guides] {
        if (guides.isPlaying(Kind::Task)) guides.end();
    });
}

}  // namespace

void installGuide(Hub& hub) {
    hub.defineView<GuideView>(kGuideView);
    installStoryView(hub);
    installRewardsView(hub);
    defineScriptedCommands(hub);
    defineScreenCommands(hub);
}

}  // namespace kingdom
