#pragma once

#include "protocol/records/player_card.h"

namespace kingdom {

/// The card that others see of a player, from any record that describes one.
template <class Player>
SCT_fUserInfo publicCard(const Player& player) {
    return {.id = player.uid,
            .uid = player.uid,
            .name = player.name,
            .level = player.level,
            .vip = player.vip,
            .job = player.job,
            .sex = player.sex,
            .chenghao = player.chenghao,
            .headType = player.headType,
            .headId = player.headId,
            .head = player.head,
            .frame = player.frame,
            .chatframe = player.chatframe};
}

}  // namespace kingdom
