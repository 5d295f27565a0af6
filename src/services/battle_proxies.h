#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "tolmmvc/proxy.h"

/// The fights that the home screen reminds of, read from what the server has sent.
namespace kingdom {

struct SCT_PVP_Info;
struct SCT_Shdallinfo;
struct SCT_WBGe2Dan;
struct SCT_WBMengGu;

/// The court battle.
class YamenProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.yamen.YamenProxy";

    /// Null until the server has sent it.
    const SCT_PVP_Info* info() const;
};

/// The two world bosses.
class BossProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.boss.BossProxy";

    /// The `state` of a boss while it can be fought.
    static constexpr double kFighting = 2;

    const SCT_WBMengGu& lBossVO() const;
    const SCT_WBGe2Dan& dBossVO() const;
};

/// The hunt, which the activity list announces although it is not one of the open activities.
class HuntProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.hunt.HuntProxy";

    void setActivityInfo(std::shared_ptr<const SCT_Shdallinfo> record) { activity_ = std::move(record); }
    /// Null until a hunt has been announced.
    const SCT_Shdallinfo* activityInfo() const { return activity_.get(); }

private:
    std::shared_ptr<const SCT_Shdallinfo> activity_;
};

}  // namespace kingdom
