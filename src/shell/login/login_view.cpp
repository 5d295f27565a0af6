#include "shell/login/login_view.h"

#include "gameui/kit/panel_ui.h"
#include "protocol/network.h"
#include "services/commands/login_command.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

class LoginView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    void using_(PopupProxy&) {
        stu_ = &root().add<PanelUI>("login.loginView");
        stu_->addEvent("retry", [this] { connect(); });
        on(closeBreakLineDialog, [this] { showBreakLine(false); });
        connect();
    }

private:
    bool onBack() override { return true; }

    void connect() {
        showBreakLine(false);
        stu_->getChild("retry").setVisible(false);
        command(LoginCommand::enter, whileOpen([this] { hideSelf(); }, [this] { offerRetry(); }));
    }

    void offerRetry() {
        showBreakLine(true);
        stu_->getChild("retry").setVisible(true);
    }

    void showBreakLine(bool shown) { stu_->getChild("breakLine").setVisible(shown); }

    PanelUI* stu_ = nullptr;
};

}  // namespace

void installLoginView(Hub& hub) {
    hub.defineView<LoginView>(kLoginView);
    hub.getProxy<PopupProxy>().subscribe(hub, requestFailed, [&hub](const RequestFailure* failure) {
        if (failure->kind == RequestFailure::Kind::NoSession && !hub.isActivate(kLoginView)) hub.show(kLoginView);
    });
}

}  // namespace kingdom
