/*
 * Checks how a number becomes an int within a named range, and what is logged when it does not
 * fit.
 */
#include "base/whole_number.h"

#include <gmock/gmock.h>

#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::ElementsAre;

TEST(IntWithin, GivesTheIntOrNothingAndNamesThePlaceButNotTheValue) {
    const LogCapture log;
    // The limit itself still passes, and quietly.
    EXPECT_EQ(intWithin(40001, whole::count(40001), "user.guide.gnew"), 40001);
    EXPECT_EQ(intWithin(2147483647, whole::id, "hero.heroList.id"), 2147483647);
    EXPECT_THAT(log.lines(), testing::IsEmpty());

    // One past the limit and one below the first id: each gives nothing and logs one line.
    EXPECT_EQ(intWithin(40002, whole::count(40001), "user.guide.gnew"), std::nullopt);
    EXPECT_EQ(intWithin(0, whole::id, "hero.heroList.id"), std::nullopt);
    EXPECT_THAT(log.lines(), ElementsAre(R"("user.guide.gnew" is no count from 0 to 40001)",
                                         R"("hero.heroList.id" is no id from 1 to 2147483647)"));
}

}  // namespace
}  // namespace kingdom
