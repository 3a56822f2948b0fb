#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/euler.hpp"
#include "engine/tween/tween_slot.hpp"

namespace engine {

namespace {

// Frame times add up in float; a loop counts as done this close to its end,
// so 60 steps of 1/60 s finish a one-second tween on the 60th frame.
constexpr float kEndEpsilon = 1e-5f;

// Every tween system ever made, by id; a handle asks here, so a handle that
// outlives its world reads as inactive instead of touching freed memory.
std::vector<TweenSystem*>& Systems() {
    static std::vector<TweenSystem*> systems(1, nullptr);  // id 0 is the empty handle
    return systems;
}

glm::vec4 ToVec4(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToQuat(glm::vec4 v) {
    glm::quat q;
    q.x = v.x;
    q.y = v.y;
    q.z = v.z;
    q.w = v.w;
    return q;
}

// std::lerp is exact at both ends, so a tween lands on its end value bit for bit.
glm::vec3 Lerp3(glm::vec3 a, glm::vec3 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

bool IsTransformChannel(TweenChannel channel) {
    return channel != TweenChannel::Value && channel != TweenChannel::Color;
}

Transform* TransformOf(const TweenSlot& slot) {
    return static_cast<Transform*>(HandleTable::Resolve(slot.transform));
}

// A bound tween whose object, or whose transform, has been destroyed.
bool TargetLost(const TweenSlot& slot) {
    if (slot.target.index != 0 && !HandleTable::Resolve(slot.target)) return true;
    return IsTransformChannel(slot.channel) && !TransformOf(slot);
}

// The eased progress at `fraction` of the current loop, read backwards on the
// return legs of a yoyo so they retrace the way out.
float Progress(const TweenSlot& slot, float fraction, bool backward) {
    if (backward) fraction = 1.0f - fraction;
    return slot.useCurve ? slot.curve.Evaluate(fraction) : Evaluate(slot.ease, fraction);
}

// The offset along a shake path at progress p: the path's points are reached
// at equal steps, each swing eased in and out so the turns look like a wobble.
glm::vec3 ShakeOffset(const std::vector<glm::vec3>& path, float p) {
    if (path.empty() || !(p > 0.0f)) return glm::vec3(0.0f);
    if (p >= 1.0f) return path.back();
    const float x = p * static_cast<float>(path.size());
    const std::size_t segment = std::min(static_cast<std::size_t>(x), path.size() - 1);
    const float u = x - static_cast<float>(segment);
    const float smooth = 0.5f - 0.5f * std::cos(u * std::numbers::pi_v<float>);
    const glm::vec3 a = segment == 0 ? glm::vec3(0.0f) : path[segment - 1];
    return a + (path[segment] - a) * smooth;
}

// Takes the start values when the delay is over. Getters are user code; the
// caller checks afterwards that the tween is still alive.
void CaptureStart(TweenSlot& slot) {
    Transform* t = TransformOf(slot);
    switch (slot.channel) {
        case TweenChannel::Value:
            if (slot.getFloat) slot.from.x = slot.getFloat();
            break;
        case TweenChannel::Color:
            if (slot.getColor) slot.from = slot.getColor().ToVec4();
            break;
        case TweenChannel::Position: slot.from = glm::vec4(t->Position(), 0.0f); break;
        case TweenChannel::LocalPosition:
        case TweenChannel::ShakePosition: slot.from = glm::vec4(t->LocalPosition(), 0.0f); break;
        case TweenChannel::LocalScale: slot.from = glm::vec4(t->LocalScale(), 0.0f); break;
        case TweenChannel::Rotation:
        case TweenChannel::LocalRotation: {
            const glm::quat start = slot.channel == TweenChannel::Rotation ? t->Rotation() : t->LocalRotation();
            slot.from = slot.rotateMode == RotateMode::FastBeyond360 ? glm::vec4(EulerFromQuat(start), 0.0f)
                                                                    : ToVec4(start);
            break;
        }
        case TweenChannel::ShakeRotation: slot.from = ToVec4(t->LocalRotation()); break;
    }
}

glm::quat RotationAt(const TweenSlot& slot, float p) {
    switch (slot.rotateMode) {
        case RotateMode::Fast:
            if (p == 0.0f) return ToQuat(slot.from);
            if (p == 1.0f) return ToQuat(slot.to);
            // glm's slerp takes the short way and extrapolates for overshooting eases.
            return glm::normalize(glm::slerp(ToQuat(slot.from), ToQuat(slot.to), p));
        case RotateMode::FastBeyond360:
            return QuatFromEuler(Lerp3(glm::vec3(slot.from), glm::vec3(slot.to), p));
        case RotateMode::WorldAxisAdd: return QuatFromEuler(slot.added * p) * ToQuat(slot.from);
        case RotateMode::LocalAxisAdd: return ToQuat(slot.from) * QuatFromEuler(slot.added * p);
    }
    return ToQuat(slot.from);
}

// Writes the values at eased progress p. Setters are user code, as above.
void Apply(TweenSlot& slot, float p) {
    Transform* t = TransformOf(slot);
    auto blend_axes = [&](glm::vec3 current) {
        for (int axis = 0; axis < 3; ++axis)
            if (slot.axes & (1u << axis)) current[axis] = std::lerp(slot.from[axis], slot.to[axis], p);
        return current;
    };
    switch (slot.channel) {
        case TweenChannel::Value: {
            float value = std::lerp(slot.from.x, slot.to.x, p);
            if (slot.clamp01) value = std::clamp(value, 0.0f, 1.0f);
            if (slot.setFloat) slot.setFloat(value);
            break;
        }
        case TweenChannel::Color: {
            const glm::vec4 c{std::lerp(slot.from.x, slot.to.x, p), std::lerp(slot.from.y, slot.to.y, p),
                              std::lerp(slot.from.z, slot.to.z, p), std::lerp(slot.from.w, slot.to.w, p)};
            if (slot.setColor) slot.setColor(Color::FromVec4(c));
            break;
        }
        case TweenChannel::Position: t->SetPosition(blend_axes(t->Position())); break;
        case TweenChannel::LocalPosition: t->SetLocalPosition(blend_axes(t->LocalPosition())); break;
        case TweenChannel::LocalScale: t->SetLocalScale(blend_axes(t->LocalScale())); break;
        case TweenChannel::Rotation: t->SetRotation(RotationAt(slot, p)); break;
        case TweenChannel::LocalRotation: t->SetLocalRotation(RotationAt(slot, p)); break;
        case TweenChannel::ShakePosition:
            t->SetLocalPosition(glm::vec3(slot.from) + ShakeOffset(slot.shakePath, p));
            break;
        case TweenChannel::ShakeRotation:
            // The path ends on zero, and at its end the start rotation is written as taken.
            t->SetLocalRotation(p >= 1.0f ? ToQuat(slot.from)
                                          : ToQuat(slot.from) * QuatFromEuler(ShakeOffset(slot.shakePath, p)));
            break;
    }
}

// Moves the clock over the loops that ended; true when the last one has.
bool PassLoops(TweenSlot& slot) {
    if (!(slot.duration > 0.0f)) return slot.loops != -1;
    while (slot.elapsed + kEndEpsilon >= slot.duration) {
        if (slot.loops != -1 && slot.completedLoops + 1 >= static_cast<std::uint32_t>(slot.loops)) return true;
        slot.elapsed = std::max(0.0f, slot.elapsed - slot.duration);
        ++slot.completedLoops;
    }
    return false;
}

}  // namespace

void TweenSystem::Retire(TweenSlot& slot) {
    slot.state = TweenState::Dead;
    if (++slot.generation == 0) slot.generation = 1;  // 0 never names a live tween
    ++_retired;
}

TweenSystem::TweenSystem() {
    _id = static_cast<std::uint32_t>(Systems().size());
    Systems().push_back(this);
}

TweenSystem::~TweenSystem() { Systems()[_id] = nullptr; }

TweenSystem& TweenSystem::Of(World& world) {
    return world.RequireSystem<TweenSystem>("TweenSystem");
}

TweenSystem* TweenSystem::FromId(std::uint32_t id) {
    const auto& systems = Systems();
    return id < systems.size() ? systems[id] : nullptr;
}

TweenSlot& TweenSystem::At(std::uint32_t index) { return _chunks[index / kChunkSize][index % kChunkSize]; }

TweenSlot* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _slotCount) return nullptr;
    TweenSlot& slot = At(index);
    return slot.generation == generation && slot.Live() ? &slot : nullptr;
}

std::uint32_t TweenSystem::NewSlot() {
    if (!_free.empty()) {
        const std::uint32_t index = _free.back();
        _free.pop_back();
        return index;
    }
    if (_slotCount == _chunks.size() * kChunkSize) {
        _chunks.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
        // Reserved now so that freeing slots inside a frame never allocates.
        _free.reserve(_chunks.size() * kChunkSize);
        _live.reserve(_chunks.size() * kChunkSize);
    }
    return _slotCount++;
}

Tween TweenSystem::Start(TweenSpec spec, float seconds) {
    const std::uint32_t index = NewSlot();
    TweenSlot& slot = At(index);
    slot.state = TweenState::Waiting;
    slot.channel = spec.channel;
    slot.loopType = LoopType::Restart;
    slot.rotateMode = spec.rotateMode;
    slot.axes = spec.axes;
    slot.useCurve = false;
    slot.clamp01 = spec.clamp01;
    slot.ease = spec.ease;
    slot.loops = 1;
    slot.completedLoops = 0;
    slot.duration = seconds > 0.0f ? seconds : 0.0f;  // NaN counts as 0 too
    slot.delay = 0.0f;
    slot.elapsed = 0.0f;
    slot.transform = spec.transform.GetHandle();
    Transform* transform = spec.transform.Get();
    slot.target = transform ? transform->Object()->GetHandle() : Handle{};
    slot.from = glm::vec4(0.0f);
    slot.to = glm::vec4(0.0f);
    slot.added = glm::vec3(0.0f);

    switch (spec.channel) {
        case TweenChannel::Value:
            slot.from.x = spec.startValue;
            slot.to.x = spec.endValue;
            break;
        case TweenChannel::Color:
            slot.from = spec.startColor.ToVec4();
            slot.to = spec.endColor.ToVec4();
            break;
        case TweenChannel::Rotation:
        case TweenChannel::LocalRotation:
            if (spec.rotateMode == RotateMode::Fast) slot.to = ToVec4(glm::normalize(spec.endRotation));
            else if (spec.rotateMode == RotateMode::FastBeyond360) slot.to = glm::vec4(spec.endVector, 0.0f);
            else slot.added = spec.endVector;
            break;
        default: slot.to = glm::vec4(spec.endVector, 0.0f); break;
    }
    slot.shakePath.assign(spec.shakePath.begin(), spec.shakePath.end());
    slot.getFloat = std::move(spec.getFloat);
    slot.setFloat = std::move(spec.setFloat);
    slot.getColor = std::move(spec.getColor);
    slot.setColor = std::move(spec.setColor);

    _live.push_back(index);
    return Tween(_id, index, slot.generation);
}

void TweenSystem::Advance(float seconds) {
    if (_advancing) return;  // a callback stepping the tweens again would repeat them
    _advancing = true;
    // Tweens started from callbacks land after `count` and wait for the next frame.
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenSlot& slot = At(_live[i]);
        if (slot.Live()) Step(slot, seconds);
    }
    ReleaseDead();
    _advancing = false;
}

