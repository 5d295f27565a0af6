#include "shell/guide/guide.h"

#include "game/guide/guide_proxy.h"
#include "services/commands/guide_command.h"
#include "shell/guide/guide_view.h"
#include "tolmmvc/popup_proxy.h"

namespace kingdom {

void installGuide(Hub& hub) {
    hub.defineView<GuideView>(kGuideView);
    auto& guide = hub.getProxy<GuideProxy>();
    hub.define(GuideCommand::newShowGuide, [&guide](GuideSteps steps, std::function<void()> onEnd) {
        GuideView::current()->onScreen().play(std::make_shared<GuideSteps>(std::move(steps)),
                                              {[&guide] { guide.update(newGoStep); }, std::move(onEnd)});
        guide.update(newShowGuide);
    });
    hub.define(GuideCommand::newGoStep, [] { GuideView::current()->onScreen().advance(); });
    hub.define(GuideCommand::new_goStep, [] { GuideView::current()->scripted().advance(); });
    hub.define(GuideCommand::continueFight, [&guide] { guide.update(upNewGuide_ContinueFight); });
}

}  // namespace kingdom
