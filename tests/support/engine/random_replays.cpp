#include "support/engine/random_replays.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/action/actions.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/frame_animation.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/input/input.h"
#include "engine/render/blend.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bitmap_text.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/progress.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace kingdom {
namespace {

constexpr float kSide = 20;
constexpr Size kView = kRandomReplayView;
constexpr int kFramesPerSeed = 185;
/// A stretch of frames in most seeds in which nothing changes but where one holder stands, as a map that a finger
/// drags: long enough for the record to stand and for the replay to step over what stays still, with changes after.
/// Passes follow a record for a while before they look for what stands still, so most of the stretch steps over it.
constexpr int kQuietFrames = 80;
/// The fewest frames of changes after it, in which what was stepped over changes again.
constexpr int kFramesAfterQuiet = 20;
constexpr int kNodesPerScene = 60;
/// The kinds that `RandomScene::make` makes.
constexpr int kEngineKinds = 30;
/// The most frames for which shapes or particles that are mostly hidden show at a time.
constexpr int kMostFramesFlashed = 6;
/// Failing seeds named in the message, of all that fail.
constexpr std::size_t kSeedsNamed = 40;
/// Those of them played again with fewer changes, to tell what it takes.
constexpr std::size_t kSeedsShrunk = 8;

constexpr std::string_view kFigureAtlas = R"({
    "body": [0, 0, 10, 10,  0, 0, 20, 40], "hand": [10, 0, 10, 10,  20, 20, 10, 10]})";
constexpr std::string_view kFigure = R"({
    "size": [40, 40], "origin": [10, 40],
    "bones": [{"name": "body", "at": [10, 40]}, {"name": "arm", "parent": "body", "at": [20, 20]}],
    "slots": ["body", {"name": "hand", "bone": "arm"}],
    "animations": [
        {"name": "wave", "duration": 1, "ease": "linear", "bones": {"arm": {"rotate": [0, 360]}}},
        {"name": "blink", "duration": 0.2, "slots": {"hand": {"part": ["hand", ""], "alpha": [1, 0.3]}}}]})";

/// Particles that a short emission throws out, which end with it, and an endless stream of them.
constexpr std::string_view kBurst =
    "<plist><dict><key>texture</key><string>dot.png</string><key>duration</key><real>0.2</real>"
    "<key>burst</key><real>6</real><key>rate</key><real>20</real><key>life</key><real>0.3</real>"
    "<key>speed</key><real>60</real><key>angleVariance</key><real>180</real>"
    "<key>startSize</key><real>6</real><key>endSize</key><real>2</real></dict></plist>";
constexpr std::string_view kSparks =
    "<plist><dict><key>texture</key><string>dot.png</string><key>rate</key><real>15</real>"
    "<key>life</key><real>0.5</real><key>speed</key><real>30</real><key>angle</key><real>90</real>"
    "<key>angleVariance</key><real>30</real><key>gravityY</key><real>-40</real>"
    "<key>startSize</key><real>4</real><key>endSize</key><real>8</real></dict></plist>";

/// What a change that a shortened play leaves out says of itself.
constexpr std::string_view kLeftOut = "left out";

