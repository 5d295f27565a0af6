/*
 * Reads the main quest from the state tree on each call and announces a new `tmain` record as
 * `upMainTask`. Task rows are looked up in the chain of the quest version that the state names.
 */
#include "services/main_task_proxy.h"

#include "base/number.h"
#include "protocol/records/system.h"
#include "protocol/records/task.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {

MainTaskProxy::MainTaskProxy() {
    dorv().state().subscribe(sc::task.tmain, *this, [this] { update(upMainTask); });
}

const SCT_Stmain* MainTaskProxy::taskInfo() const {
    return dorv().state().find(sc::task.tmain);
}

double MainTaskProxy::taskId() const {
    return taskInfo() ? taskInfo()->id : 0;
}

MainTaskChain MainTaskProxy::chain() const {
    // Built anew on each call, so a changed version counts from the next lookup on.
    return MainTaskChain(toInt(dorv().state().get(sc::task.taskType).type));
}

ValueView MainTaskProxy::getTaskConfById(double id) const {
    return chain().getTaskConfById(toInt(id));
}

double TaskProxy::zeroTime() const {
    // The same field from which the login code schedules its request for the new day.
    return dorv().state().get(sc::system.sys).nextTime;
}

}  // namespace kingdom
