/*
 * Logs the player in from the title screen and brings that screen back when a request fails for
 * want of a session. Opening the view starts the login; success closes it, and failure shows the
 * broken line and a button that starts over.
 */
#include "shell/login/login_view.h"

#include "gameui/kit/panel_ui.h"
#include "protocol/network.h"
#include "services/commands/login_command.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/view.h"
#include "tolmmvc/view_stack.h"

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
    // Takes the back key and does nothing, so the title screen cannot be left that way.
    bool onBack() override { return true; }

    void connect() {
        showBreakLine(false);
        // Hidden while a login is under way, so that it cannot be tapped twice.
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

/// Whether a screen or a dialog has opened over the title screen since it came, so that the player can neither
/// see it nor try again from it.
bool isCovered(const Hub& hub) {
    // From the top down, only what lies above the login view is looked at; layers of other styles
    // do not cover it.
    for (const View* view : hub.views().topFirst()) {
        if (view->path() == kLoginView.path) return false;
        if (view->style() == ViewStyle::Screen || view->style() == ViewStyle::Dialog) return true;
    }
    return false;
}

}  // namespace

void installLoginView(Hub& hub) {
    hub.defineView<LoginView>(kLoginView);
    hub.getProxy<PopupProxy>().subscribe(hub, requestFailed, [&hub](const RequestFailure* failure) {
        if (failure->kind != RequestFailure::Kind::NoSession) return;
        // An open, uncovered login view is left alone, as it offers the retry itself.
        if (!hub.isActivate(kLoginView) || isCovered(hub)) hub.show(kLoginView);
    });
}

}  // namespace kingdom