int envNumber(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

using Thing = RandomThing;

/// Some frames, up to `kMostFramesFlashed`, in seconds.
double someFrames(Random& random) {
    return random.between(1, kMostFramesFlashed) * kFrameInterval;
}

/// Shows `node` for a few frames and hides it again, as a highlight or an effect shows.
std::function<void(Random&)> flashOf(Node& node) {
    return [&node](Random& random) {
        node.runAction(act::sequence(act::show(), act::delay(someFrames(random)), act::hide()));
    };
}

/// Hides `node`, or leaves it shown for a few frames more and then takes it away, as an effect that ends.
void showBriefly(Node& node, Random& random) {
    if (!random.chance(0.3)) return node.setVisible(false);
    node.runAction(act::sequence(act::delay(someFrames(random)), act::removeSelf()));
}

/// A scene of one seed, and what changes it. Each change draws the same numbers whether it is made or not, so that a
/// seed played with some of its changes left out makes the others as it did.
class RandomScene {
public:
    /// `makes` tells, by its count from 0, whether a change other than an addition is made.
    RandomScene(Node& scene, Random& random, std::function<bool(std::size_t)> makes,
                const std::vector<RandomKind>& moreKinds)
        : scene_(scene), random_(random), makes_(std::move(makes)), moreKinds_(moreKinds) {}

    void build() {
        holders_.push_back({&scene_, "scene", {}, true});
        for (int made = 0; made < kNodesPerScene; ++made) add();
    }

    /// Makes one change, and tells what it was.
    std::string change() {
        const int what = random_.between(0, kKeys);
        const std::uint64_t which = random_.next();
        const int how = random_.between(0, 12);
        Random values{random_.next()};
        const std::size_t count = changes_++;
        if (what == 0) return add();
        if (!makes_(count)) return std::string(kLeftOut);
        if (what == kKeys) return type(values);
        const std::size_t index = target(which);
        if (what == 1 && things_.size() > 4) return remove(index);
        Thing& thing = things_[index];
        if (!thing.node) return "nothing";
        const std::string name = fmt::format("{} {}", thing.kind, index);
        if (what == kFinger) return touch(index, values) + name;
        if (what < 5 && !thing.changes.empty()) {
            const std::size_t index = static_cast<std::size_t>(how) % thing.changes.size();
            thing.changes[index](values);
            return fmt::format("change {} of {}", index, name);
        }
        Node& node = *thing.node;
        switch (how) {
            case 0: node.setVisible(!node.isVisible()); return "shown or hidden: " + name;
            case 1:
                node.setColor({static_cast<std::uint8_t>(values.between(0, 255)), 200, 255});
                return "tinted: " + name;
            case 2: {
                const int opacities[] = {0, 255, 128};
                node.setOpacity(opacities[values.between(0, 2)]);
                return "opacity: " + name;
            }
            case 3: {
                // Out of view and back, or a few points.
                const float far = values.chance(0.3) ? 400.0f : 6.0f;
                const float across = values.chance(0.5) ? far : -far;
                node.setPosition(node.position() + Vec2(across, values.chance(0.5) ? 3.0f : -3.0f));
                return "moved: " + name;
            }
            case 4: node.setScale(values.chance(0.5) ? 1.0f : 1.5f); return "scaled: " + name;
            case 5: node.setRotation(values.chance(0.7) ? 0.0f : 30.0f); return "turned: " + name;
            case 6: node.setZOrder(values.between(-1, 1)); return "reordered: " + name;
            case 7:
                node.setContentSize(
                    {static_cast<float>(values.between(0, 60)), static_cast<float>(values.between(0, 40))});
                return "resized: " + name;
            case 8: node.setCascadeOpacity(values.chance(0.5)); return "cascades opacity: " + name;
            case 9: node.setCascadeColor(values.chance(0.5)); return "cascades colour: " + name;
            case 10: node.setFlippedX(values.chance(0.3)); return "flipped: " + name;
            case 11: node.setGray(values.chance(0.3)); return "greyed: " + name;
            default: node.setBlend(values.chance(0.3) ? kAdditiveBlend : Blend{}); return "blended: " + name;
        }
    }

    /// What moves in every frame: the holders, a little, as screens and lists do.
    void drift(int frame) {
        for (Thing& holder : holders_) {
            const bool moves = random_.chance(0.3);
            if (!holder.node || holder.node == &scene_ || !moves) continue;
            holder.node->setPosition(holder.node->position() + Vec2(frame % 2 == 0 ? 1.0f : -1.0f, 0));
        }
    }
    /// What moves in a quiet frame: only the holder that `which` picks, if any, as a finger drags a map. A layer's
    /// content then stands where it stood within it, and all but what the holder holds stands still.
    void driftOne(int frame, std::uint64_t which) {
        Thing& holder = holders_[which % holders_.size()];
        if (!holder.node || holder.node == &scene_) return;
        holder.node->setPosition(holder.node->position() + Vec2(frame % 2 == 0 ? 1.0f : -1.0f, 0));
    }

private:
    /// Besides adding a node (0), removing one (1), a change of a node's own kind (2 to 4) and one that every node
    /// offers (5 to 9): the finger, which presses a node, slides to another and back or lets go, and the keys, which
    /// reach the field that has the focus.
    static constexpr int kFinger = 10;
    static constexpr int kKeys = 11;
    /// One change in this many is made to the node that a finger holds or the field that has the focus, if any.
    static constexpr std::uint64_t kHeldOneIn = 4;
    /// The bits of a change's draw that tell that, apart from those that pick any node.
    static constexpr int kHeldBits = 40;

    float coordinate(int high) { return static_cast<float>(random_.between(-20, high)); }

    /// The node that a change other than an addition is made to: mostly any, and often the one that a finger holds or
    /// the field that has the focus, so that what changes while a node is pressed or edited is played often.
    std::size_t target(std::uint64_t which) const {
        const std::size_t any = which % things_.size();
        if ((which >> kHeldBits) % kHeldOneIn != 0) return any;
        const Input& input = Director::current().input();
        if (const Node* focus = input.focus()) {
            const auto focused = std::find_if(things_.begin(), things_.end(),
                                              [focus](const Thing& thing) { return thing.node == focus; });
            if (focused != things_.end()) return static_cast<std::size_t>(focused - things_.begin());
        }
        return pressed_ && input.touch() ? *pressed_ : any;
    }

    /// The director's input follows one touch at a time: a press on the node `index` begins it anew, and a slide or a
    /// lift ends or moves the one that began on whichever node was pressed last.
    std::string touch(std::size_t index, Random& values) {
        Input& input = Director::current().input();
        const Node& node = *things_[index].node;
        const int gesture = values.between(0, 9);
        if (gesture < 4) {
            input.touchBegan(node.worldBox().center());
            pressed_ = index;
            return "pressed: ";
        }
        if (!input.touch()) return "not touched: ";
        if (gesture < 7) {
            // Off to another node, or back to where it began.
            const Vec2 start = input.touch()->start;
            input.touchMoved(values.chance(0.5) ? start : node.worldBox().center());
            return "slid to or back from: ";
        }
        if (values.chance(0.2)) {
            input.touchCancelled();
            return "touch cancelled by: ";
        }
        input.touchEnded(input.touch()->location);
        return "let go by: ";
    }

    /// What the keys and an input method send to the field that has the focus, if one has.
    static std::string type(Random& values) {
        Input& input = Director::current().input();
        if (!input.focus()) return "keys to no field";
        static const char* const kTyped[] = {"a", "bc ", "defghijk"};
        static constexpr Key kMoves[] = {Key::Left, Key::Right, Key::Home, Key::End, Key::Backspace, Key::Delete};
        switch (values.between(0, 5)) {
            case 0:
            case 1: input.textTyped(kTyped[values.between(0, 2)]); return "typed";
            case 2:
            case 3: input.keyPressed(kMoves[values.between(0, 5)]); return "caret moved or a character deleted";
            case 4: input.textComposed(values.chance(0.5) ? "" : "xy"); return "composed";
            default: input.keyPressed(values.chance(0.5) ? Key::Enter : Key::Back); return "the editing ended";
        }
    }

    Node& holderForNew() {
        // Holders that have left the scene are passed over.
        std::uint64_t tries[8];
        for (std::uint64_t& at : tries) at = random_.next();
        for (const std::uint64_t at : tries) {
            Thing& holder = holders_[at % holders_.size()];
            if (holder.node && (holder.node == &scene_ || holder.node->isInScene())) return *holder.node;
        }
        return scene_;
    }

    std::string remove(std::size_t index) {
        Node* node = things_[index].node.get();
        if (!node || !node->parent()) return "nothing";
        node->removeFromParent();
        return fmt::format("removed: {} {}", things_[index].kind, index);
    }

    std::string add() {
        Node& parent = holderForNew();
        const int kind = random_.between(0, kEngineKinds + static_cast<int>(moreKinds_.size()) - 1);
        Thing thing = kind < kEngineKinds ? make(parent, kind) : moreKinds_[kind - kEngineKinds](parent, random_);
        const Vec2 anywhere{coordinate(static_cast<int>(kView.width)), coordinate(static_cast<int>(kView.height))};
        // Within a head, near its shape, which a move by hand then takes off some and puts over others.
        const Vec2 nearShape{static_cast<float>(random_.between(-2, 2)) * 20,
                             static_cast<float>(random_.between(-1, 1)) * 20};
        thing.node->setPosition(dynamic_cast<ClippingNode*>(&parent) ? nearShape : anywhere);
        const std::string name = fmt::format("added: {} {}", thing.kind, things_.size());
        if (thing.holds) holders_.push_back(thing);
        things_.push_back(std::move(thing));
        return name;
    }

    Thing make(Node& parent, int kind) {
        static const char* const kTitles[] = {"", "Unlock", "Use"};
        static const char* const kLabels[] = {"", "ab", "abc de"};
        static const char* const kPictures[] = {"", "dot.png", "other.png"};
        switch (kind) {
            case 0: {
                // Mostly drawn in its parent's loop; one given children is drawn as a node of its own.
                auto& sprite = parent.add<Sprite>(random_.chance(0.5) ? "dot.png" : "other.png");

                return {&sprite,
                        "sprite",
                        {[&sprite](Random& random) { sprite.setTexture(random.chance(0.5) ? "dot.png" : "other.png"); },
                         [&sprite](Random& random) { sprite.setFlippedY(random.chance(0.3)); },
                         [&sprite](Random& random) {
                             if (sprite.texture())
                                 sprite.setFrame({sprite.texture(), {random.chance(0.5) ? 10.0f : 0.0f, 0, 10, 20}});
                         }},
                        random_.chance(0.2)};
            }
            case 1: {
                auto& label = parent.add<Text>(kLabels[random_.between(0, 2)]);
                return {
                    &label,
                    "label",
                    {[&label](Random& random) { label.setString(kLabels[random.between(0, 2)]); },
                     [&label](Random& random) {
                         label.setGlyphColor(static_cast<std::size_t>(random.between(0, 3)), Color{255, 0, 0});
                     },
                     [&label](Random& random) { label.setOutline(kWhite, random.chance(0.5) ? 0.0f : 2.0f); },
                     [&label](Random& random) {
                         label.setShadow(kWhite, random.chance(0.5) ? Vec2{} : Vec2{2, -2});
                     },
                     [&label](Random& random) {
                         label.setVerticalAlignment(random.chance(0.5) ? VAlign::Top : VAlign::Center);
                     },
                     [&label](Random& random) {
                         label.setContentSize(random.chance(0.5) ? Size{} : Size{30, 0});
                     },
                     [&label](Random& random) {
                         label.setFit(random.chance(0.5) ? std::optional<Size>{} : std::optional<Size>{Size{20, 0}});
                     },
                     [&label](Random& random) {
                         label.setTextColor(random.chance(0.5) ? kWhite : Color{255, 0, 0});
                     }}};
            }
            case 2:
            case 3:
            case 27: {
                // Without a picture of its pressed state, it shrinks while a finger holds it, unless it is an
                // invisible one that only takes touches.
                auto& button = parent.add<Button>("dot.png");
                button.setContentSize({40, 24});
                button.setTitleText(kTitles[random_.between(0, 2)]);
                if (random_.chance(0.3)) button.setOpacity(0);
                return {
                    &button,
                    "button",
                    {[&button](Random& random) { button.setTitleText(kTitles[random.between(0, 2)]); },
                     [&button](Random&) { button.title().setVisible(!button.title().isVisible()); },
                     [&button](Random& random) { button.setEnabled(random.chance(0.5)); },
                     [&button](Random& random) { button.setFitsTitle(random.chance(0.5)); },
                     [&button](Random& random) { button.loadTexture(kPictures[random.between(0, 2)]); },
                     [&button](Random& random) { button.loadTextureDisabled(kPictures[random.between(0, 2)]); },
                     [&button](Random& random) {
                         button.title().setColor(random.chance(0.5) ? kWhite : Color{0, 255, 0});
                     },
                     [&button](Random& random) { button.loadTexturePressed(random.chance(0.7) ? "" : "other.png"); },
                     [&button](Random& random) { button.setOpacity(random.chance(0.5) ? 0 : 255); }},
                    true};
            }
            case 4: {
                auto& image = parent.add<ImageView>(kPictures[random_.between(0, 2)]);
                return {&image,
                        "picture widget",
                        {[&image](Random& random) { image.loadTexture(kPictures[random.between(0, 2)]); },
                         [&image](Random& random) {
                             image.setCapInsets(random.chance(0.5) ? CapInsets{} : kSliceInThirds);
                         },
                         [&image](Random& random) { image.setKeepsAspect(random.chance(0.5)); },
                         [&image](Random& random) {
                             image.setContentSize({random.chance(0.5) ? 60.0f : 20.0f, 45});
                         }},
                        true};
            }
            case 5: {
                auto& box = parent.add<CheckBox>();
                box.loadTexture(random_.chance(0.7) ? "dot.png" : "");
                return {&box,
                        "check box",
                        {[&box](Random& random) { box.setSelected(random.chance(0.5)); },
                         [&box](Random& random) { box.loadTextureMark(kPictures[random.between(0, 2)]); },
                         [&box](Random& random) { box.loadTexture(kPictures[random.between(0, 2)]); }}};
            }
            case 6: {
                auto& bar = parent.add<LoadingBar>("dot.png");
                bar.setPercent(random_.between(0, 2) * 50);
                return {
                    &bar,
                    "bar",
                    {[&bar](Random& random) { bar.setPercent(random.between(0, 2) * 50); },
                     [&bar](Random& random) { bar.setReversed(random.chance(0.5)); },
                     [&bar](Random& random) { bar.setCapInsets(random.chance(0.5) ? CapInsets{} : kSliceInThirds); }}};
            }
            case 7: {
                auto& ring = parent.add<RadialProgress>("dot.png");
                ring.setPercent(random_.between(0, 4) * 25);
                return {&ring,
                        "ring",
                        {[&ring](Random& random) { ring.setPercent(random.between(0, 4) * 25); },
                         [&ring](Random& random) { ring.setReversed(random.chance(0.5)); }}};
            }
            case 8: {
                auto& digits = parent.add<BitmapText>(random_.chance(0.5) ? "12" : "", "digits.fnt");
                return {&digits, "bitmap label", {[&digits](Random& random) {
                            const char* const numbers[] = {"", "1", "212"};
                            digits.setString(numbers[random.between(0, 2)]);
                        }}};
            }
            case 9: {
                auto& rich = parent.add<RichText>();
                const auto elements = [](Random& random) {
                    std::vector<RichElement> elements;
                    const int count = random.between(0, 2);
                    for (int element = 0; element < count; ++element) {
                        RichElement run;
                        if (random.chance(0.4)) {
                            run.image = "dot.png";
                        } else {
                            run.text = random.chance(0.5) ? "ab" : "cde";
                        }
                        elements.push_back(run);
                    }
                    return elements;
                };
                rich.setElements(elements(random_));
                return {&rich,
                        "rich text",
                        {[&rich, elements](Random& random) { rich.setElements(elements(random)); },
                         [&rich](Random& random) { rich.setMaxWidth(random.chance(0.5) ? 0.0f : 25.0f); }}};
            }
            case 10: {
                auto& layout = parent.add<Layout>(Size{60, 40});
                return {&layout,
                        "layout",
                        {[&layout](Random& random) {
                             layout.setBackgroundColor(random.chance(0.5) ? kTransparent : Color{0, 0, 255});
                         },
                         [&layout](Random& random) { layout.setBackgroundImage(kPictures[random.between(0, 2)]); }},
                        true};
            }
            case 11: {
                auto& layer = parent.add<ColorLayer>(Color{255, 255, 0}, Size(random_.between(0, 1) * 16.0f, 12));
                return {&layer, "colour layer", {}};
            }
            case 12: {
                // A plain group.
                return {&parent.add(), "group", {}, true};
            }
            case 13: {
                // A group that clips to its box.
                Node& clip = parent.add();
                clip.setContentSize({80, 60});
                clip.setClipping(true);
                return {&clip, "clip", {[&clip](Random& random) { clip.setClipping(random.chance(0.8)); }}, true};
            }
            case 14: {
                Node& culling = parent.add();
                culling.setCullsChildren(true);
                return {&culling,
                        "culling group",
                        {[&culling](Random& random) { culling.setCullsChildren(random.chance(0.8)); }},
                        true};
            }
            case 15:
            case 16: {
                // A head: a stencil's shape over its content, moved, scaled and turned by hand.
                // Its shape a picture, or a turned diamond of shapes as a player's head has.
                std::unique_ptr<Node> shape;
                if (random_.chance(0.7)) {
                    shape = std::make_unique<Sprite>(random_.chance(0.5) ? "other.png" : "dot.png");
                } else {
                    auto diamond = std::make_unique<DrawNode>();
                    diamond->drawRect({0, 0, 24, 24}, kWhite);
                    diamond->setRotation(-45);
                    shape = std::move(diamond);
                }
                auto& head = parent.add<ClippingNode>(std::move(shape));
                return {&head,
                        "head",
                        {[&head](Random& random) {
                             head.stencil()->setPosition(static_cast<float>(random.between(-2, 2)) * 20,
                                                         static_cast<float>(random.between(-1, 1)) * 20);
                         },
                         [&head](Random& random) { head.stencil()->setScale(random.chance(0.5) ? 1.0f : 3.0f); },
                         [&head](Random& random) { head.stencil()->setRotation(random.chance(0.5) ? 0.0f : 45.0f); },
                         [&head](Random&) { head.stencil()->setVisible(!head.stencil()->isVisible()); },
                         [&head](Random& random) { head.stencil()->setOpacity(random.chance(0.5) ? 255 : 0); },
                         [&head](Random& random) { head.setAlphaThreshold(random.chance(0.5) ? 1.0f : 0.5f); },
                         [&head](Random& random) { head.setInverted(random.chance(0.2)); }},
                        true};
            }
            case 17: {
                // A layer, as the content of a scrolling view, in a clip of its own; not within another layer.
                Node& clip = parent.add();
                clip.setContentSize({120, 80});
                clip.setClipping(true);
                Node& layer = clip.add();
                layer.setDrawnAsLayer(true);
                return {&layer, "layer", {}, true};
            }
            case 18: {
                auto& scroll = parent.add<ScrollView>();
                scroll.setContentSize({100, 80});
                scroll.setInnerSize({100, 300});
                return {&scroll,
                        "scroll view",
                        {[&scroll](Random& random) {
                             scroll.scrollTo({0, static_cast<float>(random.between(-220, 0))}, 0);
                         },
                         [&scroll](Random& random) {
                             scroll.setInnerSize({100, random.chance(0.5) ? 300.0f : 60.0f});
                         },
                         [&scroll](Random& random) { scroll.setScrollBarEnabled(random.chance(0.5)); }},
                        true};
            }
            case 19: {
                auto& list = parent.add<ListView>();
                list.setContentSize({80, 90});
                std::vector<std::function<void(Random&)>> changes{
                    [&list](Random& random) { list.scrollToItem(static_cast<std::size_t>(random.between(0, 4)), 0); },
                    [&list](Random& random) { list.setSpacing(random.chance(0.5) ? 0.0f : 6.0f); }};
                // Half of them hold what is added to them, and half recycle rows that they build ahead, each a label, a
                // picture and a badge that some rows show.
                if (random_.chance(0.5)) return {&list, "list", std::move(changes), true};
                list.plus({80, 24}, [] {
                    auto row = std::make_unique<Layout>(Size{80, 24});
                    row->add<Text>("").setPosition(30, 12);
                    row->add<Sprite>("dot.png").setPosition(10, 12);
                    row->add<Sprite>("other.png").setPosition(70, 12);
                    return row;
                });
                changes.push_back([&list](Random& random) {
                    const int version = random.between(0, 2);
                    list.upList(static_cast<std::size_t>(random.between(0, 12)),
                                [version](Node& row, std::size_t index) {
                                    static_cast<Text&>(row.childAt(0)).setString(kLabels[(index + version) % 3]);
                                    row.childAt(2).setVisible((index + version) % 2 == 0);
                                });
                });
                return {&list, "recycling list", std::move(changes)};
            }
            case 20: {
                auto& pages = parent.add<PageView>();
                pages.setContentSize({90, 70});
                for (int page = 0; page < 3; ++page) {
                    auto& holder = pages.add<Layout>(Size{90, 70});
                    holder.add<Sprite>(page % 2 == 0 ? "dot.png" : "other.png").setPosition(20, 20);
                }
                return {&pages,
                        "page view",
                        {[&pages](Random& random) {
                            pages.scrollToPage(static_cast<std::size_t>(random.between(0, 2)), 0);
                        }},
                        true};
            }
            case 21:
            case 24: {
                // A line, or a box of two that wraps, in a font small enough for a few words.
                auto& field = parent.add<EditBox>(Size{60, random_.chance(0.7) ? 20.0f : 40.0f});
                if (random_.chance(0.6)) field.setStyle({.fontSize = 12, .color = kBlack});
                field.setPlaceholder(random_.chance(0.5) ? "name" : "");
                return {&field,
                        "edit box",
                        {[&field](Random& random) { field.setText(kLabels[random.between(0, 2)]); },
                         [&field](Random& random) { field.setPlaceholder(random.chance(0.5) ? "name" : ""); },
                         [&field](Random& random) {
                             field.setPlaceholderColor(random.chance(0.5) ? kWhite : Color{0, 0, 255});
                         },
                         [&field](Random&) { field.beginEditing(); }, [&field](Random&) { field.endEditing(); }}};
            }
            case 22: {
                // A head within a scroll view's inner layer, whose shape moves by hand while the view scrolls.
                auto& scroll = parent.add<ScrollView>();
                scroll.setContentSize({100, 80});
                scroll.setInnerSize({100, 300});
                auto& head = scroll.add<ClippingNode>(std::make_unique<Sprite>("dot.png"));
                head.setPosition(40, static_cast<float>(random_.between(0, 6)) * 40);
                head.add<Sprite>("dot.png").setPosition(-20, 0);
                head.add<Text>(kLabels[random_.between(1, 2)]).setPosition(20, 0);
                const auto scrolls = [&scroll](Random& random) {
                    scroll.scrollTo({0, static_cast<float>(random.between(-220, 0))}, 0);
                };
                return {&scroll,
                        "scrolled head",
                        {[&head, scrolls](Random& random) {
                             scrolls(random);
                             head.stencil()->setPosition(static_cast<float>(random.between(-2, 2)) * 20,
                                                         static_cast<float>(random.between(-1, 1)) * 20);
                         },
                         [&head, scrolls](Random& random) {
                             scrolls(random);
                             head.stencil()->setScale(random.chance(0.5) ? 1.0f : 3.0f);
                         }},
                        true};
            }
            case 23: {
                // A list that recycles its rows under a clip that turns back upright and scales.
                Node& clip = parent.add();
                clip.setContentSize({100, 100});
                clip.setClipping(true);
                auto& list = clip.add<ListView>();
                list.setContentSize({80, 90});
                list.plus({80, 24}, [] {
                    auto row = std::make_unique<Layout>(Size{80, 24});
                    row->add<Text>("").setPosition(30, 12);
                    row->add<Sprite>("dot.png").setPosition(10, 12);
                    return row;
                });
                const auto refills = [&list](Random& random) {
                    const int version = random.between(0, 2);
                    list.upList(static_cast<std::size_t>(random.between(0, 12)),
                                [version](Node& row, std::size_t index) {
                                    static_cast<Text&>(row.childAt(0)).setString(kLabels[(index + version) % 3]);
                                    row.childAt(1).setVisible((index + version) % 2 == 0);
                                });
                };
                refills(random_);
                return {&clip,
                        "clipped list",
                        {[&clip, refills](Random& random) {
                             // Turned, the clip is built in full, and only its turn back is followed: upright again
                             // here, as the turns of every node make it turn.
                             clip.setRotation(0);
                             refills(random);
                         },
                         [&clip, &list](Random& random) {
                             clip.setScale(random.chance(0.5) ? 1.0f : 0.5f);
                             list.scrollToItem(static_cast<std::size_t>(random.between(0, 8)), 0);
                         }}};
            }
            case 25: {
                // Shapes of their own, out of any stencil, which keep the frame that draws them from being recorded:
                // mostly hidden, and shown for a few frames at a time.
                auto& shapes = parent.add<DrawNode>();
                const auto draws = [&shapes](Random& random) {
                    switch (random.between(0, 2)) {
                        case 0: return shapes.drawRect({0, 0, 16, 12}, {255, 0, 0});
                        case 1: return shapes.drawCircle({8, 8}, 6, {0, 255, 0}, 1, kWhite);
                        default: return shapes.drawPolygon({{0, 0}, {20, 0}, {10, 14}}, {0, 0, 255});
                    }
                };
                draws(random_);
                if (random_.chance(0.5)) shapes.setContentSize({20, 16});
                showBriefly(shapes, random_);
                return {&shapes,
                        "shapes",
                        {draws, [&shapes](Random&) { shapes.clear(); },
                         [&shapes, draws](Random& random) {
                             shapes.clear();
                             draws(random);
                         },
                         flashOf(shapes)}};
            }
            case 26: {
                // Particles, which no frame that draws them records either: an emission that ends, mostly taking
                // itself away, or an endless one.
                const bool ends = random_.chance(0.5);
                auto& effect = parent.addChild(ParticleSystem::create(ends ? "burst.plist" : "sparks.plist"));
                effect.setAutoRemoveOnFinish(ends && random_.chance(0.8));
                showBriefly(effect, random_);
                return {
                    &effect,
                    "particles",
                    {[&effect](Random&) { effect.stop(); }, [&effect](Random&) { effect.restart(); },
                     [&effect](Random& random) { effect.setAutoRemoveOnFinish(random.chance(0.7)); }, flashOf(effect)}};
            }
            case 29: {
                // A box of a dragged map: pictures, one mostly hidden, a label and a group of its own, which the
                // replay steps over while none of it changes; what is added to it later, as a figure, comes after.
                Node& box = parent.add();
                box.setContentSize({60, 40});
                auto& first = box.add<Sprite>("dot.png");
                auto& second = box.add<Sprite>("other.png");
                second.setPosition(static_cast<float>(random_.between(1, 3)) * 15, 0);
                auto& hidden = box.add<Sprite>("dot.png");
                hidden.setPosition(0, 25);
                hidden.setVisible(random_.chance(0.3));
                auto& label = box.add<Text>(kLabels[random_.between(0, 2)]);
                label.setPosition(20, 30);
                Node& inner = box.add();
                inner.setPosition(40, 10);
                inner.add<Sprite>("other.png");
                return {&box,
                        "map box",
                        {[&first](Random& random) {
                             first.setColor({200, static_cast<std::uint8_t>(random.between(0, 255)), 90});
                         },
                         [&second](Random& random) {
                             second.setPosition(static_cast<float>(random.between(1, 3)) * 15, 0);
                         },
                         [&hidden](Random&) { hidden.setVisible(!hidden.isVisible()); },
                         [&label](Random& random) { label.setString(kLabels[random.between(0, 2)]); },
                         [&inner](Random& random) {
                             inner.setPosition(40, static_cast<float>(random.between(0, 2)) * 10);
                         }},
                        true};
            }
            default: {
                if (random_.chance(0.5)) {
                    auto figure = SkeletonAnimation::create("figure.json", "figure.atlas");
                    auto& shown = parent.addChild(std::move(figure));
                    return {&shown, "figure", {[&shown](Random& random) {
                                shown.setAnimation(0, random.chance(0.5) ? "wave" : "blink", true);
                            }}};
                }
                auto& effect = parent.addChild(FrameAnimation::create("figure"));
                effect.play("wave", FrameAnimation::Loop::Forever);
                return {&effect,
                        "effect",
                        {[&effect](Random& random) {
                             effect.play(random.chance(0.5) ? "wave" : "blink", FrameAnimation::Loop::Forever);
                         },
                         [&effect](Random& random) { effect.gotoAndPause(random.between(0, 30)); }}};
            }
        }
    }

    Node& scene_;
    Random& random_;
    std::function<bool(std::size_t)> makes_;
    const std::vector<RandomKind>& moreKinds_;
    std::size_t changes_ = 0;
    std::optional<std::size_t> pressed_;  ///< the node that the last touch began on
    std::vector<Thing> things_;
    std::vector<Thing> holders_;
};

}  // namespace

