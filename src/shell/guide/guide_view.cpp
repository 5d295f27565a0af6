#include "shell/guide/guide_view.h"

#include "engine/scene/node.h"
#include "tolmmvc/popup_proxy.h"

namespace kingdom {

GuideView* GuideView::current() {
    return dynamic_cast<GuideView*>(dorv().views().find(kGuideView.path));
}

void GuideView::using_(PopupProxy&) {
    Node& layer = root().add();
    layer.setY(Config().LIUDI);
    layer.setContentSize({root().width(), root().height() - Config().LIUDI});
    scripted_ = std::make_unique<StepRunner>(layer);
    onScreen_ = std::make_unique<StepRunner>(layer);
    on(requestFailed, [this](const RequestFailure* failure) { scripted_->onRequestFailed(*failure); });
}

bool GuideView::onBack() {
    return scripted_->holdsScreens() || onScreen_->holdsScreens();
}

View* topView() {
    for (View* view : dorv().views().topFirst()) {
        if (view->isModal() || view->style() == ViewStyle::Home) return view;
    }
    return nullptr;
}

}  // namespace kingdom
