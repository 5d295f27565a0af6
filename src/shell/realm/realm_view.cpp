/*
 * Implements what the realm's views share. build must run first, since it creates the panel that
 * the other helpers reach through stu_. A request goes through awaiting, which marks the view busy
 * until the answer and so lets a subclass refuse a second one with isBusy.
 */
#include "shell/realm/realm_view.h"

#include <algorithm>

#include "base/string_tools.h"
#include "catalog/lang.h"
#include "catalog/locales.h"
#include "catalog/realm.h"
#include "engine/ui/image_view.h"
#include "engine/ui/progress.h"
#include "engine/ui/text.h"
#include "gameui/common/formats.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/thing_icon.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

constexpr float kRewardPitch = 120;
constexpr float kRewardRowWidth = 540;

}  // namespace

std::string fullNumber(double number) {
    const std::string text = UICommon::formatNum(number);
    // A comma would read as a decimal mark in such a locale, so 12,500 becomes 12 500 with a
    // no-break space.
    return findLocale(LANGUAGE())->decimalMark == ',' ? replaceAll(text, ",", "\u00a0") : text;
}

void RealmView::build(std::string_view name) {
    stu_ = &root().add<PanelUI>("realm." + std::string(name), true);
    stu_->addEvent("close", [this] { hideSelf(); });
    if (Node* resources = stu_->findChild("gRes")) UICommon::showResData(*this, resources);
    bindProxy(guide());
    followGuideScale(*this);
}

void RealmView::steeredBy(Event<std::string> event) {
    on(event, [this](const std::string& name) { stu_->fireEvent(name); });
}

void RealmView::used() {
    UICommon::clearRes(*this);
}

void RealmView::setText(std::string_view path, std::string_view text) const {
    stu_->getChild<Text>(path).setString(text);
}

void RealmView::setImage(std::string_view path, std::string_view picture) const {
    stu_->getChild<ImageView>(path).loadTexture(picture);
}

void RealmView::showRewards(std::string_view path, const std::vector<Reward>& rewards) const {
    Node& row = stu_->getChild(path);
    row.removeAllChildren();
    const auto count = static_cast<float>(rewards.size());
    // Shrinks the row only if it is too wide: 6 icons need 720, which gives a scale of 0.75, while
    // 4 need 480 and keep 1.
    row.setScale(kRewardRowWidth / std::max(kRewardRowWidth, count * kRewardPitch));
    // Three icons start at -120 and end at 120.
    float x = (1 - count) * kRewardPitch / 2;
    for (const Reward& reward : rewards) {
        auto& icon = row.add<ThingIcon>(reward);
        icon.setPosition({x, 0});
        x += kRewardPitch;
    }
}

void RealmView::showStock(const std::string& path, const Stock& stock) const {
    const double wait = stock.next - dorv().getProxy<TimeProxy>().getTime();
    setText(path + "/turns", lang("realm.turns", stock.num, stock.max));
    // A next of 0 means that nothing is being waited for, so the text is emptied.
    setText(path + "/wait", stock.next == 0 ? "" : lang("realm.nextIn", lang("time", wait)));
}

void RealmView::showGauge(const std::string& path, double value, double max) const {
    // A value of 7 out of 5 shows as 5/5, and a max of 0 gives an empty bar rather than a division
    // by zero.
    const double shown = std::max(0.0, std::min(value, max));
    stu_->getChild<LoadingBar>(path + "/bar").setPercent(max > 0 ? 100 * shown / max : 0);
    setText(path + "/amount", fullNumber(shown) + "/" + fullNumber(max));
}

Done RealmView::awaiting(Done::Callback onSuccess, Done::Callback onFailure) {
    // Set while the Done is being made, and thus before the command that receives it runs.
    busy_ = true;
    const Done done = Done(std::move(onSuccess), std::move(onFailure)).releasing([this] { busy_ = false; });
    return whileOpen(done, [done] { done.fail(); });
}

}  // namespace kingdom
