/*
 * Loads pictures, animations and particles by path and returns them as owned nodes or puts them on
 * nodes it is given. The loaders for existing widgets first ask whether the file can be shown. Two
 * pieces of state outlast a call: a marker on widgets hidden for a missing file, and a registry
 * that maps frame names to sprite sheets. cacheSpritePlist must have filled the registry before
 * checkFrame or reload can bring a frame back.
 */
#include "gameui/common/resources.h"

#include <regex.h>

#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/particle_system.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "gameui/figures/art_paths.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/proxy.h"

namespace kingdom::UICommon {
namespace {

constexpr int kFrameAnimationType = 1;
constexpr Vec2 kDotsPosition{75, 75};

/// On a widget that was hidden because its file is missing.
struct HiddenForMissingFile {};

class FrameRegistry final : public Proxy {
public:
    static constexpr std::string_view kPath = "gameui.FrameRegistry";

    StringMap<std::string> sheetOfFrame;
};

bool textureExists(std::string_view path, LogLevel level = LogLevel::Missing) {
    if (Director::current().textures().canShow(path)) return true;
    logLine(std::min(level, absentFileLevel(path)), fmt::format("Texture file {} does not exist", path));
    return false;
}

/// Whether there is a file to load.
bool showOrHide(Node& node, std::string_view path) {
    if (!textureExists(path)) {
        // Only a visible widget is marked, so one that was hidden for another reason stays hidden
        // after a good load. A second miss leaves the first mark in place.
        if (node.isVisible()) node.attach<HiddenForMissingFile>();
        node.setVisible(false);
        return false;
    }
    if (node.attachment<HiddenForMissingFile>()) {
        node.removeAttachment<HiddenForMissingFile>();
        node.setVisible(true);
    }
    return true;
}

void setTagAndScale(Node& node, std::optional<int> tag, std::optional<float> scale) {
    if (tag) node.setTag(*tag);
    if (scale) node.setScale(*scale);
}

std::unique_ptr<Node> makeAnimationEffect(ValueView entry) {
    auto animation = FrameAnimation::create(entry["name"].textOr(""));
    if (!animation) return nullptr;
    // A named movement is played without a look at `loop`. The flag counts only for the first
    // movement, where true leaves looping to the file.
    if (const std::string movement = entry["playName"].textOr(""); !movement.empty()) {
        animation->play(movement);
    } else {
        animation->playWithIndex(
            0, entry["loop"].flagOr(true) ? FrameAnimation::Loop::AsInFile : FrameAnimation::Loop::Once);
    }
    return animation;
}

std::unique_ptr<Node> makeParticleEffect(ValueView entry) {
    auto particles =
        ParticleSystem::create(fmt::format("assetsRes/res/animation/particle/{}.plist", entry["name"].textOr("")));
    const ValueView factors = entry["glew"];
    if (!particles || !factors.isList()) return particles;
    const Blend own = particles->blend();
    // Only this pair is known by name. Otherwise each factor is read as a number and falls back
    // separately to the system's own.
    const bool named = factors[0].text() == "GL_SRC_ALPHA" && factors[1].text() == "GL_ONE";
    particles->setBlend(named ? kAdditiveBlend
                              : Blend{factors[0].intOr(own.source), factors[1].intOr(own.destination)});
    return particles;
}

void placeEffect(Node& effect, ValueView entry) {
    // `color` merely switches the tint on; the channels come from `rgb`, and a missing one counts
    // as 255.
    if (const ValueView rgb = entry["rgb"]; entry["color"].isSet()) {
        effect.setColor({rgb[0].intOr(255), rgb[1].intOr(255), rgb[2].intOr(255)});
    }
    effect.setPosition(entry["x"].floatOr(0), entry["y"].floatOr(0));
    effect.setRotation(entry["rotate"].floatOr(0));
    effect.setScale(entry["scaleX"].floatOr(1), entry["scaleY"].floatOr(1));
    // The entry gives percent: 50 sets half of kOpaque, and no entry sets all of it.
    effect.setOpacity(kOpaque * entry["Opacity"].numberOr(100) / 100);
}

}  // namespace

void loadExternalTexture(ImageView* image, std::string_view path) {
    if (image && showOrHide(*image, path)) image->loadTexture(path);
}

void spriteLoadExternalTexture(Sprite* sprite, std::string_view path) {
    if (sprite && showOrHide(*sprite, path)) sprite->setTexture(path);
}

void loadExternalTextureNormal(Button* button, std::string_view path) {
    if (button && textureExists(path)) button->loadTexture(path);
}

void loadExternalTexturePressed(Button* button, std::string_view path) {
    // A button does well without this picture: it darkens instead.
    if (button && textureExists(path, LogLevel::Info)) button->loadTexturePressed(path);
}

std::unique_ptr<ImageView> createImage(std::string_view path, std::optional<int> tag, std::optional<float> scale) {
    auto image = std::make_unique<ImageView>(path);
    setTagAndScale(*image, tag, scale);
    return image;
}

std::unique_ptr<ImageView> getThingIcon(std::string_view path) {
    // Asks canShow directly, so the fallback does not write the log line that textureExists would.
    return Director::current().textures().canShow(path) ? createImage(path) : createImage(getDefaultIconUrl());
}

std::unique_ptr<FrameAnimation> loadArmatureM(std::string_view path, std::string_view name) {
    Director::current().animations().addFile(path);
    return FrameAnimation::create(name);
}

std::unique_ptr<FrameAnimation> loadAnimation(std::string_view name, Vec2 position) {
    auto animation = createLoopArmature(name, {}, {}, true);
    if (!animation) return nullptr;
    animation->setAnchor(kAnchorBottomLeft);
    animation->setPosition(position);
    return animation;
}

std::unique_ptr<FrameAnimation> createLoopArmature(std::string_view name, std::optional<float> scale,
                                                   std::optional<int> tag, bool isLoop) {
    auto animation = FrameAnimation::create(name);
    if (!animation) return nullptr;
    animation->playWithIndex(0, isLoop ? FrameAnimation::Loop::Forever : FrameAnimation::Loop::AsInFile);
    setTagAndScale(*animation, tag, scale);
    return animation;
}

std::unique_ptr<FrameAnimation> createHandEff() {
    auto hand = loadArmatureM("armature/shouzhi.ExportJson", "shouzhi");
    if (hand) hand->playWithIndex(0);
    return hand;
}

std::unique_ptr<SkeletonAnimation> createSpine(std::optional<std::string_view> folder, std::string_view name,
                                               std::string_view animation, int track, bool loop) {
    const std::string stem = std::string(folder.value_or("assetsRes/effect/")).append(name);
    auto skeleton = SkeletonAnimation::create(stem + ".json", stem + ".atlas");
    if (skeleton) skeleton->setAnimation(track, animation, loop);
    return skeleton;
}

// Walks down recursively and leaves `root` itself alone. Without `isPause` it does nothing, so it
// cannot resume what an earlier call stopped.
void ctrlNodeAnimateChildPause(Node* root, bool isPause) {
    if (!root || !isPause) return;
    for (Node* child : root->children()) {
        if (child->name() == "skeletonNode") {
            // Skeletons are stopped only as direct children of such a node; the walk below still
            // goes into the node for frame animations.
            for (Node* figure : child->children()) {
                if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(figure)) skeleton->clearTracks();
            }
        }
        if (auto* animation = dynamic_cast<FrameAnimation*>(child)) {
            animation->gotoAndPause(0);
        } else {
            ctrlNodeAnimateChildPause(child, true);
        }
    }
}

