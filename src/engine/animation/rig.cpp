/*
 * Turns the texts of a skeleton and its atlas into a Rig, and works out the number that a timeline
 * gives at a moment. The reader goes through parts, bones, slots, skins and clips in that order,
 * because later ones name earlier ones and are stored with their indices. Every number that an
 * animation can change has a fixed place in one row of floats, the pose, and timelines and skins
 * address it by that place. Once all is read, the farthest reach of the figure is computed from
 * the finished rig. A fault anywhere gives a message in place of the rig.
 */
#include "engine/animation/rig.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <fmt/core.h>

#include "base/number.h"
#include "base/value.h"

namespace kingdom {
namespace {

using Ease = Rig::Timeline::Ease;

// Larger numbers in the files are a fault; they are not clamped.
constexpr double kLargestNumber = 1e6;
// A looping player takes its time modulo the duration, which therefore must not be 0.
constexpr double kShortestClip = 0.001;
// A share of the reach, so the allowance grows with the figure.
constexpr float kReachRounding = 1e-3f;

// Ties a channel name of the files to one number of a bone or slot. A name with several rows
// drives several numbers.
struct Channel {
    std::string_view name;
    bool ofSlot;
    // The offset within the numbers of one bone or slot, to which readChannels adds where those
    // begin.
    std::size_t value;
    float sign = 1;  // the files' y runs down
};

// "scale" has two rows, so that one channel fills a timeline for each axis. For "y" the sign turns
// 10 down in the file into -10 here.
constexpr Channel kChannels[] = {
    {"x", false, Rig::X},           {"y", false, Rig::Y, -1},      {"rotate", false, Rig::Rotation},
    {"scale", false, Rig::ScaleX},  {"scale", false, Rig::ScaleY}, {"scaleX", false, Rig::ScaleX},
    {"scaleY", false, Rig::ScaleY}, {"alpha", true, Rig::Alpha},   {"part", true, Rig::ShownPart},
};

/// The largest size of each bone's numbers over the rest poses and every key, which the eases never go beyond.
std::vector<float> largestValues(const Rig& rig) {
    std::vector<float> largest(rig.restPose.size(), 0);
    const auto widen = [&](std::size_t value, float number) {
        largest[value] = std::max(largest[value], std::abs(number));
    };
    for (std::size_t value = 0; value < rig.restPose.size(); ++value) widen(value, rig.restPose[value]);
    // A skin's pose starts as a copy of the rest pose, so its indices fit the row.
    for (const auto& [name, pose] : rig.skins) {
        for (std::size_t value = 0; value < pose.size(); ++value) widen(value, pose[value]);
    }
    for (const Rig::Clip& clip : rig.clips) {
        for (const Rig::Timeline& timeline : clip.timelines) {
            for (const Rig::Timeline::Key& key : timeline.keys) widen(timeline.target, key.value);
        }
    }
    return largest;
}

/// A bone places a point p of the resting figure at pivot + (x, y) + turned and scaled (p - pivot), so no farther
/// from the origin than |pivot| + |x| + |y| + scale (|p| + |pivot|); and then its parent places that point.
float reachOf(const Rig& rig) {
    const std::vector<float> largest = largestValues(rig);
    const auto placedBy = [&](int bone, float distance) {
        // Climbs from the slot's bone to the root. It ends because a parent is always an earlier
        // bone; a slot without a bone keeps the distance as it is.
        for (; bone != Rig::kNone; bone = rig.bones[bone].parent) {
            const float* values = &largest[rig.boneValues(bone)];
            const float pivot = std::hypot(rig.bones[bone].pivot.x, rig.bones[bone].pivot.y);
            const float scale = std::max(values[Rig::ScaleX], values[Rig::ScaleY]);
            // With a pivot 10 from the origin, x up to 5, y at 0 and a scale of 2, a point at
            // distance 20 gets 10 + 5 + 0 + 2 * (20 + 10) = 75. Rotation is left out, as it does
            // not change a distance from the pivot.
            distance = pivot + values[Rig::X] + values[Rig::Y] + scale * (distance + pivot);
        }
        return distance;
    };
    // A slot may show any part, so each is taken at the distance of the farthest corner of any.
    float part = 0;
    for (const Rig::Part& shown : rig.parts) {
        const Rect& place = shown.place;
        part = std::max({part, std::hypot(place.x, place.y), std::hypot(place.right(), place.y),
                         std::hypot(place.x, place.top()), std::hypot(place.right(), place.top())});
    }
    float reach = 0;
    for (const Rig::Slot& slot : rig.slots) reach = std::max(reach, placedBy(slot.bone, part));
    // Room for the rounding of the transforms, which may carry a corner a little past the bound.
    return reach * (1 + kReachRounding) + 1;
}

/// Whether each key of the timeline holds the same number, which every ease then gives at every moment.
bool holdsOneValue(const Rig::Timeline& timeline) {
    // Needs at least one key, which readKeys provides even for faulty input.
    const float first = timeline.keys.front().value;
    return std::isfinite(first) &&
           std::ranges::all_of(timeline.keys, [first](const Rig::Timeline::Key& key) { return key.value == first; });
}

/// The same, with 0 and -0 told apart, as a pose that takes the number without easing it must be the pose that the
/// ease would give.
bool holdsOneNumber(const Rig::Timeline& timeline) {
    const auto bits = std::bit_cast<std::uint32_t>(timeline.keys.front().value);
    return holdsOneValue(timeline) && std::ranges::all_of(timeline.keys, [bits](const Rig::Timeline::Key& key) {
               return std::bit_cast<std::uint32_t>(key.value) == bits;
           });
}

/// Keeps the first fault and reads on with harmless values, so that no step needs to test the one before.
class RigReader {
public:
    ParsedRig read(ValueView skeleton, ValueView atlas) {
        // Read before anything that has a place, since placed() measures from the origin.
        if (skeleton["origin"].exists()) origin_ = pair(skeleton["origin"], "\"origin\"");
        if (skeleton["size"].exists()) {
            const Vec2 size = pair(skeleton["size"], "\"size\"");
            rig_.canvas = placed({0, 0, size.x, size.y});
        }
        for (const auto& [name, part] : atlas.fields()) readPart(name, part);
        for (const ValueView bone : skeleton["bones"].items()) readBone(bone);
        for (const ValueView slot : skeleton["slots"].items()) readSlot(slot);
        if (rig_.slots.empty()) fail("there are no slots");

        // These write into the pose, whose indices are only sound without a fault.
        if (!error_.empty()) return {std::nullopt, error_};
        for (const auto& [name, skin] : skeleton["skins"].fields()) readSkin(name, skin);
        for (const ValueView clip : skeleton["animations"].items()) readClip(clip);
        if (rig_.clips.empty()) fail("there are no animations");
        if (!error_.empty()) return {std::nullopt, error_};
        rig_.reach = reachOf(rig_);
        // The rig is moved out, so a reader serves for one read.
        return {std::move(rig_), {}};
    }

private:
    // The index of a name is also the position of its item in the matching vector of the rig.
    struct Names {
        std::string_view kind;
        StringMap<int> indices;
    };

    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    void declare(Names& names, std::string_view name) {
        // The index is the count of names so far, so a caller must add exactly one item to its
        // vector for each name declared. A repeated name would break the match, but it is a fault,
        // and reading ends before the indices are used on the pose.
        const auto index = static_cast<int>(names.indices.size());
        if (name.empty() || !names.indices.emplace(name, index).second) {
            fail(fmt::format("{} {} has no name of its own", names.kind, index + 1));
        }
    }

