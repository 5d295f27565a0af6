#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "engine/scene/node.h"

namespace kingdom {

class Texture;

/// What a particle file says. Lengths are points, times seconds, and angles degrees.
struct ParticleSettings {
    /// Each particle draws its own value from `mean` plus or minus `variance`.
    struct Range {
        float mean = 0;
        float variance = 0;
    };

    std::shared_ptr<Texture> texture;
    Blend blend;
    float duration = -1;  ///< of the emission; below 0 for ever
    float rate = 0;       ///< particles a second
    int burst = 0;        ///< particles at the start, of which at most `ParticleSystem::kMostParticles` are born
    Range life;
    Range x, y;
    Range angle;  ///< anticlockwise from the right
    Range speed;
    Range spin;
    Range startSize, endSize;
    Vec2 gravity;
    Color startColor, endColor;
};

/// Small pictures that are born about the node's origin, fly, change colour and size, and die.
/// They move with the node and take its tint, opacity and blend factors, which start as those of the file.
class ParticleSystem final : public Node {
public:
    static constexpr std::size_t kMostParticles = 1000;

    /// Emitting. Null, with a log line, when the property list or its picture is missing or malformed.
    static std::unique_ptr<ParticleSystem> create(std::string_view path);

    explicit ParticleSystem(ParticleSettings settings);

    /// Ends the emission; the living particles fly on.
    void stop() { emitting_ = false; }
    void restart();
    std::size_t particleCount() const { return particles_.size(); }
    /// Whether the node removes itself once the emission has ended and the last particle has died. Starts off.
    void setAutoRemoveOnFinish(bool removes) { removesItself_ = removes; }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<ParticleSystem>(*this); }
    void onEnter() override { setTicking(true); }
    void tick(double dt) override;
    void draw(DrawList& list, const DrawState& state) override;

private:
    /// How it was born, and its age: everything else follows from these.
    struct Particle {
        float age;
        float life;
        Vec2 start;
        Vec2 velocity;
        float spin;
        float startSize;
        float endSize;
    };

    void emit(double seconds);
    void spawn(float age);
    float choose(ParticleSettings::Range range);

    ParticleSettings settings_;
    Random random_;
    std::vector<Particle> particles_;
    double elapsed_ = 0;
    double owed_ = 0;  // the share of a particle that the rate has built up
    bool emitting_ = true;
    bool removesItself_ = false;
};

}  // namespace kingdom