bool addLizi(Node* box) {
    if (!box) return false;
    auto dots = ParticleSystem::create("assetsRes/particle/zjm_lizidiandian.plist");
    if (!dots) return true;
    box->addChild(std::move(dots)).setPosition(kDotsPosition);
    return false;
}

void addEff(Node* node, ValueView info) {
    if (!node) return;
    node->removeAllChildren();
    for (const ValueView entry : info["eff"].items()) {
        auto effect =
            entry["nType"].number() == kFrameAnimationType ? makeAnimationEffect(entry) : makeParticleEffect(entry);
        if (effect) placeEffect(node->addChild(std::move(effect)), entry);
    }
}

void cacheSpritePlist(std::string_view sheet) {
    auto& sheetOfFrame = dorv().getProxy<FrameRegistry>().sheetOfFrame;
    // A sheet counts as noted once a frame points to it, which spares reading its names again. One
    // without a file is not noted, so a later call tries again.
    const bool noted =
        std::any_of(sheetOfFrame.begin(), sheetOfFrame.end(), [&](const auto& entry) { return entry.second == sheet; });
    if (noted || !Director::current().files().exists(sheet)) return;
    // If two sheets hold a frame of the same name, the one noted later wins.
    for (const std::string& frame : Director::current().spriteFrames().frameNames(sheet)) sheetOfFrame[frame] = sheet;
}

void checkFrame(std::string_view frameName) {
    if (!Director::current().spriteFrames().find(frameName)) reload(frameName);
}

void reload(std::string_view frameName) {
    const auto& sheetOfFrame = dorv().getProxy<FrameRegistry>().sheetOfFrame;
    const auto found = sheetOfFrame.find(frameName);
    // A frame whose sheet was not noted is passed over without a message.
    if (found != sheetOfFrame.end()) Director::current().spriteFrames().addSheet(found->second);
}

std::optional<std::string_view> getPnameByPathM(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // Without a slash rfind gives npos, and adding 1 wraps it round to 0, the start of the path.
    // `img/icon.png` has its dot at 8 and its name from 4, which gives `icon`.
    const std::size_t start = path.rfind('/') + 1;
    // A dot that belongs to a folder, as in `a.b/c`, gives an empty name rather than none. The
    // view points into the caller's text and must not outlive it.
    return dot < start ? std::string_view() : path.substr(start, dot - start);
}

std::optional<std::pair<std::size_t, std::size_t>> stringFindLastM(std::string_view text, std::string_view pattern) {
    regex_t expression;
    if (regcomp(&expression, std::string(pattern).c_str(), REG_EXTENDED) != 0) return std::nullopt;
    const std::string subject(text);
    std::optional<std::pair<std::size_t, std::size_t>> last;
    regmatch_t match;
    // Searches on from the end of each match and keeps the latest. REG_NOTBOL stops `^` from
    // matching at these later starts. For `[0-9]+` in `a1b22` the matches are {2, 2} and then {4,
    // 5}, which is the result.
    for (std::size_t from = 0;
         from < subject.size() && regexec(&expression, &subject[from], 1, &match, from > 0 ? REG_NOTBOL : 0) == 0;) {
        const std::size_t start = from + static_cast<std::size_t>(match.rm_so);
        const std::size_t end = from + static_cast<std::size_t>(match.rm_eo);
        // The end offset is exclusive and counted from 0, so it already is the last position
        // counted from 1. Empty matches are not kept.
        if (end > start) last = {start + 1, end};
        // An empty match still moves the search one character on, or the loop would not end.
        from = std::max(end, start + 1);
    }
    regfree(&expression);
    return last;
}

}  // namespace kingdom::UICommon