    /// The empty name stands for none.
    int find(const Names& names, std::string_view name) {
        if (const auto found = names.indices.find(name); found != names.indices.end()) return found->second;
        if (!name.empty()) fail(fmt::format("there is no {} \"{}\"", names.kind, name));
        return Rig::kNone;
    }

    // The pose holds floats only, so a part's index is stored as one. An empty name gives -1, with
    // which the slot shows nothing; a value that is no text is a fault.
    float partIndex(ValueView name) {
        if (!name.text()) fail("a part is not given by its name");
        return static_cast<float>(find(parts_, name.textOr("")));
    }

    float number(ValueView value, std::string_view what) {
        const auto found = value.number();
        // The test is written so that a NaN fails it too.
        if (found && std::abs(*found) <= kLargestNumber) return static_cast<float>(*found);
        fail(fmt::format("{} lacks a sound number", what));
        return 0;
    }

    Vec2 pair(ValueView list, std::string_view what, std::size_t first = 0) {
        return {number(list[first], what), number(list[first + 1], what)};
    }

    // Moves the zero point to the origin and flips y: with the origin at (30, 40), the canvas
    // point (50, 10) becomes (20, 30).
    Vec2 placed(Vec2 onCanvas) const { return {onCanvas.x - origin_.x, origin_.y - onCanvas.y}; }
    // A rectangle's y is its upper edge in the files and its lower edge here, so the corner at y +
    // height is the one converted. With the origin at (30, 40), a canvas of 100 by 80 begins at
    // (-30, -40).
    Rect placed(const Rect& onCanvas) const { return {placed(Vec2(onCanvas.x, onCanvas.top())), onCanvas.size()}; }

