/*
 * Turns sound paths into full ones and passes them to a device, which may be absent. The looping
 * piece is remembered in loopingMusic_ even while music is off or there is no device, and
 * resumeMusic starts it once both allow.
 */
#include "engine/audio.h"

#include "base/log.h"
#include "engine/files.h"

namespace kingdom {

Audio::Audio(const Files& files, std::unique_ptr<SoundDevice> device) : files_(files), device_(std::move(device)) {}

void Audio::setDevice(std::unique_ptr<SoundDevice> device) {
    device_ = std::move(device);
    resumeMusic();
}

bool Audio::playEffect(std::string_view path) {
    const auto file = locate(path);
    if (file && device_ && effectsEnabled_) device_->playEffect(*file);
    return file.has_value();
}

void Audio::stopEffects() {
    if (device_) device_->stopEffects();
}

bool Audio::playMusic(std::string_view path, bool loop) {
    const auto file = locate(path);
    if (!file) return false;
    if (loop && *file == loopingMusic_) return true;
    // A piece played once is not remembered: switching music off and on does not bring it back,
    // and asking for the earlier loop starts that afresh.
    loopingMusic_ = loop ? *file : std::string();
    if (device_ && musicEnabled_) device_->playMusic(*file, loop);
    return true;
}

void Audio::stopMusic() {
    loopingMusic_.clear();
    if (device_) device_->stopMusic();
}

void Audio::setEffectsEnabled(bool enabled) {
    effectsEnabled_ = enabled;
    if (!enabled) stopEffects();
}

void Audio::setMusicEnabled(bool enabled) {
    // Without this, enabling music that is already on would start the looping piece again through
    // resumeMusic.
    if (enabled == musicEnabled_) return;
    musicEnabled_ = enabled;
    if (enabled) return resumeMusic();
    if (device_) device_->stopMusic();
}

std::optional<std::string> Audio::locate(std::string_view path) const {
    auto file = files_.fullPath(path, FileKind::Sound);
    if (!file && !files_.exists(path)) logLine(absentFileLevel(path), fmt::format("Sound {} does not exist", path));
    return file;
}

void Audio::resumeMusic() {
    if (device_ && musicEnabled_ && !loopingMusic_.empty()) device_->playMusic(loopingMusic_, true);
}

}  // namespace kingdom