void TweenSystem::Step(TweenSlot& slot, float dt) {
    const std::uint32_t generation = slot.generation;
    auto alive = [&] { return slot.generation == generation; };
    if (TargetLost(slot)) return Retire(slot);

    slot.elapsed += dt;
    if (slot.state == TweenState::Waiting) {
        if (slot.elapsed + kEndEpsilon < slot.delay) return;
        slot.elapsed = std::max(0.0f, slot.elapsed - slot.delay);
        slot.state = TweenState::Running;
        CaptureStart(slot);
        if (!alive()) return;
        if (TargetLost(slot)) return Retire(slot);
    }

    const bool finished = PassLoops(slot);
    const float fraction = finished || !(slot.duration > 0.0f) ? 1.0f : std::clamp(slot.elapsed / slot.duration, 0.0f, 1.0f);
    const bool backward = slot.loopType == LoopType::Yoyo && slot.completedLoops % 2 == 1;
    Apply(slot, Progress(slot, fraction, backward));
    if (!alive()) return;
    if (slot.onUpdate) {
        slot.onUpdate();
        if (!alive()) return;
    }
    if (finished) {
        Retire(slot);
        if (slot.onComplete) slot.onComplete();
    }
}

void TweenSystem::Kill(TweenSlot& slot, bool complete) {
    if (!complete || TargetLost(slot)) return Retire(slot);
    const std::uint32_t generation = slot.generation;
    if (slot.state == TweenState::Waiting) {
        slot.state = TweenState::Running;
        CaptureStart(slot);
        if (slot.generation != generation) return;
        if (TargetLost(slot)) return Retire(slot);
    }
    // The end of the whole timeline: an endless tween ends on its end values,
    // a yoyo on whichever end its last leg heads for.
    const std::uint32_t last_leg = slot.loops == -1 ? 0u : static_cast<std::uint32_t>(slot.loops - 1);
    const bool backward = slot.loopType == LoopType::Yoyo && last_leg % 2 == 1;
    Apply(slot, Progress(slot, 1.0f, backward));
    if (slot.generation != generation) return;
    Retire(slot);
    if (slot.onComplete) slot.onComplete();
}

