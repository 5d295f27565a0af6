#include "services/union_proxy.h"

#include "base/number.h"
#include "protocol/records/club.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {

const SCT_SMemberInfo* UnionProxy::memberInfo() const {
    return dorv().state().find(sc::club.memberInfo);
}

bool UnionProxy::leadsAlliance() const {
    const int post = memberInfo() ? toInt(memberInfo()->post) : 0;
    return post == Leader || post == Deputy;
}

}  // namespace kingdom
