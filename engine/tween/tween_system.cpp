#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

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

bool Live(const TweenRecord& record) { return record.state != TweenState::Dead; }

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

Transform* TransformOf(const TweenExtras& extras) {
    return static_cast<Transform*>(HandleTable::Resolve(extras.transform));
}

// `a` when `pick`, else `b`, chosen by their bits: no branch, and nothing a
// compiler would move under one (working `b` out only once it knows it is needed).
[[gnu::always_inline]] inline float Pick(bool pick, float a, float b) {
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(pick);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

// The float a value tween writes at eased progress p: exactly its start at 0
// and its end at 1, so loops land on their end values bit for bit. The short
// step and the full step both come here, so they agree to the bit. No branch,
// so a block of short steps is worked out several tweens at a time (the clamp
// is std::clamp's, NaN passing through).
[[gnu::always_inline]] inline float FloatAt(float from, float to, float p, bool clamp01) {
    const float value = Pick(p == 1.0f, to, from + (to - from) * p);
    const float atLeast0 = value < 0.0f ? 0.0f : value;
    const float clamped = atLeast0 > 1.0f ? 1.0f : atLeast0;
    return clamp01 ? clamped : value;
}

bool Backward(const TweenRecord& record) {
    return (record.flags & TweenFlag::kYoyo) && (record.completedLoops & 1u);
}

// The eased progress at `fraction` of the current loop by a named ease, read
// backwards on the return legs of a yoyo so they retrace the way out.
[[gnu::always_inline]] inline float EasedProgress(Ease ease, float fraction, bool backward) {
    return Evaluate(ease, backward ? 1.0f - fraction : fraction);
}

// The lane a tween's record puts it in (see TweenLane); `out` is where it writes,
// `elapsed` its clock. A clock below 0 (time ran backwards) takes the full step
// until it is back, so the short step never meets one.
TweenLane LaneOf(const TweenRecord& record, const void* out, float elapsed) {
    if (record.state != TweenState::Running || record.kind == TweenKind::Channel || !out ||
        (record.flags & TweenFlag::kNeedsFullStep) || record.ease >= kAllEases.size() || !(elapsed >= 0.0f))
        return 0;
    TweenLane lane = TweenLaneBit::kShort | record.ease;
    if (record.kind == TweenKind::FloatSetter) lane |= TweenLaneBit::kSetter;
    if (record.flags & TweenFlag::kClamp01) lane |= TweenLaneBit::kClamp01;
    if (record.flags & TweenFlag::kBound) lane |= TweenLaneBit::kBound;
    return lane;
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

// The start values of a colour or transform tween. Getters are user code; the
// caller checks afterwards that the tween is still alive.
void CaptureChannelStart(TweenExtras& x) {
    Transform* t = TransformOf(x);
    switch (x.channel) {
        case TweenChannel::Value: break;
        case TweenChannel::Color:
            if (x.getColor) x.from = x.getColor().ToVec4();
            break;
        case TweenChannel::Position: x.from = glm::vec4(t->Position(), 0.0f); break;
        case TweenChannel::LocalPosition:
        case TweenChannel::ShakePosition: x.from = glm::vec4(t->LocalPosition(), 0.0f); break;
        case TweenChannel::LocalScale: x.from = glm::vec4(t->LocalScale(), 0.0f); break;
        case TweenChannel::Rotation:
        case TweenChannel::LocalRotation: {
            const glm::quat start = x.channel == TweenChannel::Rotation ? t->Rotation() : t->LocalRotation();
            x.from = x.rotateMode == RotateMode::FastBeyond360 ? glm::vec4(EulerFromQuat(start), 0.0f)
                                                              : ToVec4(start);
            break;
        }
        case TweenChannel::ShakeRotation: x.from = ToVec4(t->LocalRotation()); break;
    }
}

glm::quat RotationAt(const TweenExtras& x, float p) {
    switch (x.rotateMode) {
        case RotateMode::Fast:
            if (p == 0.0f) return ToQuat(x.from);
            if (p == 1.0f) return ToQuat(x.to);
            // glm's slerp takes the short way and extrapolates for overshooting eases.
            return glm::normalize(glm::slerp(ToQuat(x.from), ToQuat(x.to), p));
        case RotateMode::FastBeyond360: return QuatFromEuler(Lerp3(glm::vec3(x.from), glm::vec3(x.to), p));
        case RotateMode::WorldAxisAdd: return QuatFromEuler(x.added * p) * ToQuat(x.from);
        case RotateMode::LocalAxisAdd: return ToQuat(x.from) * QuatFromEuler(x.added * p);
    }
    return ToQuat(x.from);
}

// Writes a colour or transform tween's values at eased progress p. Setters are user code, as above.
void ApplyChannel(TweenExtras& x, float p) {
    Transform* t = TransformOf(x);
    auto blend_axes = [&](glm::vec3 current) {
        for (int axis = 0; axis < 3; ++axis)
            if (x.axes & (1u << axis)) current[axis] = std::lerp(x.from[axis], x.to[axis], p);
        return current;
    };
    switch (x.channel) {
        case TweenChannel::Value: break;
        case TweenChannel::Color: {
            const glm::vec4 c{std::lerp(x.from.x, x.to.x, p), std::lerp(x.from.y, x.to.y, p),
                              std::lerp(x.from.z, x.to.z, p), std::lerp(x.from.w, x.to.w, p)};
            if (x.setColor) x.setColor(Color::FromVec4(c));
            break;
        }
        case TweenChannel::Position: t->SetPosition(blend_axes(t->Position())); break;
        case TweenChannel::LocalPosition: t->SetLocalPosition(blend_axes(t->LocalPosition())); break;
        case TweenChannel::LocalScale: t->SetLocalScale(blend_axes(t->LocalScale())); break;
        case TweenChannel::Rotation: t->SetRotation(RotationAt(x, p)); break;
        case TweenChannel::LocalRotation: t->SetLocalRotation(RotationAt(x, p)); break;
        case TweenChannel::ShakePosition: t->SetLocalPosition(glm::vec3(x.from) + ShakeOffset(x.shakePath, p)); break;
        case TweenChannel::ShakeRotation:
            // The path ends on zero, and at its end the start rotation is written as taken.
            t->SetLocalRotation(p >= 1.0f ? ToQuat(x.from) : ToQuat(x.from) * QuatFromEuler(ShakeOffset(x.shakePath, p)));
            break;
    }
}

// A loop's length from the seconds asked for: NaN and below zero count as 0.
float DurationOf(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }

// A new tween's record: waiting, one loop, no delay.
TweenRecord NewRecord(TweenKind kind, Ease ease, float seconds) {
    TweenRecord record;
    record.kind = kind;
    record.ease = static_cast<std::uint8_t>(ease);
    if (!(DurationOf(seconds) > 0.0f)) record.flags |= TweenFlag::kInstant;
    return record;
}

}  // namespace

TweenSystem::TweenSystem() {
    _id = static_cast<std::uint32_t>(Systems().size());
    Systems().push_back(this);
}

TweenSystem::~TweenSystem() { Systems()[_id] = nullptr; }

TweenSystem& TweenSystem::Of(World& world) { return world.RequireSystem<TweenSystem>("TweenSystem"); }

TweenSystem* TweenSystem::FromId(std::uint32_t id) {
    const auto& systems = Systems();
    return id < systems.size() ? systems[id] : nullptr;
}

// ---------------------------------------------------------------- slots and extras

TweenRecord* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _slots.size()) return nullptr;
    const TweenSlot& slot = _slots[index];
    if (slot.generation != generation || slot.record == TweenSlot::kNoRecord) return nullptr;
    TweenRecord& record = _records[slot.record];
    return Live(record) ? &record : nullptr;
}

