#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/activity/activity_registry.h"
#include "services/commands/activity_command.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

struct ActivityEntry;
struct ScreenNotes;
class EventState;
class GiftPacks;
class MergeState;
class PersonalShop;
class RankTips;
class TimedOffers;
class VipGifts;

/// The activity column and the welfare tiles are out of date. An entry that retires sends it from its hook; it also
/// follows, once a frame at most, whatever else they are built from: the server's state, a time that has come, a badge
/// that has been seen.
inline constexpr Event<> loadTestLeftAct{"loadTestLeftAct"};

/// The limited-time gift that ends first.
struct LimitGiftTime {
    std::string text;  ///< the time left
    double dc = 0;
};

/// The client's one place for timed events and paid offers: the registry of what is open, the badges and gates that
/// screens ask for, and the entries that lead to it all. The state of the offers is kept by topic.
class ActivityProxy final : public Proxy, public ActivityRegistry {
public:
    static constexpr std::string_view kPath = "game.activity.ActivityProxy";

    /// The arguments of `ActivityCommand::openActView` that may be rerouted.
    struct Route {
        double type = 0;
        double id = 0;
        OpenActParams params;

        bool operator==(const Route&) const = default;
    };

    /// From here on it follows the server's state by itself.
    ActivityProxy();
    ~ActivityProxy() override;

    ScreenNotes& notes() const;
    TimedOffers& offers() const;
    EventState& events() const;
    GiftPacks& giftPacks() const;
    VipGifts& vipGifts() const;
    PersonalShop& personalShop() const;
    RankTips& rankTips() const;
    MergeState& merge() const;

    // Entries (see activity_entry.h), built anew on every call and sorted

    std::vector<std::shared_ptr<ActivityEntry>> getLeftAct();
    std::vector<std::shared_ptr<ActivityEntry>> getPermanentPool();
    /// The badge of the way into the welfare page.
    bool getPermanentRed();
    /// Sends `loadTestLeftAct` on the next frame, once however often it is called.
    void invalidateEntries();

    // Badges that the player clears by looking: once, or for the day

    double curUid() const;
    void pushCommonActRed(std::string_view key);
    std::string getCommonActRed(std::string_view key) const;
    bool isRedCommonAct(std::string_view key) const;
    void pushCommonActDayRed(std::string_view key);
    std::string getCommonActDayRed(std::string_view key) const { return getCommonActRed(key); }
    bool isDayRedCommonAct(std::string_view key) const;
    void pushBraveHeartRed() { pushCommonActRed(kBraveHeartKey); }
    std::string getBraveHeartRed() const { return getCommonActRed(kBraveHeartKey); }
    bool isRedBraveHeart() const { return isRedCommonAct(kBraveHeartKey); }
    bool mAct1633_GetHomeRed() const;

    // Gates

    /// Whether the area switch lists this server.
    bool getCommonArea(std::string_view key) const;
    bool getCommonCloseArea(std::string_view key) const { return !getCommonArea(key); }
    /// Whether a page may open by itself: the home or city screen is on top and no guide holds it.
    bool mCommon_HomeCityCanOpen() const;
    /// The activity whose screen really opens. A way to the city wall through a siege also marks the caller's own
    /// `params`, which the route then carries.
    Route changeOpenActView(double type, double id, OpenActParams& params) const;

    /// Among the gifts of that type which are shown on that thing; type 1 is shown on heroes.
    std::optional<LimitGiftTime> getLimitGiftTimeByData(double type, double id) const;

private:
    struct Topics;

    static constexpr std::string_view kBraveHeartKey = "actBraveHeartRed_";

    void noteSeen(std::string_view key, std::string_view text);

    std::unique_ptr<Topics> topics_;
    bool refreshDue_ = false;
};

}  // namespace kingdom
