#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/log.h"
#include "base/string_tools.h"
#include "engine/audio.h"

namespace kingdom {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kStereo = 2;
constexpr int kBufferSamples = 1024;  // 23 ms: a click is heard with the press
constexpr int kAnyChannel = -1;
constexpr int kForever = -1;

struct MixerDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

/// Takes over an opened mixer. Files are decoded by their content, whatever their names end in.
class MixerSoundDevice final : public SoundDevice {
public:
    ~MixerSoundDevice() override {
        music_.reset();
        effects_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playEffect(const std::string& fullPath) override {
        const auto [entry, isNew] = effects_.try_emplace(fullPath);
        if (isNew) {
            entry->second.reset(Mix_LoadWAV(fullPath.c_str()));
            if (!entry->second) logUndecodable(fullPath);
        }
        if (entry->second) Mix_PlayChannel(kAnyChannel, entry->second.get(), 0);
    }

    void stopEffects() override { Mix_HaltChannel(kAnyChannel); }

    void playMusic(const std::string& fullPath, bool loop) override {
        music_.reset(Mix_LoadMUS_RW(SDL_RWFromFile(fullPath.c_str(), "rb"), SDL_TRUE));
        if (!music_) return logUndecodable(fullPath);
        Mix_PlayMusic(music_.get(), loop ? kForever : 1);
    }

    void stopMusic() override { music_.reset(); }

private:
    static void logUndecodable(const std::string& path) {
        logWarning("Sound {} cannot be played: {}", path, Mix_GetError());
    }

    StringMap<std::unique_ptr<Mix_Chunk, MixerDeleter>> effects_;  // null for a file that failed
    std::unique_ptr<Mix_Music, MixerDeleter> music_;
};

/// Discards what is written to standard error for as long as it lives.
class MutedStandardError {
public:
    MutedStandardError() {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0) return;
        if (saved_ >= 0) dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    MutedStandardError(const MutedStandardError&) = delete;
    MutedStandardError& operator=(const MutedStandardError&) = delete;

    ~MutedStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
};

/// Gives why the mixer does not open, or nothing when it has.
std::optional<std::string> openMixer() {
    // Each sound system that SDL tries and does not find prints complaints of its own.
    const MutedStandardError muted;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kStereo, kBufferSamples) == 0) return std::nullopt;
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
}

}  // namespace

std::unique_ptr<SoundDevice> openSoundDevice() {
    const std::optional<std::string> error = openMixer();
    if (!error) return std::make_unique<MixerSoundDevice>();
    logWarning("Playing without sound: {}", *error);
    return nullptr;
}

}  // namespace kingdom