std::uint32_t TweenSystem::NewSlot() {
    if (!_freeSlots.empty()) {
        const std::uint32_t index = _freeSlots.back();
        _freeSlots.pop_back();
        return index;
    }
    _slots.emplace_back();
    // Reserved now so that freeing slots inside a frame never allocates.
    if (_freeSlots.capacity() < _slots.capacity()) _freeSlots.reserve(_slots.capacity());
    return static_cast<std::uint32_t>(_slots.size() - 1);
}

std::uint32_t TweenSystem::NewExtras() {
    if (!_freeExtras.empty()) {
        const std::uint32_t index = _freeExtras.back();
        _freeExtras.pop_back();
        return index;
    }
    if (_extraCount == _extraChunks.size() * kChunkSize) {
        _extraChunks.push_back(std::make_unique<TweenExtras[]>(kChunkSize));
        _freeExtras.reserve(_extraChunks.size() * kChunkSize);
    }
    return _extraCount++;
}

TweenExtras* TweenSystem::FindExtras(std::uint32_t slot) {
    const std::uint32_t extras = _slots[slot].extras;
    if (extras == 0) return nullptr;
    return &_extraChunks[(extras - 1) / kChunkSize][(extras - 1) % kChunkSize];
}

TweenExtras& TweenSystem::ExtrasOf(std::uint32_t slot) {
    if (_slots[slot].extras == 0) _slots[slot].extras = NewExtras() + 1;
    return *FindExtras(slot);
}

