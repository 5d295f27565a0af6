#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "base/value.h"
#include "engine/animation/frame_animation.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "gameui/common/toolkit_font.h"

namespace kingdom {
class Button;
class Sprite;
}  // namespace kingdom

/// Pictures, animations and particles by their paths. An animation that cannot be made is logged and comes back null.
namespace kingdom::UICommon {

// Pictures

/// A missing file hides the widget, which keeps its picture. The next good load shows it again, unless it was hidden
/// before the file was missed.
void loadExternalTexture(ImageView* image, std::string_view path);
void spriteLoadExternalTexture(Sprite* sprite, std::string_view path);
/// A missing file leaves the button as it is.
void loadExternalTextureNormal(Button* button, std::string_view path);
void loadExternalTexturePressed(Button* button, std::string_view path);

std::unique_ptr<ImageView> createImage(std::string_view path, std::optional<int> tag = {},
                                       std::optional<float> scale = {});
/// Shows the default item icon in place of a missing file.
std::unique_ptr<ImageView> getThingIcon(std::string_view path);

constexpr std::string_view getTTFName() {
    return kToolkitFont;
}

// Animations

/// Registers the export file. The animation is not playing yet.
std::unique_ptr<FrameAnimation> loadArmatureM(std::string_view path, std::string_view name);
/// A registered animation, anchored at its bottom left, looping its first movement.
std::unique_ptr<FrameAnimation> loadAnimation(std::string_view name, Vec2 position = {});
/// A registered animation playing its first movement: looped with `isLoop`, and otherwise as its file says.
std::unique_ptr<FrameAnimation> createLoopArmature(std::string_view name, std::optional<float> scale = {},
                                                   std::optional<int> tag = {}, bool isLoop = false);
/// The hand that shows where to tap.
std::unique_ptr<FrameAnimation> createHandEff();
/// `folder` ends with "/" and holds `name`.json and `name`.atlas.
std::unique_ptr<SkeletonAnimation> createSpine(std::optional<std::string_view> folder, std::string_view name,
                                               std::string_view animation = "animation", int track = 0,
                                               bool loop = true);

/// With `isPause`, stops for good the frame animations below `root` and the skeletons in any "skeletonNode".
void ctrlNodeAnimateChildPause(Node* root, bool isPause);

/// Adds the twinkling dots of a home-screen button. True when they could NOT be made.
bool addLizi(Node* box);
/// Replaces the node's children by the entries of `info["eff"]`, leaving out those that cannot be made:
/// `{"nType": 1, "name": ..., "playName": ..., "loop": false}` for a registered frame animation, any other `nType`
/// with `name` and `glew` (two blend factors) for particles, and for both `color` with `rgb`, `x`, `y`, `rotate`,
/// `scaleX`, `scaleY` and `Opacity` in percent.
void addEff(Node* node, ValueView info = {});

// Sprite sheets, whose frames the engine may drop to free memory

/// Notes which frames the sheet holds.
void cacheSpritePlist(std::string_view sheet);
/// Brings a frame back if it has been dropped.
void checkFrame(std::string_view frameName);
/// Adds the whole of the noted sheet that holds the frame.
void reload(std::string_view frameName);

// Paths

/// What stands between the last "/" and the last "."; nothing without a ".".
std::optional<std::string_view> getPnameByPathM(std::string_view path);
/// The first and last position, from 1, of the last match of an extended regular expression.
std::optional<std::pair<std::size_t, std::size_t>> stringFindLastM(std::string_view text, std::string_view pattern);

}  // namespace kingdom::UICommon
