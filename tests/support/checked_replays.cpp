#include <gtest/gtest.h>

#include "engine/director.h"

namespace kingdom {
namespace {

/// Every test program checks each frame that a director writes again in place against one built in full.
class CheckedReplays : public testing::Environment {
public:
    void SetUp() override { Director::checkReplays(true); }
};

[[maybe_unused]] testing::Environment* const kCheckedReplays = testing::AddGlobalTestEnvironment(new CheckedReplays);

}  // namespace
}  // namespace kingdom
