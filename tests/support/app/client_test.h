#pragma once

#include <gmock/gmock.h>

#include "support/app/game.h"
#include "support/base/log_capture.h"

namespace kingdom {

/// A base class, so that the log is captured before the client starts.
struct LogCaptureOwner {
    LogCapture log;
};

/// The fixture of tests that need a whole client. A test fails when it leaves anything missing (a text key, glyph,
/// picture, layout node or command) in the log, unless it has cleared the log.
///
///     struct ChatTest : ClientTest { ChatTest() : ClientTest({.scenario = "veteran"}) {} };
class ClientTest : public testing::Test, public LogCaptureOwner, public Game {
protected:
    explicit ClientTest(ClientOptions options = {.scenario = "fresh"}) : Game(std::move(options)) {}

    void TearDown() override { EXPECT_THAT(log.missing(), testing::IsEmpty()); }
};

}  // namespace kingdom
