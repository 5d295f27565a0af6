#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace kingdom {

class ActionRunner;
class AnimationLibrary;
class Audio;
class Clocks;
class DrawList;
class Files;
class FontCache;
class FrameRecord;
class GlyphAtlas;
class Input;
class LayoutLibrary;
class KeyValueStore;
class Node;
class Random;
class Renderer;
class Scheduler;
class ShaderCache;
class SpriteFrameCache;
class TextureCache;
struct Image;

inline constexpr Size kDesignSize{750, 1334};
inline constexpr double kFrameInterval = 1.0 / 60;
/// Frames written again in place, one after another, after which the game builds the next such frame in full as well
/// and draws that where the two differ: a frame drawn wrong lasts at most this long, two seconds at 60 frames a
/// second. Checked every 60 frames, the frame of 10,000 moving nodes took about a tenth longer.
inline constexpr std::uint64_t kReplaysBetweenChecks = 120;

/// The canvas for a screen of that many pixels: 750 wide, and as high as its aspect asks but at least 1334.
Size canvasSizeFor(Size screen);

/// Design points at the top and bottom of the canvas that a notch or a system bar covers.
struct Insets {
    float top = 0;
    float bottom = 0;
};

struct DirectorOptions {
    Size size = kDesignSize;
    Insets insets;
    /// The user's data folder. It must be given.
    std::string userDir;
    /// Where the assets lie; when empty, beside the program.
    std::string packagedDir;
};

/// The engine of one client: the scene, the frame loop's steps and the services that nodes use.
/// It needs neither a window nor a graphics context until something asks for pixels.
class Director {
public:
    /// Becomes the current director for as long as it lives.
    Director(Clocks& clocks, Random& random, DirectorOptions options);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    /// The newest living director. There must be one.
    static Director& current();
    static bool exists();

    Size size() const { return options_.size; }
    Insets insets() const { return options_.insets; }
    Clocks& clocks() const { return clocks_; }
    Random& random() const { return random_; }

    Node& scene() const { return *scene_; }
    Scheduler& scheduler() const { return *scheduler_; }
    ActionRunner& actions() const { return *actions_; }
    Input& input() const { return *input_; }
    Files& files() const { return *files_; }
    KeyValueStore& store() const { return *store_; }
    Audio& audio() const { return *audio_; }
    TextureCache& textures() const { return *textures_; }
    SpriteFrameCache& spriteFrames() const { return *spriteFrames_; }
    AnimationLibrary& animations() const { return *animations_; }
    ShaderCache& shaders() const { return *shaders_; }
    FontCache& fonts() const { return *fonts_; }
    GlyphAtlas& glyphs() const { return *glyphs_; }
    LayoutLibrary& layouts() const { return *layouts_; }

    /// One frame: actions, then timers and per-frame updates, then the removed nodes are freed.
    void update(double dt);
    /// The number of updates begun, and the sum of their times in seconds.
    std::uint64_t frameCount() const { return frameCount_; }
    double time() const { return time_; }
    double frameInterval() const { return kFrameInterval; }

    /// Ends a subtree that has no parent as `Node::removeFromParent` would.
    void dispose(std::unique_ptr<Node> node);
    /// Removes and frees every node now. For shutting down, before the things that nodes refer to go.
    void clearScene();

    /// The scene as it stands, valid until it changes. Where only positions and looks changed since the last one,
    /// the last list is written again in place (`FrameRecord`), as a full rebuild would build it.
    const DrawList& buildDrawList();
    /// Whether the last list was written again in place, and how many of its quads that wrote to.
    bool replayedLastFrame() const { return replayed_; }
    std::size_t quadsWrittenLastFrame() const;
    /// What of the record that frames are written again from does not hold as kept: empty when all does.
    std::string faultOfRecord() const;
    /// Lists built since the director began, and how many of them were written again in place.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    std::uint64_t framesReplayed() const { return framesReplayed_; }
    /// From now on every director builds each list that it writes again in place a second time, in full, and stops
    /// the program with a message where the two differ. For tests and test runs: it doubles the cost of drawing.
    /// Otherwise, as in the game, only the frame that ends each run of `kReplaysBetweenChecks` replayed ones is built
    /// so too; where it differs, the full build is drawn and kept, and the first difference is logged as an error.
    static void checkReplays(bool checks);
    /// Frames that the game's own check found drawn wrong, and drew as built in full.
    std::uint64_t framesMended() const { return framesMended_; }

    /// The whole canvas, a pixel to a point, on black. Nothing, and a log line, when there is no way to draw.
    std::optional<Image> capture();
    /// `area` of the node's own coordinates with its subtree drawn on transparency, wherever the node stands.
    std::optional<Image> capture(Node& node, const Rect& area);
    [[nodiscard]] bool saveScreenshot(const std::string& pngPath);

    /// The window's renderer, or else one without a window, made on demand; null when that fails.
    Renderer* renderer();
    /// For the window, which brings its own.
    void setRenderer(std::unique_ptr<Renderer> renderer);

private:
    void freeRemovedNodes();
    /// What the list written again in place draws unlike one built in full, or of the record that does not hold:
    /// empty when all is well.
    std::string differenceFromFullBuild();
    void checkReplay();
    /// The game's check, for the frame just written again in place in `view`.
    void guardReplay(const Rect& view);

    Clocks& clocks_;
    Random& random_;
    DirectorOptions options_;
    std::uint64_t frameCount_ = 0;
    double time_ = 0;

    std::unique_ptr<Files> files_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteFrameCache> spriteFrames_;
    std::unique_ptr<AnimationLibrary> animations_;
    std::unique_ptr<ShaderCache> shaders_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<LayoutLibrary> layouts_;
    std::unique_ptr<DrawList> drawList_;
    std::unique_ptr<FrameRecord> frameRecord_;
    bool replayed_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesReplayed_ = 0;
    std::uint64_t replaysUnchecked_ = 0;  ///< replayed since the list was last built or checked in full
    std::uint64_t framesMended_ = 0;
    std::unique_ptr<DrawList> checkList_;  ///< made on the first check
    std::unique_ptr<Renderer> renderer_;
    bool rendererFailed_ = false;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionRunner> actions_;
    std::unique_ptr<Node> scene_;
    std::unique_ptr<Input> input_;
    std::vector<std::unique_ptr<Node>> removed_;
};

}  // namespace kingdom