    void readPart(std::string_view name, ValueView numbers) {
        const std::string what = fmt::format("the atlas's part \"{}\"", name);
        const auto rect = [&](std::size_t first) {
            const Vec2 size = pair(numbers, what, first + 2);
            return Rect(pair(numbers, what, first), Size(size.x, size.y));
        };
        declare(parts_, name);
        // Each part has eight numbers: x, y, width and height in the texture, then the same four
        // on the canvas. Only the second rectangle is flipped and moved.
        rig_.parts.push_back({rect(0), placed(rect(4))});
    }

    void readBone(ValueView bone) {
        const std::string name = bone["name"].textOr("");
        // Looked up before the bone itself is declared, so a bone cannot be its own parent or name
        // a later one. Posing in a single pass and the climb in reachOf both depend on this.
        const int parent = find(bones_, bone["parent"].textOr(""));
        declare(bones_, name);
        rig_.bones.push_back({parent, placed(pair(bone["at"], fmt::format("\"at\" of the bone \"{}\"", name)))});
        // In the order of BoneValue: no shift, no rotation, and a scale of 1. All bones are read
        // before the first slot, as slotValues expects the slots' numbers behind those of every
        // bone.
        rig_.restPose.insert(rig_.restPose.end(), {0, 0, 0, 1, 1});
    }

    void readSlot(ValueView slot) {
        // A slot may be a bare name. "head" alone makes a slot of that name which shows the part
        // "head", and hangs on the bone "head" if there is one.
        const ValueView name = slot.isObject() ? slot["name"] : slot;
        const std::string text = name.textOr("");
        declare(slots_, text);
        const std::string bone = slot["bone"].textOr(bones_.indices.contains(text) ? text : "");
        rig_.slots.push_back({find(bones_, bone), slot["blend"].text() == "add"});
        // Alpha and then the part, in the order of SlotValue.
        rig_.restPose.push_back(slot["alpha"].exists() ? number(slot["alpha"], "a slot's alpha") : 1);
        rig_.restPose.push_back(partIndex(slot["part"].exists() ? slot["part"] : name));
    }

    void readSkin(std::string_view name, ValueView parts) {
        // A skin lists only the slots that differ; the others keep their part of the rest pose.
        std::vector<float> pose = rig_.restPose;
        for (const auto& [slotName, part] : parts.fields()) {
            const int slot = find(slots_, slotName);
            // An empty name gives none without being a fault, so the index still has to be tested.
            if (slot != Rig::kNone) pose[rig_.slotValues(slot) + Rig::ShownPart] = partIndex(part);
        }
        rig_.skins.emplace(name, std::move(pose));
    }

    void readClip(ValueView source) {
        Rig::Clip clip{source["name"].textOr(""), source["duration"].numberOr(0), source["loop"].flagOr(true)};
        declare(clips_, clip.name);
        if (clip.duration < kShortestClip) fail(fmt::format("the animation \"{}\" has no duration", clip.name));
        for (const bool ofSlot : {false, true}) {
            for (const auto& [name, channels] : source[ofSlot ? "slots" : "bones"].fields()) {
                const int index = find(ofSlot ? slots_ : bones_, name);
                // An ease given for the bone or slot goes before that of the whole animation;
                // anything but "linear" is smooth.
                const bool linear = channels["ease"].textOr(source["ease"].textOr("")) == "linear";
                if (index != Rig::kNone)
                    readChannels(channels, ofSlot, index, linear ? Ease::Linear : Ease::Smooth, clip);
            }
        }
        rig_.clips.push_back(std::move(clip));
    }

