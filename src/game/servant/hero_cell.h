#pragma once

#include <functional>
#include <memory>

#include "game/servant/detail_variant.h"
#include "services/servant_vo.h"

namespace kingdom {

class Node;
class Widget;

/// An empty hero card in the style of one layout. `onTap` gets the hero that it shows at that moment.
std::unique_ptr<Widget> createHeroCell(const DetailVariant& variant, std::function<void(double heroId)> onTap);

/// Sets everything that can differ between two heroes, so a card may be reused.
void setServantItem(Node& cell, const DetailVariant& variant, const ServantVO& hero, bool isChosen);

}  // namespace kingdom
