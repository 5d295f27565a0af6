#pragma once

#include <optional>
#include <string>

#include "engine/geometry.h"

namespace kingdom {
class ImageView;
struct DressVO;
struct ServantVO;
}  // namespace kingdom

/// The figure on a hero's card in the lists, and where each figure stands there.
namespace kingdom::UICommon {

// Each builder loads the figure into the target, an image or a button, and places and scales that. Without a target it
// gives the path instead. Without `dressVO` the hero wears what he wears now; `isRound` asks for the circular head.

/// The classic card.
std::optional<std::string> NewsetServantIcon(ImageView* target, const ServantVO* hero, const DressVO* dressVO = nullptr,
                                             bool isRound = false);
/// The card of the third list layout.
std::optional<std::string> newHeroCardRen(ImageView* target, const ServantVO* hero, const DressVO* dressVO = nullptr,
                                          bool isRound = false);
/// The same card with the head in place of the figure.
std::optional<std::string> newHeroCardRenTest(ImageView* target, const ServantVO* hero,
                                              const DressVO* dressVO = nullptr, bool isRound = false);

// The placements of the classic card

const Vec2& setServantPosition(double heroId);
const Vec2& setServantSkinPosition(double skinId);
float setServantScale(double heroId);
float setServantSkinScale(double skinId);

// and of the third layout.

const Vec2& newHeroCardPos(double heroId);
const Vec2& newHeroCardSkinPos(double skinId);
float newHeroCardScale(double heroId);
float newHeroCardSkinScale(double skinId);

}  // namespace kingdom::UICommon