struct RandomReplays::Played {
    int frame = -1;  ///< none
    std::string difference;
    /// Those made since the frame was last built in full.
    std::string changes;
    std::size_t changesMade = 0;
    int replayed = 0;
};

RandomReplays::RandomReplays(Stage& stage, std::vector<RandomKind> moreKinds)
    : stage_(stage), moreKinds_(std::move(moreKinds)) {
    // Each frame is compared here, so that a seed that differs is named rather than ending the program.
    Director::checkReplays(false);
    stage.writePicture("dot.png", Image(kSide, kSide, kWhite));
    stage.writePicture("other.png", Image(kSide, kSide, kWhite));
    stage.writePicture("figure.png", Image(2 * kSide, kSide, kWhite));
    stage.dir.write("figure.atlas", kFigureAtlas);
    stage.dir.write("figure.json", kFigure);
    stage.dir.write("figure.ExportJson", kFigure);
    stage.director.animations().addFile("figure.ExportJson");
    stage.dir.write("burst.plist", kBurst);
    stage.dir.write("sparks.plist", kSparks);
    stage.dir.write("digits.fnt",
                    "common lineHeight=12\npage id=0 file=\"dot.png\"\n"
                    "char id=49 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=9\n"
                    "char id=50 x=10 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=9\n");
}

