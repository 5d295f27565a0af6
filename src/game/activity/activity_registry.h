#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kingdom {

struct SCT_Shdallinfo;
template <class T>
class RecordList;

/// An open activity: the server's own record (in "protocol/records/activity_list.h"), not a copy.
using Activity = std::shared_ptr<const SCT_Shdallinfo>;
using ActivityList = std::vector<Activity>;
using ActivitiesById = std::map<double, Activity>;
using ActivitiesByType = std::map<double, ActivitiesById>;

/// The time stamps of an activity's record.
enum class ActTime { sTime, eTime, showTime, yueTime, yushowTime };

/// The activities that the server reports open, filed by type and id, and the time that they have left. Pointers into
/// it last until the next filing or removal. Lists are in the order of type and id.
class ActivityRegistry {
public:
    struct TimeLeft {
        std::string text;               ///< empty when the activity is not open
        std::optional<double> seconds;  ///< negative once it is over
    };

    static constexpr double kJustEndedSeconds = 180;

    ActivitiesByType openActivities;
    ActivitiesByType filterActivities;      ///< held apart, under the one type `ActivityType::filtered`
    std::vector<double> hideList;           ///< ids that are never filed
    ActivityList limitActivities;           ///< the open ones of a few ranking races
    ActivityList sortByRedAct;              ///< the limited-time activities, largest badge counter first
    std::set<double> littleGameUpdateList;  ///< the mini-games that are run from the package

    // Filing

    void loadOpenActivities(const RecordList<SCT_Shdallinfo>& list);
    /// Drops the `types`, and of each other type at most one of the `ids`. Those dropped are taken out of `ids`.
    void removeTimeOutActivity(std::set<double>& ids, const std::set<double>& types = {});
    void sortLimitAct();
    void addListtleLocal();

    // Look-ups; a pointer is null for what is not open

    const SCT_Shdallinfo* findActivity(double type, double id) const;
    /// Under whatever type.
    const SCT_Shdallinfo* getActivityInfo(double id) const;
    const ActivitiesById* getActivityType(double type) const;
    const ActivitiesById* getChristmasVo() const;
    const ActivitiesById* getNewChristmasVo() const;
    const ActivitiesById* getAvsIcIcVo() const;
    ActivityList getAutoOpenActivityInfo() const;
    ActivityList getLittleGameList() const;
    ActivityList getAllKuaFu() const;
    /// One of the open cross-server events, or none.
    ActivityList getHaveKuaFu() const;

    // Time

    bool isInTime(double time) const;
    /// Whether it ended no more than `window` seconds ago.
    bool isActivityEndInTime(double type, double id, double window = kJustEndedSeconds) const;
    /// By the device's clock.
    bool getHitMonsterActivityClose() const;

    /// "1D 01:01:01". A fraction counts as a whole second, and less than 0 as 0.
    static std::string showTime(double seconds);
    /// "25:01:01".
    static std::string showTime_2(double seconds);
    /// "1D " from a day on, else "01:01:01"; nothing for 0 or less.
    static std::optional<std::string> showTime_3(double seconds);

    /// What is left of the record's countdown, as `showTime` and as `showTime_2`.
    TimeLeft getActTime(double type, double id) const;
    TimeLeft getActTime_2(double type, double id) const;
    /// The same as the clock words it. This and the following give nothing once the time has come.
    std::optional<std::string> getOpenActTime(double type, double id) const;
    std::optional<std::string> getAnyActTime(ActTime key, double type, double id) const;
    std::optional<std::string> getShowActTime(double type, double id) const;
    /// Appends the activity while its showing period runs.
    void pushShowActivitys(ActivityList& list, double type, double id) const;

    /// Until the end of the siege's preparation, of the siege and of its bout. `key` is 1 for the second siege.
    std::optional<std::string> getCrossUnionBeforeTime(int key = 0) const;
    std::optional<std::string> getCrossUnionActTime(int key = 0) const;
    std::optional<std::string> getCrossUnionBattleTime(int key = 0) const;

private:
    void file(const Activity& activity);
    ActivityList listOfType(double type) const;
    /// 0 when it is not open.
    double secondsUntil(ActTime key, double type, double id) const;
};

}  // namespace kingdom