    void readChannels(ValueView channels, bool ofSlot, std::size_t index, Ease ease, Rig::Clip& clip) {
        const std::size_t values = ofSlot ? rig_.slotValues(index) : rig_.boneValues(index);
        for (const auto& [name, keys] : channels.fields()) {
            // The ease stands among the channels but is none itself.
            bool known = name == "ease";
            // Runs through the whole table without stopping at a match, as "scale" has two.
            for (const Channel& channel : kChannels) {
                if (channel.name != name || channel.ofSlot != ofSlot) continue;
                known = true;
                // Parts are switched in steps whatever the ease says: a number halfway between two
                // indices would show an unrelated part.
                Rig::Timeline timeline{values + channel.value, name == "part" ? Ease::Step : ease};
                readKeys(keys, channel, clip, timeline);
                timeline.holdsOneNumber = holdsOneNumber(timeline);
                // Only slots count here, as a bone's numbers move parts without changing what they
                // show or how opaque they are.
                clip.changesLooks = clip.changesLooks || (ofSlot && !holdsOneValue(timeline));
                clip.timelines.push_back(std::move(timeline));
            }
            if (!known) fail(fmt::format("the animation \"{}\" has an unknown channel \"{}\"", clip.name, name));
        }
    }

    void readKeys(ValueView keys, const Channel& channel, const Rig::Clip& clip, Rig::Timeline& timeline) {
        const std::string what = fmt::format("\"{}\" of the animation \"{}\"", channel.name, clip.name);
        const bool steps = timeline.ease == Ease::Step;
        const auto add = [&](double time, ValueView value) {
            timeline.keys.push_back({time, steps ? partIndex(value) : channel.sign * number(value, what)});
        };
        // Keys come in three forms: fields from time to value, a list spread evenly over the clip,
        // or a single value.
        for (const auto& [time, value] : keys.fields()) {
            const auto seconds = parseNumber(time);
            if (!seconds || std::abs(*seconds) > kLargestNumber)
                fail(fmt::format("{} has the time \"{}\"", what, time));
            add(seconds.value_or(0), value);
        }
        // The last picture of a flip book is shown as long as the others; the last number is reached at the end.
        const double gaps = std::max(static_cast<double>(keys.size()) - (steps ? 0 : 1), 1.0);
        for (const ValueView value : keys.items())
            add(clip.duration * static_cast<double>(timeline.keys.size()) / gaps, value);
        // A single value holds for the whole clip. An empty list also ends up here and is reported
        // as a fault, yet leaves a key for the code that reads the first one.
        if (timeline.keys.empty()) add(0, keys);
        // The file may give its times in any order, but the search in between needs them
        // ascending.
        std::sort(timeline.keys.begin(), timeline.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }

    Rig rig_;
    Vec2 origin_;
    Names parts_{"part"};
    Names bones_{"bone"};
    Names slots_{"slot"};
    Names clips_{"animation"};
    std::string error_;
};

}  // namespace

float Rig::Timeline::between(double time) const {
    // Finds the first key after the time, so a key already counts at its own moment.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& key) { return t < key.time; });
    // Before the first key its value holds, as the last one does after the end.
    if (next == keys.begin()) return next->value;
    const Key& last = *(next - 1);
    if (next == keys.end() || ease == Ease::Step) return last.value;

    // Does not divide by 0, since the next key is later than the time and the last one is not.
    const auto share = static_cast<float>((time - last.time) / (next->time - last.time));
    // Smooth starts and ends gently: a share of 0.25 becomes 0.15625, and 0.5 stays 0.5. The
    // result stays between the two keys, which reachOf relies on.
    return std::lerp(last.value, next->value, ease == Ease::Smooth ? share * share * (3 - 2 * share) : share);
}

const Rig::Clip* Rig::findClip(std::string_view name) const {
    const auto found = std::find_if(clips.begin(), clips.end(), [name](const Clip& clip) { return clip.name == name; });
    // Points into the rig's own clips, so it is valid only while the rig lives and the list is
    // unchanged.
    return found == clips.end() ? nullptr : &*found;
}

ParsedRig parseRig(std::string_view skeleton, std::string_view atlas) {
    const ParsedValue figure = parseValue(skeleton);
    if (!figure) return {std::nullopt, figure.error};
    const ParsedValue parts = parseValue(atlas);
    if (!parts) return {std::nullopt, "in its atlas, " + parts.error};
    return RigReader().read(figure.view(), parts.view());
}

}  // namespace kingdom