RandomReplays::~RandomReplays() {
    Director::checkReplays(true);
}

std::string RandomReplays::frame() {
    stage_.step();
    Director& director = stage_.director;
    const DrawList& list = director.buildDrawList();
    if (!director.replayedLastFrame()) return {};
    rebuilt_.reset(list.view());
    director.scene().visit(rebuilt_, {});
    return list.differenceFrom(rebuilt_) + director.faultOfRecord();
}

RandomReplays::Played RandomReplays::play(std::uint64_t seed, const std::function<bool(std::size_t)>& makes) {
    Director& director = stage_.director;
    // What the last seed left: its touch, the focus of its field, and where the director's random numbers stood,
    // which the particles draw from.
    director.input().touchCancelled();
    director.input().clearFocus();
    director.clearScene();
    stage_.random = Random{~seed};
    Random random{seed};
    RandomScene scene(director.scene(), random, makes, moreKinds_);
    scene.build();
    Played played;
    const int quietFrom =
        random.chance(0.8) ? random.between(0, kFramesPerSeed - kQuietFrames - kFramesAfterQuiet) : kFramesPerSeed;
    const std::uint64_t quietHolder = random.next();
    for (int at = 0; at < kFramesPerSeed; ++at) {
        const bool quiet = at >= quietFrom && at < quietFrom + kQuietFrames;
        std::string made;
        for (int change = quiet ? 0 : random.between(0, 3); change > 0; --change) {
            const std::string what = scene.change();
            ++played.changesMade;
            if (what != kLeftOut) made += " " + what + ";";
        }
        if (!made.empty()) played.changes += fmt::format("\n  frame {}:{}", at, made);
        if (quiet) {
            scene.driftOne(at, quietHolder);
        } else {
            scene.drift(at);
        }
        played.difference = frame();
        if (!played.difference.empty()) {
            played.frame = at;
            return played;
        }
        if (!director.replayedLastFrame()) played.changes.clear();
        played.replayed += director.replayedLastFrame() ? 1 : 0;
    }
    return played;
}

