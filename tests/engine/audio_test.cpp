/*
 * Checks how Audio finds sound files and what it passes on to a SoundDevice. One test uses the
 * fixture's own audio, one puts a mock behind Audio to count calls, and one decodes real sounds
 * through openSoundDevice. Faults are judged by the lines they leave in the log.
 */
#include "engine/audio.h"

#include <cstdlib>

#include "engine/files.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

using AudioTest = StageTest;

struct MockDevice : SoundDevice {
    MOCK_METHOD(void, playEffect, (const std::string&), (override));
    MOCK_METHOD(void, stopEffects, (), (override));
    MOCK_METHOD(void, playMusic, (const std::string&, bool), (override));
    MOCK_METHOD(void, stopMusic, (), (override));
};

TEST_F(AudioTest, WithoutADeviceOnlyAMissingFileIsLogged) {
    EXPECT_TRUE(director.audio().playEffect("general/dianj.mp3"));
    EXPECT_FALSE(director.audio().playEffect("general/absent.mp3"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("general/absent.mp3")));
}

TEST_F(AudioTest, SwitchedOffItIsQuietAndLoopingMusicStartsOnceWhenSwitchedOn) {
    auto owned = std::make_unique<testing::NiceMock<MockDevice>>();
    // The reference is taken before ownership moves into Audio, which then keeps the mock alive
    // for the expectations below.
    MockDevice& device = *owned;
    Audio audio(director.files(), std::move(owned));
    dir.write("theme.mp3", "");
    EXPECT_CALL(device, playEffect).Times(0);
    EXPECT_CALL(device, playMusic).Times(0);
    audio.setEffectsEnabled(false);
    audio.setMusicEnabled(false);
    audio.playEffect("theme.mp3");
    audio.playMusic("theme.mp3");

    // The newest matching expectation wins in gMock, so this one replaces the ban above. Switching
    // on and asking again must together start the music exactly once.
    EXPECT_CALL(device, playMusic(EndsWith("/theme.mp3"), true)).Times(1);
    audio.setMusicEnabled(true);
    audio.playMusic("theme.mp3");
}

TEST_F(AudioTest, TheMixerDecodesBakedSoundsAndLogsADamagedOneOnce) {
    // SDL reads this variable when audio is opened, so it must be set first; the dummy driver
    // needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = openSoundDevice();
    ASSERT_TRUE(device);
    Audio audio(director.files(), std::move(device));
    audio.playEffect("general/dianj.mp3");
    audio.playMusic("general/reward.mp3");
    EXPECT_THAT(log.lines(), IsEmpty());

    dir.write("damaged.mp3", "not a sound at all");
    audio.playEffect("damaged.mp3");
    audio.playEffect("damaged.mp3");
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("damaged.mp3")));
}

}  // namespace
}  // namespace kingdom
