#pragma once

#include <string_view>

#include "catalog/realm.h"
#include "catalog/things.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// The levies or the affairs have arrived.
inline constexpr Event<> upHuaan{"upHuaan"};

/// The business of the throne room, as it stands at this second. A levy is named by its item: coin, food or soldiers.
class HuaanProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.huaan.HuaanProxy";

    HuaanProxy();

    Stock levies(int itemId) const;
    double yield(int itemId) const;

    Stock affairs() const;
    /// The petition that waits, from 1, and what each answer to it brings.
    int petition() const;
    Reward reward(Ruling ruling) const;
};

}  // namespace kingdom