std::string RandomReplays::fewestChanges(std::uint64_t seed, const Played& found) {
    // Each change left out in turn, and kept out where the seed still differs without it: what the message then lists
    // is mostly what it takes.
    std::vector<bool> made(found.changesMade, true);
    const auto makes = [&](std::size_t count) { return count >= made.size() || made[count]; };
    Played last = found;
    for (std::size_t count = 0; count < made.size(); ++count) {
        made[count] = false;
        Played without = play(seed, makes);
        if (without.frame < 0) {
            made[count] = true;
        } else {
            last = std::move(without);
        }
    }
    return fmt::format("seed {}, frame {}: {}, after{}", seed, last.frame, last.difference, last.changes);
}

RandomReplays::Outcome RandomReplays::playSeeds(int seeds) {
    Outcome outcome;
    outcome.seeds = envNumber("KINGDOM_REPLAY_SEEDS", seeds);
    const int first = envNumber("KINGDOM_REPLAY_FIRST_SEED", 1);
    const auto all = [](std::size_t) { return true; };
    for (int seed = first; seed < first + outcome.seeds; ++seed) {
        const Played played = play(static_cast<std::uint64_t>(seed), all);
        outcome.frames += kFramesPerSeed;
        outcome.replayed += played.replayed;
        if (played.frame < 0) continue;
        if (outcome.failed < kSeedsNamed) {
            outcome.failures += outcome.failed < kSeedsShrunk
                                    ? fewestChanges(static_cast<std::uint64_t>(seed), played)
                                    : fmt::format("seed {}, frame {}: {}", seed, played.frame, played.difference);
            outcome.failures += "\n";
        }
        ++outcome.failed;
    }
    return outcome;
}

void RandomReplays::expectEveryFrameAsBuilt(int seeds) {
    const Outcome outcome = playSeeds(seeds);
    // How much of the play the check reaches: the frames built in full are compared with nothing.
    fmt::print("{} seeds: {} of {} frames written again in place\n", outcome.seeds, outcome.replayed, outcome.frames);
    EXPECT_EQ(outcome.failed, 0u) << "of " << outcome.seeds << " seeds:\n" << outcome.failures;
    EXPECT_GT(outcome.replayed, outcome.frames / 4);
}

}  // namespace kingdom
