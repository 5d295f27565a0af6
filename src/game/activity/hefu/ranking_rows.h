#pragma once

#include <functional>

namespace kingdom {

class Node;
struct SCT_ScbhdTask;
struct SCT_Scbhdrwd;
struct SCT_Scblist;

/// The three kinds of row on the ranking page. The first two take a fresh row and give it its height.
namespace hefu {

void setProgressItem(Node& row, const SCT_ScbhdTask& task, bool isClaimed, double score, std::function<void()> claim);
/// The prize of a range of ranks.
void setItem2(Node& row, const SCT_Scbhdrwd& tier);
/// A line of the leaderboard; the row may be a recycled one.
void setItem(Node& row, const SCT_Scblist& entry, double meRid);

}  // namespace hefu
}  // namespace kingdom