FloatSetter& TweenSystem::SetterOf(std::uint32_t slot) {
    const std::uint32_t chunk = slot / kChunkSize;
    if (chunk >= _setterChunks.size()) _setterChunks.resize(chunk + 1);
    if (!_setterChunks[chunk]) _setterChunks[chunk] = std::make_unique<FloatSetter[]>(kChunkSize);
    return _setterChunks[chunk][slot % kChunkSize];
}

// ---------------------------------------------------------------- starting

Tween TweenSystem::Append(std::uint32_t slot, const TweenRecord& record, float seconds, float from, float to,
                          void* out, Handle target) {
    _changedAfterWatch = true;  // the lists may move
    TweenSlot& entry = _slots[slot];
    entry.record = static_cast<std::uint32_t>(_records.size());
    entry.delay = 0.0f;
    _records.push_back(record);
    if (target.index != 0) _records.back().flags |= TweenFlag::kBound;
    _lanes.push_back(0);  // waiting: its first step is a full one, which takes its start values
    _elapsed.push_back(0.0f);
    _durations.push_back(DurationOf(seconds));
    _from.push_back(from);
    _to.push_back(to);
    _legs.push_back(0.0f);
    _out.push_back(out);
    _slotOf.push_back(slot);
    _targets.push_back(target);
    ++_active;
    return Tween(_id, slot, entry.generation);
}

Tween TweenSystem::StartFloat(float* value, float start, float end, float seconds, const SceneObject* target) {
    TweenRecord record = NewRecord(TweenKind::FloatPointer, kDefaultEase, seconds);
    if (!value) record.kind = TweenKind::FloatSetter;  // nothing to write
    return Append(NewSlot(), record, seconds, start, end, value, target ? target->GetHandle() : Handle{});
}

Tween TweenSystem::StartFloat(std::function<float()> getter, FloatSetter setter, float start,
                              float end, float seconds, bool clamp01, Ease ease) {
    const std::uint32_t slot = NewSlot();
    TweenRecord record = NewRecord(TweenKind::FloatSetter, ease, seconds);
    if (clamp01) record.flags |= TweenFlag::kClamp01;
    if (getter) {
        TweenExtras& x = ExtrasOf(slot);
        x.channel = TweenChannel::Value;
        x.getFloat = std::move(getter);
    }
    void* out = nullptr;
    if (setter) {
        FloatSetter& stored = SetterOf(slot);
        stored = std::move(setter);
        out = &stored;
    }
    return Append(slot, record, seconds, start, end, out, Handle{});
}

Tween TweenSystem::Start(TweenSpec spec, float seconds) {
    if (spec.channel == TweenChannel::Value)
        return StartFloat(std::move(spec.getFloat), FloatSetter(std::move(spec.setFloat)), spec.startValue,
                          spec.endValue, seconds, spec.clamp01, spec.ease);

    const std::uint32_t slot = NewSlot();
    TweenExtras& x = ExtrasOf(slot);
    x.channel = spec.channel;
    x.rotateMode = spec.rotateMode;
    x.axes = spec.axes;
    x.transform = spec.transform.GetHandle();
    x.from = glm::vec4(0.0f);
    x.to = glm::vec4(0.0f);
    x.added = glm::vec3(0.0f);
    switch (spec.channel) {
        case TweenChannel::Color:
            x.from = spec.startColor.ToVec4();
            x.to = spec.endColor.ToVec4();
            break;
        case TweenChannel::Rotation:
        case TweenChannel::LocalRotation:
            if (spec.rotateMode == RotateMode::Fast) x.to = ToVec4(glm::normalize(spec.endRotation));
            else if (spec.rotateMode == RotateMode::FastBeyond360) x.to = glm::vec4(spec.endVector, 0.0f);
            else x.added = spec.endVector;
            break;
        default: x.to = glm::vec4(spec.endVector, 0.0f); break;
    }
    x.shakePath.assign(spec.shakePath.begin(), spec.shakePath.end());
    x.getColor = std::move(spec.getColor);
    x.setColor = std::move(spec.setColor);
    Transform* transform = spec.transform.Get();
    return Append(slot, NewRecord(TweenKind::Channel, spec.ease, seconds), seconds, 0.0f, 0.0f, nullptr,
                  transform ? transform->Object()->GetHandle() : Handle{});
}

