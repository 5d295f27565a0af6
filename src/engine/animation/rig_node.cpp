#include "engine/animation/rig_node.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/log.h"
#include "engine/director.h"
#include "engine/render/corner_placing.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/scheduler.h"

namespace kingdom {
namespace {

constexpr double kFastest = 1000;

/// A part whose rectangle has no area shows nothing.
bool hasArea(const Rect& place) {
    return place.width != 0 && place.height != 0;
}

}  // namespace

RigNode::RigNode(std::shared_ptr<const Rig> rig, Vec2 origin, float rigScale)
    : rig_(std::move(rig)),
      rigToNode_(Affine::placing(origin, 0, {rigScale, rigScale})),
      restPose_(&rig_->restPose),
      tracks_(kTrackCount),
      boneTransforms_(rig_->bones.size()),
      boneTurns_(rig_->bones.size()),
      parts_(rig_->slots.size()) {
    const float reach = rig_->reach;
    for (std::size_t corner = 0; corner < reached_.size(); ++corner) {
        // Round the square from its lowest corner, as a part's corners go.
        const bool right = corner == 1 || corner == 2;
        const bool up = corner >= 2;
        reached_[corner] = rigToNode_.apply(Vec2(right ? reach : -reach, up ? reach : -reach));
    }
}

void RigNode::setTimeScale(double scale) {
    timeScale_ = scale > 0 ? std::min(scale, kFastest) : 0;
}

std::string_view RigNode::currentAnimation(int track) const {
    if (!isTrack(track) || !tracks_[track].current.clip) return {};
    return tracks_[track].current.clip->name;
}

bool RigNode::isLooping(int track) const {
    return isTrack(track) && tracks_[track].current.loop;
}

bool RigNode::isPlaying() const {
    return !paused_ &&
           std::any_of(tracks_.begin(), tracks_.end(), [](const Track& track) { return track.isUnderWay(); });
}

const Rig::Clip* RigNode::requireClip(std::string_view name) const {
    const Rig::Clip* clip = rig_->findClip(name);
    if (!clip) logMissing("The figure of {} has no animation \"{}\"", rig_->texture->name(), name);
    return clip;
}

bool RigNode::start(int track, Playback playback) {
    if (!playback.clip) return false;
    if (!isTrack(track)) {
        logWarning("There is no track {} for the animation \"{}\"", track, playback.clip->name);
        return false;
    }
    tracks_[track] = {playback};
    markStale();
    return true;
}

bool RigNode::enqueue(int track, Playback playback) {
    if (!playback.clip || !isTrack(track) || !tracks_[track].isUnderWay()) return start(track, playback);
    tracks_[track].queue.push_back(playback);
    return true;
}

void RigNode::seek(int track, double seconds) {
    if (!isTrack(track) || !tracks_[track].current.clip) return;
    Track& sought = tracks_[track];
    sought.time = seconds > 0 ? std::min(seconds, sought.current.clip->duration) : 0;
    sought.ended = false;
    markStale();
}

void RigNode::freeze() {
    updatePose();
    tracks_.assign(kTrackCount, {});
}

void RigNode::setRestPose(const std::vector<float>& pose) {
    restPose_ = &pose;
    markStale();
}

const Rig::Clip* RigNode::Track::advance(double seconds) {
    time += seconds;
    const Playback played = current;
    const double duration = played.clip->duration;
    if (time + kTimeTolerance < duration) return nullptr;

    time = std::max(time - duration, 0.0);
    if (!queue.empty()) {
        current = queue.front();
        queue.erase(queue.begin());
    } else if (played.loop) {
        time = std::fmod(time, duration);
    } else {
        time = duration;
        ended = true;
    }
    return played.loop ? nullptr : played.clip;
}

void RigNode::tick(double dt) {
    if (paused_) return;
    // All tracks move before any handler runs, so that what a handler starts begins at its first frame.
    std::array<const Rig::Clip*, kTrackCount> completed{};
    for (std::size_t track = 0; track < tracks_.size(); ++track) {
        if (!tracks_[track].isUnderWay()) continue;
        completed[track] = tracks_[track].advance(dt * timeScale_);
        // Marked below, once it is known what the new pose changes.
        poseIsStale_ = true;
    }
    for (const Rig::Clip* clip : completed) {
        if (!clip || !onComplete_) continue;
        const Weak self(this);
        const Completion handler = onComplete_;  // it may replace itself
        handler(std::string(clip->name));
        if (!self) return;
    }
    const Director& director = Director::current();
    if (poseIsStale_) markPosed(director);
    drawnSinceTick_ = false;
    framesDrawnAtTick_ = director.framesDrawn();
}

bool RigNode::canBeSeen(const Director& director) const {
    // A figure that showed in the last frame most likely shows in the next. One that did not is posed by drawing, if
    // it comes to be drawn: so is one that the frames drawn since the last tick left out, hidden or culled with what
    // holds it, such as a figure in a box of a map beyond the edge of its view.
    if (drawnSinceTick_) return seenWhenDrawn_;
    if (director.framesDrawn() != framesDrawnAtTick_) return false;
    return isShown() && canMeet({Vec2{}, director.size()}, worldTransform());
}

bool RigNode::canMeet(const Rect& view, const Affine& nodeToWorld) const {
    if (!std::isfinite(rig_->reach)) return true;
    // The square's corners placed as a part's are, and tested as one is: the box round them meets the view.
    Corners placed;
    return CornerPlacing(nodeToWorld, view).place(reached_, placed);
}

void RigNode::markPosed(const Director& director) {
    // A pose that only moves the parts, as nearly every frame of a looping clip does, lets the record write their
    // corners alone. One that shows, hides, swaps or fades a part, or that is left to drawing, is a repaint.
    if (canBeSeen(director) && !updatePose()) {
        markTurnedMoved();
        return;
    }
    markRepainted();
}

void RigNode::markStale() {
    poseIsStale_ = true;
    // The record then asks for the pose before it places the parts again, as drawing would.
    markRepainted();
}

bool RigNode::updatePose() {
    if (!std::exchange(poseIsStale_, false)) return false;
    const PoseSource source = poseSource();
    const bool looksKept = keepsLooks(source);
    // A time that did not move on, as for a figure played at no speed, leaves every part where it stands.
    if (source == posedFrom_) return false;
    posedFrom_ = source;
    if (takePoseOfPeer()) return !looksKept;
    workOutPose();
    if (rig_->lastPosed.get() != this) rig_->lastPosed = this;
    return !looksKept;
}

RigNode::PoseSource RigNode::poseSource() const {
    PoseSource source{restPose_};
    source.texture = rig_->texture->size().isEmpty() ? nullptr : rig_->texture.get();
    for (std::size_t track = 0; track < kTrackCount; ++track) {
        source.clips[track] = tracks_[track].current.clip;
        if (source.clips[track]) source.times[track] = tracks_[track].time;
    }
    return source;
}

bool RigNode::keepsLooks(const PoseSource& source) {
    // A part's looks come from the numbers of its slot, which clips that hold each of them at one value, as most do,
    // leave as the pose before had them: known from the clips, without a test of each part.
    if (source.playsAs(posedFrom_)) return clipsKeepLooks_;
    clipsKeepLooks_ =
        std::ranges::none_of(source.clips, [](const Rig::Clip* clip) { return clip && clip->changesLooks; });
    return false;
}

bool RigNode::takePoseOfPeer() {
    const RigNode* peer = rig_->lastPosed.get();
    if (!peer || peer == this || !(peer->posedFrom_ == posedFrom_)) return false;
    const auto bits = [](const Affine& placing) {
        return std::bit_cast<std::array<std::uint32_t, sizeof(Affine) / sizeof(float)>>(placing);
    };
    const auto peerBits = bits(peer->rigToNode_);
    const auto ownBits = bits(rigToNode_);
    for (std::size_t number = 0; number < ownBits.size(); ++number) {
        if (peerBits[number] != ownBits[number]) return false;
    }
    std::copy(peer->parts_.begin(), peer->parts_.end(), parts_.begin());
    return true;
}

// Inlined: as a call, its test cost about as much as the sines and cosines that it saves, in figures whose bones
// nearly all turn.
[[gnu::always_inline]] inline const Affine& RigNode::turnOf(std::size_t bone, const float* values) {
    BoneTurn& turn = boneTurns_[bone];
    const float rotation = values[Rig::Rotation];
    const Vec2 scale{values[Rig::ScaleX], values[Rig::ScaleY]};
    const std::array bits{std::bit_cast<std::uint32_t>(rotation), std::bit_cast<std::uint32_t>(scale.x),
                          std::bit_cast<std::uint32_t>(scale.y)};
    if (turn.known && turn.bits[0] == bits[0] && turn.bits[1] == bits[1] && turn.bits[2] == bits[2]) [[likely]]
        return turn.placing;
    turn.bits = bits;
    turn.known = true;
    turn.placing = Affine::placing({}, rotation, scale);
    return turn.placing;
}

void RigNode::workOutPose() {
    pose_ = *restPose_;
    for (const Track& track : tracks_) {
        if (!track.current.clip) continue;
        for (const Rig::Timeline& timeline : track.current.clip->timelines)
            pose_[timeline.target] = timeline.at(track.time);
    }
    for (std::size_t index = 0; index < rig_->bones.size(); ++index) {
        const Rig::Bone& bone = rig_->bones[index];
        const float* values = &pose_[rig_->boneValues(index)];
        // What Affine::placing gives at the joint.
        Affine placed = turnOf(index, values);
        placed.tx = bone.pivot.x + values[Rig::X];
        placed.ty = bone.pivot.y + values[Rig::Y];
        const Affine own = placed * Affine::translation(-bone.pivot);
        boneTransforms_[index] = (bone.parent == Rig::kNone ? rigToNode_ : boneTransforms_[bone.parent]) * own;
    }
    placeParts();
}

void RigNode::placeParts() {
    const Texture* texture = posedFrom_.texture;
    for (std::size_t index = 0; index < rig_->slots.size(); ++index) {
        const Rig::Slot& slot = rig_->slots[index];
        const float* values = &pose_[rig_->slotValues(index)];
        const auto shown = static_cast<int>(values[Rig::ShownPart]);
        DrawList::TurnedPicture& picture = parts_[index];
        if (shown == Rig::kNone || !hasArea(rig_->parts[shown].place)) {
            picture.texture = nullptr;
            continue;
        }
        // Field by field: a whole picture built first and then copied makes the core wait for its pieces to be
        // stored before it can read them back. Its corners are placed in the node here, once a pose, so that drawing
        // it, and placing it again in a frame written in place, only places them by the node's transform.
        const Rig::Part& part = rig_->parts[shown];
        picture.texture = texture;
        picture.place(slot.bone == Rig::kNone ? rigToNode_ : boneTransforms_[slot.bone], part.place);
        picture.uv = part.uv;
        picture.opacity = std::min(values[Rig::Alpha], 1.0f);
        picture.additive = slot.additive;
    }
}

bool RigNode::prepareTurned(const Rect& clip, const Affine& nodeToWorld) {
    drawnSinceTick_ = true;
    seenWhenDrawn_ = canMeet(clip, nodeToWorld);
    // Every part would be dropped as out of view.
    if (!seenWhenDrawn_) return false;
    updatePose();
    return true;
}

bool RigNode::showsNoTurned(const Rect& clip, const Affine& nodeToWorld) const {
    // Only a rig read from files is known to place every corner at a number.
    if (!nodeToWorld.isUpright() || !std::isfinite(rig_->reach)) return false;
    // The box round the parts shown.
    CornerBounds shown;
    for (const DrawList::TurnedPicture& part : parts_) {
        if (part.texture) shown.widen(part.corners);
    }
    const auto [left, bottom] = shown.low();
    const auto [right, top] = shown.high();
    if (left > right) return true;
    // Placed as drawing places each corner under an upright transform, which keeps the order of any two numbers,
    // rounding included: the box placed holds every corner placed, so a box out of view has every part out of it.
    const auto placeX = [&](float x) { return nodeToWorld.a * x + nodeToWorld.tx; };
    const auto placeY = [&](float y) { return nodeToWorld.d * y + nodeToWorld.ty; };
    const float fromLeft = placeX(left);
    const float fromRight = placeX(right);
    const float fromBottom = placeY(bottom);
    const float fromTop = placeY(top);
    // A mirroring transform places them the other way round.
    return std::max(fromLeft, fromRight) < clip.x || clip.right() < std::min(fromLeft, fromRight) ||
           std::max(fromBottom, fromTop) < clip.y || clip.top() < std::min(fromBottom, fromTop);
}

void RigNode::draw(DrawList& list, const DrawState& state) {
    const bool seen = prepareTurned(list.cullingClip(), state.transform);
    const std::span<const DrawList::TurnedPicture> drawn = seen ? std::span(parts_) : std::span(parts_).first(0);
    list.addTurnedPictures(state, drawn);
    // Every part is recorded, so that one that comes into view later is followed too.
    if (FrameRecord* record = FrameRecord::recording()) record->noteTurned(parts_, list, seen);
}

}  // namespace kingdom
