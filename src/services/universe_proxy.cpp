#include "services/universe_proxy.h"

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {

FuncVO UniverseProxy::getFuncVO(int id) const {
    const ValueView row = getConf("iconOpen", "id", id);
    const double level = row["level"].numberOr(0);
    const std::string title = tools::setLangForConf(row["title"]);
    return {dorv().getProxy<PlayerProxy>().level() >= level, title, lang("iconOpen.errtype2_1", level, title)};
}

}  // namespace kingdom