// ---------------------------------------------------------------- the handle's setters

void TweenSystem::SetTarget(std::uint32_t slot, Handle target) {
    const std::size_t i = _slots[slot].record;
    _targets[i] = target;
    if (target.index != 0) _records[i].flags |= TweenFlag::kBound;
    else _records[i].flags &= static_cast<std::uint8_t>(~TweenFlag::kBound);
    Relane(i);
}

void TweenSystem::SetEase(std::uint32_t slot, Ease ease) {
    const std::size_t i = _slots[slot].record;
    _records[i].ease = static_cast<std::uint8_t>(ease);
    _records[i].flags &= static_cast<std::uint8_t>(~TweenFlag::kCurve);
    Relane(i);
}

void TweenSystem::SetLoops(std::uint32_t slot, int count, LoopType type) {
    const std::size_t i = _slots[slot].record;
    TweenRecord& record = _records[i];
    record.loops = count < 0 ? -1 : (count < 1 ? 1 : count);
    if (type == LoopType::Yoyo) record.flags |= TweenFlag::kYoyo;
    else record.flags &= static_cast<std::uint8_t>(~TweenFlag::kYoyo);
    Relane(i);
}

void TweenSystem::SetCurve(std::uint32_t slot, const Curve& curve) {
    ExtrasOf(slot).curve = curve;  // copies into the extras' own key storage, kept for reuse
    const std::size_t i = _slots[slot].record;
    _records[i].flags |= TweenFlag::kCurve;
    Relane(i);
}

void TweenSystem::SetOnUpdate(std::uint32_t slot, std::function<void()> callback) {
    const std::size_t i = _slots[slot].record;
    TweenRecord& record = _records[i];
    if (callback) record.flags |= TweenFlag::kOnUpdate;
    else record.flags &= static_cast<std::uint8_t>(~TweenFlag::kOnUpdate);
    Relane(i);
    if (callback || FindExtras(slot)) ExtrasOf(slot).onUpdate = std::move(callback);
}

void TweenSystem::SetOnComplete(std::uint32_t slot, std::function<void()> callback) {
    if (callback || FindExtras(slot)) ExtrasOf(slot).onComplete = std::move(callback);
}

void TweenSystem::SetDelay(std::uint32_t slot, float seconds) {
    if (_records[_slots[slot].record].state == TweenState::Waiting) _slots[slot].delay = seconds > 0.0f ? seconds : 0.0f;
}

// ---------------------------------------------------------------- stepping

void TweenSystem::Advance(float seconds) {
    if (_advancing) return;  // a callback stepping the tweens again would repeat them
    _advancing = true;
    _checkedTarget = {};
    // Tweens started from callbacks land after `count` and wait for the next frame.
    const std::size_t count = _records.size();
    // Time running backwards (or not a number) takes the full step everywhere: the short
    // step keeps every clock at 0 or more.
    const bool forward = seconds >= 0.0f;
    std::size_t i = 0;
    while (i < count) {
        const TweenLane lane = _lanes[i];
        if (lane != 0 && forward) [[likely]] {
            i = StepRun(i, count, lane, seconds);
            continue;
        }
        if (Live(_records[i])) {
            Step(i, seconds);
            _checkedTarget = {};  // user code ran, which may have ended any object
        }
        ++i;
    }
    ReleaseDead();
    _advancing = false;
}

bool TweenSystem::TargetAliveThisUpdate(Handle target) {
    if (target != _checkedTarget) {
        _checkedTarget = target;
        _checkedAlive = HandleTable::Resolve(target) != nullptr;
    }
    return _checkedAlive;
}

