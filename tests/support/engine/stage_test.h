#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/base/log_capture.h"
#include "support/engine/stage.h"

namespace kingdom {

/// The fixture of the engine's tests.
class StageTest : public testing::Test, public Stage {
protected:
    using Stage::Stage;

    LogCapture log;
};

/// `EXPECT_THAT(pixel({10, 10}), IsColor(kWhite))`
MATCHER_P(IsColor, expected, "") {
    return isNear(arg, expected);
}

}  // namespace kingdom
