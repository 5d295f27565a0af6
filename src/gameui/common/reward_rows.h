#pragma once

#include <functional>
#include <vector>

#include "catalog/things.h"

namespace kingdom {
class Node;
}

/// The standard arrangements of reward icons.
namespace kingdom::UICommon {

/// Fills a panel laid out as "common.rewardPanel": up to five rewards in one row, and more in rows of five for which
/// the panel grows upwards.
void setCommandRwd(Node* stu, const std::vector<Reward>& rewards, std::function<void()> btnCall = {});

// Each adds a row of icons centred on the box's origin, and scales the box. With `isShowInfo` a tap shows the tip.

/// Always with the light effect.
void showRewardItems(Node* box, const std::vector<Thing>& items, bool isShowInfo = false, bool isEffect = false,
                     float scale = 1);
void showRewardItemsCopy(Node* box, const std::vector<Thing>& items, bool isShowInfo = false, bool isEffect = false,
                         float scale = 1);
/// Higher up, and its effect is the animation "frame".
void showRewardItemsMM(Node* box, const std::vector<Thing>& items, bool isShowInfo = false, bool isEffect = false,
                       float scale = 1);

}  // namespace kingdom::UICommon