void TweenSystem::Relane(std::size_t i) {
    if (i >= _watchFrom) _changedAfterWatch = true;
    _lanes[i] = LaneOf(_records[i], _out[i], _elapsed[i]);
    _legs[i] = Backward(_records[i]) ? 1.0f : 0.0f;
}

// The run's loop is picked once, by its ease, from loops made one for each ease.
std::size_t TweenSystem::StepRun(std::size_t i, std::size_t count, TweenLane lane, float dt) {
    static constexpr auto kLoops = []<std::size_t... E>(std::index_sequence<E...>) {
        return std::array{&TweenSystem::StepRunOf<static_cast<Ease>(E)>...};
    }(std::make_index_sequence<kAllEases.size()>());
    return (this->*kLoops[lane & TweenLaneBit::kEase])(i, count, lane, dt);
}

// The way a run's blocks are taken is picked once, by how the lane writes.
template <Ease E>
std::size_t TweenSystem::StepRunOf(std::size_t i, std::size_t count, TweenLane lane, float dt) {
    const bool setter = lane & TweenLaneBit::kSetter;
    const bool bound = lane & TweenLaneBit::kBound;
    const TakeBlockFn take = setter ? (bound ? &TweenSystem::TakeBlock<true, true>
                                             : &TweenSystem::TakeBlock<true, false>)
                                    : (bound ? &TweenSystem::TakeBlock<false, true>
                                             : &TweenSystem::TakeBlock<false, false>);
    if (lane & TweenLaneBit::kClamp01) return StepBlocks<E, true>(i, count, lane, dt, take);
    return StepBlocks<E, false>(i, count, lane, dt, take);
}

namespace {

// The eases whose curve is exactly 0 at 0 and 1 at 1 by itself, so the short
// step (where the reading stays within 0..1) needs no test for the ends.
constexpr bool ExactAtTheEnds(Ease ease) {
    switch (ease) {
        case Ease::Linear:
        case Ease::InQuad: case Ease::OutQuad: case Ease::InOutQuad:
        case Ease::InCubic: case Ease::OutCubic: case Ease::InOutCubic:
        case Ease::InQuart: case Ease::OutQuart: case Ease::InOutQuart:
        case Ease::InQuint: case Ease::OutQuint: case Ease::InOutQuint: return true;
        default: return false;
    }
}

// The value of the short step, to the bit what the full step writes for the
// same tween: `elapsed` is inside the loop (below its duration), `leg` 0 or 1.
template <Ease E>
[[gnu::always_inline]] inline float ShortStepValue(float elapsed, float duration, float leg, float from, float to,
                                                   bool clamp01) {
    const float fraction = elapsed / duration;  // 0 or more and below 1: the clock is inside the loop
    const float t = std::abs(leg - fraction);   // fraction, or 1 - fraction on a return leg
    const float eased = ExactAtTheEnds(E) ? ease_curves::Interior(E, t) : Evaluate(E, t);
    return FloatAt(from, to, eased, clamp01);
}

// The short steps of a block of neighbours, worked out before any is taken:
// each clock moved on (what it was kept, for a tween the block leaves untaken),
// whether the tween takes the short step (it is in the lane and stays inside
// its loop), and the value it writes if so. No branch and no call, one tween
// like the next, so the compiler takes several tweens at a time where the ease allows.
template <Ease E, bool Clamp01>
void ShortStepBlock(std::size_t n, float dt, TweenLane lane, const TweenLane* __restrict lanes,
                    float* __restrict clocks, const float* __restrict durations, const float* __restrict legs,
                    const float* __restrict from, const float* __restrict to, float* __restrict before,
                    std::int32_t* __restrict plain, float* __restrict values) {
    for (std::size_t k = 0; k < n; ++k) {
        const float was = clocks[k];
        const float e = was + dt;
        before[k] = was;
        clocks[k] = e;
        plain[k] = (lanes[k] == lane) & (e + kEndEpsilon < durations[k]);
        values[k] = ShortStepValue<E>(e, durations[k], legs[k], from[k], to[k], Clamp01);
    }
}

}  // namespace

