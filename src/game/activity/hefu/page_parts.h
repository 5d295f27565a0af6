#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "catalog/things.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom {
class FrameAnimation;
class ImageView;
class ThingIcon;
class View;
}  // namespace kingdom

/// The small parts from which the pages of the server-merge screen are put together.
namespace kingdom::hefu {

/// The frame animations that the screen releases as it closes.
inline constexpr std::string_view kItemSparks = "ty_daojukuang";
inline constexpr std::string_view kFeaturedSparks = "ty_cb_kuang";
/// Of every timed scroll.
inline constexpr double kScrollSeconds = 1;

/// Closes the screen and goes back to the home screen.
void leave(View& view);

void setText(Node& root, std::string_view path, std::string_view words);
void setShown(Node& root, std::string_view path, bool shown);
/// Sizes the plate behind a clock to its text.
void fitPlate(Node& plate, const Text& text, float margin);
/// The look of a sub-tab's label.
void setTextColorfun(Text& label, bool selected);

/// Nothing is drawn for a hero that the player does not have.
void showHero(ImageView& figure, double heroId);

/// A tap shows the thing's tip.
ThingIcon& addIcon(Node& box, const Reward& reward, float scale, bool withEffect);
/// Replaces the box's children with icons, in cells of that size.
void fillIcons(Node& box, const std::vector<Reward>& rewards, float scale, bool withEffect, Size cell);
/// The height by which a row must grow for the lines of icons beyond its first.
float extraHeight(std::size_t icons, std::size_t perLine);
void grow(Node& node, float extra);
void lift(Node& node, float extra);

std::string effectFile(std::string_view name);
/// A looping frame animation; null when its file is missing.
FrameAnimation* addEffect(Node& holder, std::string_view name, Vec2 position, float scale);
/// Empties the holder, and puts the rays of a chest that can be opened into it if `lit`.
void lightChest(Node& holder, bool lit);
/// Rocks the node to and fro without end.
void wobble(Node& node, float degrees);

/// Shows each arrow while there is more to see on its side of a horizontal scroll view.
void checkArrows(ScrollView& view, Node& left, Node& right);
/// A list without rows neither bounces nor shows its bar.
void setLively(ScrollView& list, bool lively);

}  // namespace kingdom::hefu
