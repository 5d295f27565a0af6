/*
 * Shows a scene as a dialogue, one line at a time. Each line points to a row of the table "story"
 * for its words and tells by its own fields who speaks them. Passing the last line, skipping and
 * going back all end in `finish`, which hides the view and calls the callback that the opener,
 * such as a guide step, waits for.
 */
#include "shell/guide/story_view.h"

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/scheduler.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/user.h"
#include "services/commands/guide_command.h"
#include "services/player_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr int kFemale = 2;
constexpr double kEntranceSeconds = 0.2;

struct Speaker {
    std::string name;
    std::string figure;  ///< empty for the player, who is not seen
};

// `hero` is tried before `wife`, so it wins if both are set. A line with neither takes its name
// from the text key in `say`, and a picture only if `figure` gives one.
Speaker speakerOf(ValueView line) {
    if (const auto hero = line["hero"].number()) {
        return {tools::setLangForConf(getConf("hero", "heroid", *hero)["name"]),
                UICommon::getServantFullIconUrl(*hero)};
    }
    if (const auto wife = line["wife"].number()) {
        return {tools::setLangForConf(getConf("wife", "id", *wife)["name"]), UICommon::getWifeIconUrl(*wife)};
    }
    return {lang(line["say"].textOr("story_say_1")), line["figure"].textOr("")};
}

class StoryView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    StoryView(int story, std::function<void()> onEnd)
        : scene_(getConf("storyScene", "id", story)), onEnd_(std::move(onEnd)) {}

    void using_(PlayerProxy& player) {
        // Without a user record this is false, and the words come from `txt`.
        addressesWoman_ = player.user() && player.user()->sex == kFemale;
        stu_ = &root().add<PanelUI>("guide.storyView", true);
        stu_->addEvent("next", [this] { showLine(line_ + 1); });
        stu_->addEvent("skip", [this] { finish(); });
        // A scene without lines still has to call back, but not while the view is being set up.
        if (scene_["lines"].size() == 0) return nodeDelayCall(root(), 0, [this] { finish(); });
        stu_->getChild<ImageView>("bg").loadTexture(scene_["bg"].textOr(""));
        showLine(0);
    }

private:
    // Going back counts as skipping, so the callback isn't lost.
    bool onBack() override {
        finish();
        return true;
    }

    void showLine(std::size_t index) {
        const ValueView line = scene_["lines"][index];
        // In a scene of three lines, `next` on the last asks for index 3, which doesn't exist, and
        // so ends the scene.
        if (!line.exists()) return finish();
        line_ = index;
        const ValueView row = getConf("story", "id", line["line"].numberOr(0));
        const ValueView words = addressesWoman_ && row["test2"].exists() ? row["test2"] : row["txt"];
        const Speaker speaker = speakerOf(line);
        stu_->getChild<Text>("words").setString(tools::setLangForConf(words));
        stu_->getChild<Text>("speaker").setString(speaker.name);
        showFigure(speaker.figure);
    }

    /// Whoever spoke last stays, in the shade, while the player speaks.
    void showFigure(const std::string& picture) {
        auto& figure = stu_->getChild<ImageView>("figure");
        figure.setColor(picture.empty() ? Color{120, 120, 130} : kWhite);
        // `figure_` keeps the last picture shown, so a hero who speaks again after the player is
        // lit up without a new fade.
        if (picture.empty() || picture == figure_) return;
        figure_ = picture;
        figure.loadTexture(picture);
        figure.setOpacity(0);
        figure.runAction(act::fadeIn(kEntranceSeconds));
    }

    void finish() {
        hideSelf();
        // The callback is taken out before it runs, so a second `finish` can't call it again.
        callHandler(std::exchange(onEnd_, nullptr));
    }

    ValueView scene_;
    std::function<void()> onEnd_;
    PanelUI* stu_ = nullptr;
    std::size_t line_ = 0;
    std::string figure_;
    bool addressesWoman_ = false;
};

}  // namespace

void installStoryView(Hub& hub) {
    hub.defineView<StoryView>(kStoryView);
}

}  // namespace kingdom
