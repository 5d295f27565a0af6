#pragma once

#include "protocol/tolm_data.h"

/// The two trees of the protocol, each built anew with every default. `Table::as` gives their structs,
/// `SCT_SC` of "protocol/records/state_root.h" and `SCT_CS` of "protocol/records/request_root.h".
namespace kingdom::dorv_data {

using tolmData::metaType;
using tolmData::TYPE;

namespace sc {
/// A state tree: what the server tells the client.
inline tolmData::Table new_() {
    return tolmData::makeDataTable(tolmData::stateRootType());
}
}  // namespace sc

namespace cs {
/// A request tree: the parameter template of every request.
inline tolmData::Table new_() {
    return tolmData::makeLiteTable(tolmData::requestRootType());
}
}  // namespace cs

}  // namespace kingdom::dorv_data
