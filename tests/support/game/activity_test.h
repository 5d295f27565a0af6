#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "base/number.h"
#include "engine/scene/node.h"
#include "game/activity/activity_entry.h"
#include "game/activity/activity_proxy.h"
#include "protocol/records/activity_list.h"
#include "services/shortcuts.h"
#include "support/app/client_test.h"

namespace kingdom {

/// A client whose state the test writes itself. In its JSON, `@+60` and `@-5` are seconds from the start of the test.
class ActivityTest : public ClientTest {
protected:
    ActivityTest() {
        open("");
        give(R"({"sevenSign": {"countdown": 0}, "order": {"rshop": []}})");
        switches("{}");
    }

    /// Replaces the fields that `groups` names, as an answer would.
    void give(std::string_view groups) { EXPECT_TRUE(dorv().state().set(withTimes(groups))) << groups; }
    /// Replaces the activity list; `records` is without its brackets.
    void open(const std::string& records) { give(R"({"huodonglist": {"all": [)" + records + "]}}"); }
    void switches(std::string_view json) {
        give(R"({"derail": {"list": {"switch": )" + AnyValue(std::string(json)).json() + "}}}");
    }
    void reachTask(int id) { give(R"({"task": {"tmain": {"id": )" + std::to_string(id) + "}}}"); }
    /// Sets the clock without running a frame.
    void at(double seconds) { clocks().device = startOfDevice_ + seconds; }

    /// The record of an activity that runs for another 1000 seconds and is shown for 2000.
    static std::string running(double type, double id, int news = 0) {
        return R"({"eTime": @+1000, "showTime": @+2000, "type": )" + numberText(type) + R"(, "id": )" + numberText(id) +
               R"(, "news": )" + std::to_string(news) + "}";
    }

    static std::vector<double> idsOf(const ActivityList& list) {
        std::vector<double> ids;
        for (const Activity& activity : list) ids.push_back(activity->id);
        return ids;
    }

    ActivityProxy& activities = proxy<ActivityProxy>();
    const double start = serverTime();

private:
    std::string withTimes(std::string_view json) const {
        std::string text(json);
        for (std::size_t mark; (mark = text.find('@')) != std::string::npos;) {
            std::size_t length = 0;
            const double offset = std::stod(text.substr(mark + 1), &length);
            text.replace(mark, length + 1, numberText(start + offset));
        }
        return text;
    }

    const double startOfDevice_ = deviceTime();
};

}  // namespace kingdom