// A run of float tweens in one lane, a block of neighbours at a time: the
// block's short steps are worked out first (ShortStepBlock), then taken in
// order (TakeBlock). The run ends where a tween is in another lane, or where
// user code run while taking a block changed a tween not yet taken.
template <Ease E, bool Clamp01>
std::size_t TweenSystem::StepBlocks(std::size_t i, std::size_t count, TweenLane lane, float dt, TakeBlockFn take) {
    ShortBlock block;
    while (i < count) {
        block.first = i;
        block.size = std::min(count - i, ShortBlock::kSize);
        ShortStepBlock<E, Clamp01>(block.size, dt, lane, _lanes.data() + i, _elapsed.data() + i,
                                   _durations.data() + i, _legs.data() + i, _from.data() + i, _to.data() + i,
                                   block.before, block.plain, block.values);
        _changedAfterWatch = false;
        const std::size_t next = (this->*take)(block, lane, dt);
        if (next != i + block.size) return EndBlocks(next);
        i = next;
    }
    return EndBlocks(i);
}

std::size_t TweenSystem::EndBlocks(std::size_t i) {
    _watchFrom = kNoWatch;
    _changedAfterWatch = false;
    _checkedTarget = {};  // user code may have run, which may have ended any object
    return i;
}

// Takes the short steps of a block in order: each value written in place or
// handed to its setter; a tween whose loop ends or whose target is gone takes
// the full step in its turn, from its clock as it was. Neighbouring setters of
// one type, when unbound, are called through that type's own loop
// (FloatSetter::CallRun). User code (setters, completions) may change any
// tween: the watch (from the tween after the one it runs for) tells when it has
// changed one not yet taken or started one (which may move the lists); the
// block is left there, the clocks of its rest as they were. Returns where it
// stopped: the block's end, or the tween at which the run is to go on anew.
template <bool Setter, bool Bound>
std::size_t TweenSystem::TakeBlock(const ShortBlock& block, TweenLane lane, float dt) {
    const std::size_t i = block.first;
    const std::size_t n = block.size;
    // Unmoved while nothing is started, which the watch tells.
    const TweenLane* lanes = _lanes.data() + i;
    void* const* out = _out.data() + i;
    const Handle* targets = _targets.data() + i;
    std::size_t k = 0;
    while (k < n) {
        if (!block.plain[k] || (Bound && !TargetAliveThisUpdate(targets[k]))) [[unlikely]] {
            if (lanes[k] != lane) return Untake(block, k);
            // Its loop ends, or its target is gone: the full step, from its clock as it was.
            _elapsed[i + k] = block.before[k];
            _watchFrom = i + k + 1;
            FinishShortStep(i + k, dt);
            ++k;
        } else if constexpr (Setter && !Bound) {
            // The calls from k on, as far as the short steps go and the setters are of one type.
            const FloatSetterRun run{out + k, block.values + k, block.plain + k, i + k, &_watchFrom,
                                     &_changedAfterWatch};
            k += static_cast<const FloatSetter*>(out[k])->CallRun(run, n - k);
        } else if constexpr (Setter) {
            // One at a time: each call may end the targets of those after it.
            _watchFrom = i + k + 1;
            (*static_cast<FloatSetter*>(out[k]))(block.values[k]);
            _checkedTarget = {};
            ++k;
        } else {
            *static_cast<float*>(out[k]) = block.values[k];
            ++k;
            continue;
        }
        if (_changedAfterWatch) return Untake(block, k);
    }
    return i + n;
}

// Gives the tweens of the block from k on their clocks back, as they were
// before the block; returns the first of them.
std::size_t TweenSystem::Untake(const ShortBlock& block, std::size_t k) {
    float* clocks = _elapsed.data() + block.first;  // looked up anew: user code may have moved the list
    for (std::size_t j = k; j < block.size; ++j) clocks[j] = block.before[j];
    return block.first + k;
}

// What the short step leaves to the full step: a target gone, or the end of a loop.
void TweenSystem::FinishShortStep(std::size_t i, float dt) {
    if ((_records[i].flags & TweenFlag::kBound) && !TargetAliveThisUpdate(_targets[i])) return Retire(i);
    _elapsed[i] += dt;
    Play(i);
    _checkedTarget = {};  // its callbacks are user code, which may have ended any object
}

