/*
 * Reads a particle effect from a property list, then emits, ages and draws its particles. A
 * particle keeps its birth values and its age, and draw works out place, turn, size and colour
 * from them. The burst and the steady rate both create particles through spawn, which holds the
 * limit on how many live at once. Each tick ages and removes the old particles before it emits new
 * ones.
 */
#include "engine/animation/particle_system.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/render/draw_list.h"
#include "engine/render/property_list.h"
#include "engine/render/texture.h"
#include "engine/text/text_style.h"

namespace kingdom {
namespace {

// Numbers of a file are clamped to this size, which also keeps the burst within an int when it is
// cast.
constexpr double kLargestNumber = 1e5;
// No more particles than this live at once, so a larger burst could only be drawn and thrown away, at a cost that
// grows with the number; the effects that are made burst tens of particles, or a few hundred at the most.
constexpr int kLargestBurst = static_cast<int>(ParticleSystem::kMostParticles);

/// Gives what is wrong with the file, or the empty text.
std::string_view readSettings(ValueView file, ParticleSettings& settings) {
    const auto number = [file](std::string_view key, double fallback) {
        return static_cast<float>(std::clamp(file[key].numberOr(fallback), -kLargestNumber, kLargestNumber));
    };
    // A range named life is read from the keys "life" and "lifeVariance"; a key that is absent
    // counts as 0.
    const auto range = [&number](const std::string& key) {
        return ParticleSettings::Range{number(key, 0), number(key + "Variance", 0)};
    };
    const auto startColor = parseHexColor(file["startColor"].textOr("#ffffff"));
    const auto endColor = parseHexColor(file["endColor"].textOr("#ffffff00"));
    if (!startColor || !endColor) return "a colour is not #rrggbb or #rrggbbaa";

    settings = {
        .blend = {file["blendSource"].intOr(Blend::kSourceAlpha),
                  file["blendDestination"].intOr(Blend::kOneMinusSourceAlpha)},
        .duration = number("duration", -1),
        .rate = std::max(number("rate", 0), 0.0f),
        .burst = static_cast<int>(number("burst", 0)),
        .life = range("life"),
        .x = range("x"),
        .y = range("y"),
        .angle = range("angle"),
        .speed = range("speed"),
        .spin = range("spin"),
        .startSize = range("startSize"),
        .endSize = range("endSize"),
        .gravity = {number("gravityX", 0), number("gravityY", 0)},
        .startColor = *startColor,
        .endColor = *endColor,
    };
    // Only the mean is tested here. A variance may still take a single life to 0 or below, and
    // spawn then drops that particle.
    if (settings.life.mean <= 0) return "\"life\" is not above 0";
    return file["texture"].text() ? "" : "it names no \"texture\"";
}

Color between(Color from, Color to, float share) {
    const auto channel = [share](float a, float b) { return std::lerp(a, b, share); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

}  // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::create(std::string_view path) {
    Director& director = Director::current();
    const auto content = director.files().read(path, FileKind::Animation);
    if (!content) {
        logMissing("Particle file {} does not exist", path);
        return nullptr;
    }
    const ParsedValue file = parsePropertyList(*content);
    ParticleSettings settings;
    // The settings are read only from a list that parsed; otherwise the parser's own message is
    // the fault.
    if (const std::string_view fault = file ? readSettings(file.view(), settings) : file.error; !fault.empty()) {
        logWarning("Particle file {} is malformed: {}", path, fault);
        return nullptr;
    }
    // Only a warning: the effect is still made, and restart cuts the burst to the limit.
    if (file.view()["burst"].numberOr(0) > kLargestBurst) {
        logWarning("Particle file {} bursts more than {} particles, the most that it shows", path, kLargestBurst);
    }
    settings.texture = director.textures().load(file.view()["texture"].textOr(""));
    return settings.texture ? std::make_unique<ParticleSystem>(std::move(settings)) : nullptr;
}

// A generator of its own keeps the game's random numbers independent of how long an effect has run.
ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings_(std::move(settings)), random_(Director::current().random().next()) {
    setBlend(settings_.blend);
    // Reserves for the most that should live at once. A rate of 50 with a life of 2 plus or minus
    // 0.5 and no burst gives 50 * 2.5 + 1 = 126 places.
    const float longestLife = settings_.life.mean + std::abs(settings_.life.variance);
    const float most = static_cast<float>(std::max(settings_.burst, 0)) + settings_.rate * longestLife + 1;
    particles_.reserve(static_cast<std::size_t>(std::min<float>(most, kMostParticles)));
    restart();
}

void ParticleSystem::restart() {
    particles_.clear();
    elapsed_ = owed_ = 0;
    emitting_ = true;
    for (int count = 0; count < std::clamp(settings_.burst, 0, kLargestBurst); ++count) spawn(0);
}

void ParticleSystem::tick(double dt) {
    for (Particle& particle : particles_) particle.age += static_cast<float>(dt);
    // Done before emitting, so that the dead make room under the limit, and so that newborns,
    // whose age already counts their part of this frame, are not aged twice.
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    if (emitting_) emit(dt);
    // The last step of the tick, so that no member is touched after the removal.
    if (removesItself_ && !emitting_ && particles_.empty()) removeFromParent();
}

void ParticleSystem::emit(double seconds) {
    // The last frame emits only for the time that is left: with a duration of 1 and 0.95 elapsed,
    // a frame of 0.1 emits for 0.05. A duration of 0 leaves just the burst.
    if (settings_.duration >= 0 && elapsed_ + seconds >= settings_.duration) {
        seconds = settings_.duration - elapsed_;
        emitting_ = false;
    }
    elapsed_ += seconds;
    // What is left below 1 carries over to the next frame, and the cap bounds the loop after a
    // long one. With a rate of 20, 0.5 owed and a frame of 0.1, 2.5 are owed: two are born, aged
    // 0.075 and 0.025, and 0.5 stays owed.
    owed_ = std::min<double>(owed_ + seconds * settings_.rate, kMostParticles);
    // Each is born at its own moment of the frame, so that a long frame makes no clump.
    while (owed_ >= 1) spawn(static_cast<float>(--owed_ / settings_.rate));
}

void ParticleSystem::spawn(float age) {
    const float life = choose(settings_.life);
    // A particle that would already be dead is not born, so draw can divide by the life and gets a
    // share below 1.
    if (age >= life || particles_.size() == kMostParticles) return;
    const float angle = toRadians(choose(settings_.angle));
    // Values in braces are evaluated from left to right, so the order of the fields fixes which
    // random number each one gets.
    particles_.push_back({age,
                          life,
                          {choose(settings_.x), choose(settings_.y)},
                          Vec2(std::cos(angle), std::sin(angle)) * choose(settings_.speed),
                          choose(settings_.spin),
                          choose(settings_.startSize),
                          choose(settings_.endSize)});
}

float ParticleSystem::choose(ParticleSettings::Range range) {
    // Spreads evenly about the mean: for 10 plus or minus 4, a unit of 0.75 gives 10 + 4 * 0.5 =
    // 12.
    return range.mean + range.variance * static_cast<float>(2 * random_.unit() - 1);
}

void ParticleSystem::draw(DrawList& list, const DrawState& state) {
    const Rect whole(Vec2{}, settings_.texture->size());
    DrawState placed = state;
    for (const Particle& particle : particles_) {
        const float age = particle.age;
        const float share = age / particle.life;
        // Variance can make a size negative, which is drawn as 0.
        const float size = std::max(std::lerp(particle.startSize, particle.endSize, share), 0.0f);
        // Motion under constant acceleration, taken from the birth and not summed tick by tick, so
        // the path does not depend on the frame rate. A speed of 100 against a gravity of -200 is
        // back at the start after 1 second.
        const Vec2 position = particle.start + particle.velocity * age + settings_.gravity * (age * age / 2);
        placed.transform = state.transform * Affine::placing(position, particle.spin * age);
        placed.color = state.color * between(settings_.startColor, settings_.endColor, share);
        list.addPicture(placed, *settings_.texture, whole, {-size / 2, -size / 2, size, size});
    }
}

}  // namespace kingdom
