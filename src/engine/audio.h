#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kingdom {

class Files;

/// What makes the noise. Paths are full ones; a file that cannot be decoded is logged.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    virtual void playEffect(const std::string& fullPath) = 0;
    virtual void stopEffects() = 0;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
};

/// The machine's sound output, or null when it has none.
std::unique_ptr<SoundDevice> openSoundDevice();

/// Sound effects and one piece of music. Without a device it is quiet, but still logs a file that is missing.
class Audio {
public:
    explicit Audio(const Files& files, std::unique_ptr<SoundDevice> device = nullptr);

    void setDevice(std::unique_ptr<SoundDevice> device);

    /// Plays over whatever is sounding. False when the file is missing.
    bool playEffect(std::string_view path);
    void stopEffects();

    /// Replaces the music; asking for the piece that is looping already does not start it again.
    bool playMusic(std::string_view path, bool loop = true);
    void stopMusic();

    void setEffectsEnabled(bool enabled);
    /// Looping music that was asked for in the meantime starts when this is switched on.
    void setMusicEnabled(bool enabled);

private:
    std::optional<std::string> locate(std::string_view path) const;
    void resumeMusic();

    const Files& files_;
    std::unique_ptr<SoundDevice> device_;
    std::string loopingMusic_;  // full path, or empty
    bool effectsEnabled_ = true;
    bool musicEnabled_ = true;
};

}  // namespace kingdom