bool TweenSystem::TargetLost(std::size_t i) const {
    const TweenRecord& record = _records[i];
    if ((record.flags & TweenFlag::kBound) && !HandleTable::Resolve(_targets[i])) return true;
    if (record.kind != TweenKind::Channel) return false;
    const std::uint32_t extras = _slots[_slotOf[i]].extras - 1;
    const TweenExtras& x = _extraChunks[extras / kChunkSize][extras % kChunkSize];
    return IsTransformChannel(x.channel) && !TransformOf(x);
}

void TweenSystem::Step(std::size_t i, float dt) {
    if (TargetLost(i)) return Retire(i);
    _elapsed[i] += dt;
    if (_records[i].state == TweenState::Waiting) {
        const float delay = _slots[_slotOf[i]].delay;
        if (_elapsed[i] + kEndEpsilon < delay) return;
        _elapsed[i] = std::max(0.0f, _elapsed[i] - delay);
        _records[i].state = TweenState::Running;
        CaptureStart(i);
        if (!Live(_records[i])) return;
        if (TargetLost(i)) return Retire(i);
        Relane(i);
    }
    Play(i);
}

// The part of a step after the clock has moved: loops, values, callbacks.
// Callbacks are user code that may start tweens (so the record is looked up
// again after each) or kill this one.
void TweenSystem::Play(std::size_t i) {
    const bool finished = PassLoops(i);
    const float duration = _durations[i];
    const float fraction = finished || !(duration > 0.0f) ? 1.0f : std::clamp(_elapsed[i] / duration, 0.0f, 1.0f);
    Apply(i, Progress(i, fraction, Backward(_records[i])));
    if (!Live(_records[i])) return;
    if (_records[i].flags & TweenFlag::kOnUpdate) {
        FindExtras(_slotOf[i])->onUpdate();
        if (!Live(_records[i])) return;
    }
    if (finished) Complete(i);
}

// Moves the clock over the loops that ended; true when the last one has.
bool TweenSystem::PassLoops(std::size_t i) {
    TweenRecord& record = _records[i];
    const float duration = _durations[i];
    if (!(duration > 0.0f)) return record.loops != -1;
    float& elapsed = _elapsed[i];
    bool finished = false;
    while (elapsed + kEndEpsilon >= duration) {
        if (record.loops != -1 && record.completedLoops + 1 >= static_cast<std::uint32_t>(record.loops)) {
            finished = true;
            break;
        }
        elapsed = std::max(0.0f, elapsed - duration);
        ++record.completedLoops;
    }
    Relane(i);  // a yoyo may have turned round
    return finished;
}

void TweenSystem::CaptureStart(std::size_t i) {
    const TweenRecord& record = _records[i];
    if (record.kind == TweenKind::FloatPointer) return;
    TweenExtras* x = FindExtras(_slotOf[i]);
    if (!x) return;
    if (record.kind == TweenKind::Channel) return CaptureChannelStart(*x);
    if (x->getFloat) {
        const float start = x->getFloat();
        _from[i] = start;  // after the call: a getter that starts tweens may move the lists
    }
}

float TweenSystem::Progress(std::size_t i, float fraction, bool backward) {
    const TweenRecord& record = _records[i];
    if (!(record.flags & TweenFlag::kCurve)) return EasedProgress(static_cast<Ease>(record.ease), fraction, backward);
    return FindExtras(_slotOf[i])->curve.Evaluate(backward ? 1.0f - fraction : fraction);
}

float TweenSystem::ValueAt(std::size_t i, float progress) const {
    return FloatAt(_from[i], _to[i], progress, _records[i].flags & TweenFlag::kClamp01);
}

void TweenSystem::Apply(std::size_t i, float progress) {
    const TweenRecord& record = _records[i];
    switch (record.kind) {
        case TweenKind::FloatPointer: *static_cast<float*>(_out[i]) = ValueAt(i, progress); break;
        case TweenKind::FloatSetter:
            if (void* out = _out[i]) (*static_cast<FloatSetter*>(out))(ValueAt(i, progress));
            break;
        case TweenKind::Channel: ApplyChannel(*FindExtras(_slotOf[i]), progress); break;
    }
}

// ---------------------------------------------------------------- ending

