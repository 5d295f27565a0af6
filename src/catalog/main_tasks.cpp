/*
 * Reads main tasks from the configuration table of the chosen version and turns a task into its
 * target and its message. Both depend on whether the task asks for a hero's level, since the `set`
 * of such a task begins with the hero.
 */
#include "catalog/main_tasks.h"

#include <iterator>

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "catalog/things.h"

namespace kingdom {
namespace {

constexpr std::string_view kTables[] = {"mainTask", "mainTask2", "mainTask3", "mainTask4"};

bool asksForHeroLevel(ValueView task) {
    return task["type"].intOr(0) == static_cast<int>(MainTaskType::HeroLevel);
}

}  // namespace

// A number outside 1 to 4 becomes 2 here, so table() can use version_ - 1 as an index without a
// check.
MainTaskChain::MainTaskChain(int version)
    : version_(version >= 1 && version <= std::ssize(kTables) ? version : kDefaultVersion) {}

std::string_view MainTaskChain::table() const {
    return kTables[version_ - 1];
}

ValueView MainTaskChain::getTaskConfById(int id) const {
    return getConf(table(), "id", id);
}

int MainTaskChain::mGetMainTaskFirst4Id() const {
    const ValueView tasks = getConf(table());
    for (std::size_t position = 0; position < tasks.size(); ++position) {
        if (asksForHeroLevel(tasks[position])) return tasks[position]["id"].intOr(0);
    }
    return 0;
}

double mainTaskTarget(ValueView task) {
    // With a `set` of 12 and 30, a hero task's target is level 30; for other types it is the first
    // number.
    return task["set"][asksForHeroLevel(task) ? 1 : 0].numberOr(0);
}

std::string mainTaskMessage(ValueView task) {
    const std::string key = task["msg"].textOr("");
    if (!asksForHeroLevel(task)) return lang(key, mainTaskTarget(task));
    const ValueView hero = getThingConf(ThingKind::hero, task["set"][0].intOr(0));
    return lang(key, tools::setLangForConf(hero["name"]), mainTaskTarget(task));
}

}  // namespace kingdom