int TweenSystem::KillTweensOf(const SceneObject* target, bool complete) {
    if (!target) return 0;
    const Handle handle = target->GetHandle();
    if (handle.index == 0) return 0;  // already destroyed: its tweens die on their own
    int killed = 0;
    // Completion callbacks may start tweens (appended past `count`) or kill others.
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenSlot& slot = At(_live[i]);
        if (!slot.Live() || slot.target != handle) continue;
        ++killed;
        Kill(slot, complete);
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenSlot& slot = At(_live[i]);
        if (!slot.Live()) continue;
        ++killed;
        Kill(slot, complete);
    }
    return killed;
}

int TweenSystem::ActiveCount() const {
    int active = 0;
    for (std::uint32_t index : _live)
        if (_chunks[index / kChunkSize][index % kChunkSize].Live()) ++active;
    return active;
}

void TweenSystem::ReleaseDead() {
    if (_retired == 0) return;  // the common frame: nothing ended, no second walk over the pool
    _retired = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _live.size(); ++i) {
        const std::uint32_t index = _live[i];
        TweenSlot& slot = At(index);
        if (slot.state != TweenState::Dead) {
            _live[kept++] = index;
            continue;
        }
        slot.state = TweenState::Free;
        // Dropping the captures now, outside every callback, is what makes a
        // tween killing itself from its own callback safe.
        slot.getFloat = nullptr;
        slot.setFloat = nullptr;
        slot.getColor = nullptr;
        slot.setColor = nullptr;
        slot.onUpdate = nullptr;
        slot.onComplete = nullptr;
        slot.shakePath.clear();
        _free.push_back(index);
    }
    _live.resize(kept);
}

}  // namespace engine