void TweenSystem::Retire(std::size_t i) {
    if (i >= _watchFrom) _changedAfterWatch = true;
    _records[i].state = TweenState::Dead;
    _lanes[i] = 0;
    TweenSlot& slot = _slots[_slotOf[i]];
    if (++slot.generation == 0) slot.generation = 1;  // 0 never names a live tween
    if (_retired++ == 0 || i < _firstRetired) _firstRetired = i;
    --_active;
}

// Ends the tween at i and runs its completion callback, which stays in place
// (with its captures) until the release after the update.
void TweenSystem::Complete(std::size_t i) {
    Retire(i);
    if (TweenExtras* x = FindExtras(_slotOf[i]); x && x->onComplete) x->onComplete();
}

void TweenSystem::Kill(std::uint32_t slot, bool complete) { KillAt(_slots[slot].record, complete); }

void TweenSystem::KillAt(std::size_t i, bool complete) {
    if (!complete || TargetLost(i)) return Retire(i);
    if (_records[i].state == TweenState::Waiting) {
        _records[i].state = TweenState::Running;
        CaptureStart(i);
        if (!Live(_records[i])) return;
        if (TargetLost(i)) return Retire(i);
        Relane(i);
    }
    // The end of the whole timeline: an endless tween ends on its end values,
    // a yoyo on whichever end its last leg heads for.
    const TweenRecord& record = _records[i];
    const std::uint32_t last_leg = record.loops == -1 ? 0u : static_cast<std::uint32_t>(record.loops - 1);
    const bool backward = (record.flags & TweenFlag::kYoyo) && last_leg % 2 == 1;
    Apply(i, Progress(i, 1.0f, backward));
    if (!Live(_records[i])) return;
    Complete(i);
}

int TweenSystem::KillTweensOf(const SceneObject* target, bool complete) {
    if (!target) return 0;
    const Handle handle = target->GetHandle();
    if (handle.index == 0) return 0;  // already destroyed: its tweens die on their own
    int killed = 0;
    // Completion callbacks may start tweens (appended past `count`) or kill others.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!Live(_records[i]) || _targets[i] != handle) continue;
        ++killed;
        KillAt(i, complete);
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!Live(_records[i])) continue;
        ++killed;
        KillAt(i, complete);
    }
    return killed;
}

int TweenSystem::ActiveCount() const { return _active; }

void TweenSystem::ReleaseDead() {
    if (_retired == 0) return;  // the common frame: nothing ended, the list stays as it is
    _retired = 0;
    // Closes the gaps in place, keeping start order; the tweens before the
    // first that ended stay where they are.
    std::size_t kept = _firstRetired;
    for (std::size_t i = _firstRetired; i < _records.size(); ++i) {
        const std::uint32_t slot = _slotOf[i];
        if (Live(_records[i])) {
            if (kept != i) {
                _lanes[kept] = _lanes[i];
                _elapsed[kept] = _elapsed[i];
                _durations[kept] = _durations[i];
                _from[kept] = _from[i];
                _to[kept] = _to[i];
                _legs[kept] = _legs[i];
                _out[kept] = _out[i];
                _records[kept] = _records[i];
                _slotOf[kept] = slot;
                _targets[kept] = _targets[i];
                _slots[slot].record = static_cast<std::uint32_t>(kept);
            }
            ++kept;
            continue;
        }
        // Dropping the captures now, outside every callback, is what makes a
        // tween killing itself from its own callback safe.
        if (_records[i].kind == TweenKind::FloatSetter && _out[i])
            static_cast<FloatSetter*>(_out[i])->Reset();
        TweenSlot& entry = _slots[slot];
        entry.record = TweenSlot::kNoRecord;
        if (TweenExtras* x = FindExtras(slot)) {
            x->getFloat = nullptr;
            x->onUpdate = nullptr;
            x->onComplete = nullptr;
            x->getColor = nullptr;
            x->setColor = nullptr;
            x->shakePath.clear();
            _freeExtras.push_back(entry.extras - 1);
            entry.extras = 0;
        }
        _freeSlots.push_back(slot);
    }
    _lanes.resize(kept);
    _elapsed.resize(kept);
    _durations.resize(kept);
    _from.resize(kept);
    _to.resize(kept);
    _legs.resize(kept);
    _out.resize(kept);
    _records.resize(kept);
    _slotOf.resize(kept);
    _targets.resize(kept);
}

}  // namespace engine
