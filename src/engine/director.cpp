/*
 * Builds and owns the services of one engine and runs its frames. An update passes the time to
 * input, actions and scheduler and only then frees the nodes removed meanwhile. Drawing is
 * separate: the draw list is replayed from the frame record where possible, otherwise rebuilt from
 * the scene, and replays are compared with a full build from time to time. Living directors stand
 * in a shared list whose newest entry is the current one.
 */
#include "engine/director.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "base/paths.h"
#include "engine/action/action_runner.h"
#include "engine/animation/animation_library.h"
#include "engine/audio.h"
#include "engine/backend/image_file.h"
#include "engine/backend/renderer.h"
#include "engine/files.h"
#include "engine/input/input.h"
#include "engine/key_value_store.h"
#include "engine/render/draw_list.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/node.h"
#include "engine/scheduler.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/layout_library.h"

namespace kingdom {
namespace {

constexpr std::string_view kStoreFile = "store.json";

bool checksReplays = false;

/// Oldest first.
std::vector<Director*>& livingDirectors() {
    static std::vector<Director*> directors;
    return directors;
}

}  // namespace

// A screen of 1080 x 2400 gives 750 x 1667. One of 1536 x 2048 would give a height of 1000, which
// is raised to 1334. An empty screen gets the design size, which also avoids dividing by zero.
Size canvasSizeFor(Size screen) {
    if (screen.isEmpty()) return kDesignSize;
    const float height = std::round(kDesignSize.width * screen.height / screen.width);
    return {kDesignSize.width, std::max(kDesignSize.height, height)};
}

Director::Director(Clocks& clocks, Random& random, DirectorOptions options)
    : clocks_(clocks), random_(random), options_(std::move(options)) {
    // Registered before anything is built, so `current()` already gives this director while its
    // services are constructed. They are made in order of need: `files_` comes first, as many of
    // the others take a reference to it.
    livingDirectors().push_back(this);
    if (options_.packagedDir.empty()) options_.packagedDir = packagedDataDir();

    files_ = std::make_unique<Files>(options_.userDir, options_.packagedDir);
    store_ = std::make_unique<KeyValueStore>(files_->writablePath(kStoreFile));
    audio_ = std::make_unique<Audio>(*files_);
    textures_ = std::make_unique<TextureCache>(*files_);
    spriteFrames_ = std::make_unique<SpriteFrameCache>(*files_, *textures_);
    animations_ = std::make_unique<AnimationLibrary>(*files_, *textures_);
    shaders_ = std::make_unique<ShaderCache>(*this);
    fonts_ = std::make_unique<FontCache>(*files_);
    glyphs_ = std::make_unique<GlyphAtlas>();
    layouts_ = std::make_unique<LayoutLibrary>(*files_);
    drawList_ = std::make_unique<DrawList>();
    frameRecord_ = std::make_unique<FrameRecord>();

    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionRunner>();
    scene_ = std::make_unique<Node>();
    scene_->setContentSize(size());
    scene_->setInScene(true);
    input_ = std::make_unique<Input>(*scene_);
}

// The nodes go first, while every service still exists. Dropping the callbacks can dispose of
// further nodes, so the removed ones are freed once more after that.
Director::~Director() {
    clearScene();
    scene_->stopAllActions();
    // What pending callbacks hold may still use the director as it goes.
    actions_->update(0);
    scheduler_->clear();
    freeRemovedNodes();
    // Last, so that destructors run by the steps above can still reach this director through
    // `current()`.
    std::erase(livingDirectors(), this);
}

Director& Director::current() {
    assert(exists());
    // With directors A and then B alive, B is current; once B is gone, it is A again.
    return *livingDirectors().back();
}

bool Director::exists() {
    return !livingDirectors().empty();
}

void Director::update(double dt) {
    // Written as a negation so that NaN becomes 0 too, and cannot spoil `time_` for good.
    if (!(dt > 0)) dt = 0;
    ++frameCount_;
    time_ += dt;
    input_->update();
    actions_->update(dt);
    scheduler_->update(dt);
    // Until here a node removed during the update stays in memory, so code that is still running
    // in it can finish.
    freeRemovedNodes();
}

// The subtree is retired at once but freed later, by `freeRemovedNodes`. Null is accepted and
// ignored.
void Director::dispose(std::unique_ptr<Node> node) {
    if (!node) return;
    node->retireSubtree();
    removed_.push_back(std::move(node));
}

void Director::clearScene() {
    while (scene_->childCount() > 0) dispose(scene_->childAt(scene_->childCount() - 1).detach());
    freeRemovedNodes();
}

void Director::freeRemovedNodes() {
    // A destructor may remove further nodes.
    while (!removed_.empty()) {
        // Moved out before it is destroyed: a destructor that disposes of another node adds to
        // `removed_`, which must not change while one of its own elements is being destroyed.
        const std::unique_ptr<Node> node = std::move(removed_.back());
        removed_.pop_back();
    }
}

const DrawList& Director::buildDrawList() {
    const Rect view{Vec2{}, size()};
    replayed_ = frameRecord_->replay(*drawList_, view);
    ++framesDrawn_;
    if (!replayed_) {
        frameRecord_->rebuild(*drawList_, *scene_, view);
        replaysUnchecked_ = 0;
    } else if (checksReplays) {
        // Takes the place of the periodic check below, so `replaysUnchecked_` does not advance in
        // this mode.
        checkReplay();
    } else if (++replaysUnchecked_ >= kReplaysBetweenChecks) {
        guardReplay(view);
    }
    // Counted after the check, since `guardReplay` clears `replayed_` when it replaces the list.
    framesReplayed_ += replayed_ ? 1 : 0;
    return *drawList_;
}

std::string Director::faultOfRecord() const {
    return frameRecord_->faultOfRecord();
}

std::size_t Director::quadsWrittenLastFrame() const {
    // A rebuild writes every quad of the list; a replay only those that the record counted.
    return replayed_ ? frameRecord_->writtenQuads() : drawList_->quads().size();
}

void Director::checkReplays(bool checks) {
    checksReplays = checks;
}

// Builds the scene a second time into a list of its own, with the same view, and leaves
// `drawList_` as it is. The result joins two findings, and is empty only if both are.
std::string Director::differenceFromFullBuild() {
    if (!checkList_) checkList_ = std::make_unique<DrawList>();
    checkList_->reset(drawList_->view());
    scene_->visit(*checkList_, {});
    return drawList_->differenceFrom(*checkList_) + frameRecord_->faultOfRecord();
}

void Director::checkReplay() {
    const std::string difference = differenceFromFullBuild();
    if (difference.empty()) return;
    // Not through the log, which a test may be holding: this is a fault of the engine, not of what it was given.
    std::fprintf(stderr, "A frame written again in place differs from the one built in full, in frame %llu: %s\n",
                 static_cast<unsigned long long>(frameCount_), difference.c_str());
    std::abort();
}

void Director::guardReplay(const Rect& view) {
    // Reset whatever the outcome, so that a frame found equal also begins a new run of replays.
    replaysUnchecked_ = 0;
    const std::string difference = differenceFromFullBuild();
    if (difference.empty()) return;
    // Once for each director: a scene that the record keeps getting wrong would otherwise say so at every check.
    if (framesMended_ == 0) {
        logError(
            "A frame written again in place differed from the one built in full, in frame {}, and was drawn as "
            "built in full: {}",
            frameCount_, difference);
    }
    ++framesMended_;
    // Recorded afresh from the scene as it stands, so that the frames after it are written again from what is drawn.
    frameRecord_->rebuild(*drawList_, *scene_, view);
    // The frame now counts as built in full, in `quadsWrittenLastFrame` as well as in the totals.
    replayed_ = false;
}

std::optional<Image> Director::capture() {
    Renderer* painter = renderer();
    if (!painter) return std::nullopt;
    // This goes through the same list as the window's frames, so a capture adds to `framesDrawn_`
    // and may itself be a replay.
    std::optional<Image> image = painter->drawToImage(buildDrawList(), kBlack);
    if (image) {
        // The picture is made opaque, whatever alpha the drawing left in it.
        for (Color& pixel : image->pixels) pixel.a = 255;
    }
    return image;
}

std::optional<Image> Director::capture(Node& node, const Rect& area) {
    Renderer* painter = renderer();
    if (!painter) return std::nullopt;
    // A separate list leaves the scene's own list and its record untouched, so the next frame can
    // still be replayed.
    DrawList list;
    list.reset(area);
    node.visitPlaced(list, {}, kWhite);
    return painter->drawToImage(list, kTransparent);
}

bool Director::saveScreenshot(const std::string& pngPath) {
    const std::optional<Image> image = capture();
    return image && writePng(pngPath, *image);
}

Renderer* Director::renderer() {
    // A failure is remembered, so creation is tried and logged once and not at every frame. A
    // renderer set by the window is still returned after such a failure, as `renderer_` is looked
    // at first.
    if (renderer_ || rendererFailed_) return renderer_.get();
    Renderer::Created created = Renderer::create({});
    rendererFailed_ = !created.renderer;
    if (rendererFailed_) logError("Cannot draw: {}", created.error);
    renderer_ = std::move(created.renderer);
    return renderer_.get();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // The renderer held before is destroyed here, so pointers got from `renderer()` earlier are no
    // longer valid.
    renderer_ = std::move(renderer);
}

}  // namespace kingdom
