/*
 * Answers questions about the player's alliance from the member record in the state tree, and
 * turns battle report texts into messages. It holds no data of its own.
 */
#include "services/union_proxy.h"

#include "base/number.h"
#include "base/value.h"
#include "catalog/lang.h"
#include "protocol/records/club.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {

const SCT_SMemberInfo* UnionProxy::memberInfo() const {
    return dorv().state().find(sc::club.memberInfo);
}

bool UnionProxy::leadsAlliance() const {
    // Until the record has arrived the post counts as 0, which is neither leader nor deputy.
    const int post = memberInfo() ? toInt(memberInfo()->post) : 0;
    return post == Leader || post == Deputy;
}

FuncVO UnionProxy::getFuncVO() const {
    return dorv().getProxy<UniverseProxy>().getFuncVO(FunctionId::alliance);
}

std::optional<BattleReport> UnionProxy::execRepAnalyse(std::string_view text) {
    const ParsedValue report = parseValue(text);
    const auto ours = report.view()["name"].text();
    const auto theirs = report.view()["fname"].text();
    // Both names are required. A missing `win` reads as a defeat, a missing `num` as 1.
    if (!ours || !theirs) return std::nullopt;
    const bool won = report.view()["win"].number() == 1;
    return BattleReport{lang(won ? "union.reportWon" : "union.reportLost", *ours, *theirs),
                        report.view()["num"].numberOr(1), won ? 1 : 0};
}

}  // namespace kingdom
