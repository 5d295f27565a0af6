/*
 * Looks servers up by id in the state tree's lists.
 */
#include "services/baner_proxy.h"

#include "protocol/records/system.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {

// `server_list` is searched first and wins if both hold the id; only id and name are filled.
std::optional<ListedServer> BanerProxy::getServerByID(double id) const {
    for (const auto& list : {sc::system.server_list, sc::system.his_server_list}) {
        if (const SCT_Server* server = dorv().state().get(list).find(id)) return ListedServer{server->id, server->name};
    }
    return std::nullopt;
}

}  // namespace kingdom
