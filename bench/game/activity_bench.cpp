/*
 * Times filing a list of 50 or 500 activities into `ActivityProxy` and then asking it for two of
 * its collections.
 */
#include <benchmark/benchmark.h>

#include "game/activity/activity_entry.h"
#include "game/activity/activity_proxy.h"
#include "protocol/records/activity_list.h"
#include "services/shortcuts.h"
#include "support/app/game.h"

namespace kingdom {
namespace {

/// The veteran's own activities, filled up with others: half share a few types, half have a type of their own.
RecordList<SCT_Shdallinfo> activityList(std::size_t count) {
    RecordList<SCT_Shdallinfo> list = stateOf(sc::huodonglist.all);
    const double end = serverTime() + 3600;
    // The size is tested, not the index, because the list starts with the veteran's own records:
    // they count towards `count`, and none is added if there are already enough.
    for (int index = 0; list.size() < count; ++index) {
        const double id = 5000 + index;
        // Index 1 gives id 5001 with type 5001, while 0, 2 and 4 give the shared types 2, 4 and 3.
        list.add({.id = id,
                  .eTime = end,
                  .showTime = end,
                  .type = index % 2 ? id : 2.0 + index % 3,
                  .news = index % 5 ? 0.0 : 1.0,
                  .cd = {.next = end, .label = "huodong_" + std::to_string(5000 + index) + "_ltime"}});
    }
    return list;
}

void fileAndBuild(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    ActivityProxy& activities = proxy<ActivityProxy>();
    // Built once, after the game whose state it starts from, so each pass files the same records.
    const RecordList<SCT_Shdallinfo> list = activityList(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        activities.loadOpenActivities(list);
        benchmark::DoNotOptimize(activities.getLeftAct());
        benchmark::DoNotOptimize(activities.getPermanentPool());
    }
}
BENCHMARK(fileAndBuild)->Name("Activity/FileAndBuild")->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
