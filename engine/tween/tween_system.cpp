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

// The float a value tween writes at eased progress p: exactly its start at 0
// and its end at 1, so loops land on their end values bit for bit.
[[gnu::always_inline]] inline float ValueAt(const TweenRecord& record, float p) {
    const float value = p == 1.0f ? record.to : record.from + (record.to - record.from) * p;
    return record.flags & TweenFlag::kClamp01 ? std::clamp(value, 0.0f, 1.0f) : value;
}

// Read from the bits, not through &&: one test instead of two in the short step.
[[gnu::always_inline]] inline bool Backward(const TweenRecord& record) {
    return (record.flags / TweenFlag::kYoyo) & record.completedLoops & 1u;
}

// The eased progress at `fraction` of the current loop by a named ease, read
// backwards on the return legs of a yoyo so they retrace the way out.
[[gnu::always_inline]] inline float EasedProgress(const TweenRecord& record, float fraction, bool backward) {
    return Evaluate(static_cast<Ease>(record.ease), backward ? 1.0f - fraction : fraction);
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

// Moves the clock over the loops that ended; true when the last one has.
bool PassLoops(TweenRecord& record, float& elapsed) {
    if (!(record.duration > 0.0f)) return record.loops != -1;
    while (elapsed + kEndEpsilon >= record.duration) {
        if (record.loops != -1 && record.completedLoops + 1 >= static_cast<std::uint32_t>(record.loops)) return true;
        elapsed = std::max(0.0f, elapsed - record.duration);
        ++record.completedLoops;
    }
    return false;
}

// A new tween's record: waiting, one loop, no delay.
TweenRecord NewRecord(TweenKind kind, Ease ease, float seconds) {
    TweenRecord record;
    record.kind = kind;
    record.ease = static_cast<std::uint8_t>(ease);
    record.duration = seconds > 0.0f ? seconds : 0.0f;  // NaN counts as 0 too
    if (!(record.duration > 0.0f)) record.flags |= TweenFlag::kInstant;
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

std::function<void(float)>& TweenSystem::SetterOf(std::uint32_t slot) {
    const std::uint32_t chunk = slot / kChunkSize;
    if (chunk >= _setterChunks.size()) _setterChunks.resize(chunk + 1);
    if (!_setterChunks[chunk]) _setterChunks[chunk] = std::make_unique<std::function<void(float)>[]>(kChunkSize);
    return _setterChunks[chunk][slot % kChunkSize];
}

// ---------------------------------------------------------------- starting

Tween TweenSystem::Append(std::uint32_t slot, const TweenRecord& record, Handle target) {
    TweenSlot& entry = _slots[slot];
    entry.record = static_cast<std::uint32_t>(_records.size());
    entry.delay = 0.0f;
    _records.push_back(record);
    if (target.index != 0) _records.back().flags |= TweenFlag::kBound;
    _elapsed.push_back(0.0f);
    _slotOf.push_back(slot);
    _targets.push_back(target);
    ++_active;
    return Tween(_id, slot, entry.generation);
}

Tween TweenSystem::StartFloat(float* value, float start, float end, float seconds, const SceneObject* target) {
    TweenRecord record = NewRecord(TweenKind::FloatPointer, kDefaultEase, seconds);
    record.from = start;
    record.to = end;
    record.out = value;
    if (!value) record.kind = TweenKind::FloatSetter;  // nothing to write
    return Append(NewSlot(), record, target ? target->GetHandle() : Handle{});
}

Tween TweenSystem::StartFloat(std::function<float()> getter, std::function<void(float)> setter, float start,
                              float end, float seconds, bool clamp01, Ease ease) {
    const std::uint32_t slot = NewSlot();
    TweenRecord record = NewRecord(TweenKind::FloatSetter, ease, seconds);
    record.from = start;
    record.to = end;
    if (clamp01) record.flags |= TweenFlag::kClamp01;
    if (getter) {
        TweenExtras& x = ExtrasOf(slot);
        x.channel = TweenChannel::Value;
        x.getFloat = std::move(getter);
    }
    if (setter) {
        std::function<void(float)>& out = SetterOf(slot);
        out = std::move(setter);
        record.out = &out;
    }
    return Append(slot, record, Handle{});
}

Tween TweenSystem::Start(TweenSpec spec, float seconds) {
    if (spec.channel == TweenChannel::Value)
        return StartFloat(std::move(spec.getFloat), std::move(spec.setFloat), spec.startValue, spec.endValue, seconds,
                          spec.clamp01, spec.ease);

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
    return Append(slot, NewRecord(TweenKind::Channel, spec.ease, seconds),
                  transform ? transform->Object()->GetHandle() : Handle{});
}

// ---------------------------------------------------------------- the handle's setters

void TweenSystem::SetTarget(std::uint32_t slot, Handle target) {
    const std::size_t i = _slots[slot].record;
    _targets[i] = target;
    if (target.index != 0) _records[i].flags |= TweenFlag::kBound;
    else _records[i].flags &= static_cast<std::uint8_t>(~TweenFlag::kBound);
}

void TweenSystem::SetCurve(std::uint32_t slot, const Curve& curve) {
    ExtrasOf(slot).curve = curve;  // copies into the extras' own key storage, kept for reuse
    _records[_slots[slot].record].flags |= TweenFlag::kCurve;
}

void TweenSystem::SetOnUpdate(std::uint32_t slot, std::function<void()> callback) {
    TweenRecord& record = _records[_slots[slot].record];
    if (callback) record.flags |= TweenFlag::kOnUpdate;
    else record.flags &= static_cast<std::uint8_t>(~TweenFlag::kOnUpdate);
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
    for (std::size_t i = 0; i < count; ++i) {
        const TweenRecord& record = _records[i];
        if (record.state == TweenState::Running && record.kind != TweenKind::Channel &&
            !(record.flags & TweenFlag::kNeedsFullStep)) [[likely]] {
            StepShort(i, seconds);
        } else if (Live(record)) {
            Step(i, seconds);
            _checkedTarget = {};  // user code ran, which may have ended any object
        }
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

// The step of a playing float tween with no curve and no update callback,
// inside a loop: most tweens in most frames. Loop ends take the full step.
[[gnu::always_inline]] inline void TweenSystem::StepShort(std::size_t i, float dt) {
    const TweenRecord& record = _records[i];
    if ((record.flags & TweenFlag::kBound) && !TargetAliveThisUpdate(_targets[i])) return Retire(i);
    const float elapsed = _elapsed[i] + dt;
    _elapsed[i] = elapsed;
    if (!(elapsed + kEndEpsilon < record.duration)) [[unlikely]] {
        Play(i);
        _checkedTarget = {};  // its callbacks are user code, which may have ended any object
        return;
    }
    const float fraction = std::clamp(elapsed / record.duration, 0.0f, 1.0f);
    const float value = ValueAt(record, EasedProgress(record, fraction, Backward(record)));
    if (record.kind == TweenKind::FloatPointer) {
        *static_cast<float*>(record.out) = value;
    } else if (record.out) {
        (*static_cast<std::function<void(float)>*>(record.out))(value);
        _checkedTarget = {};
    }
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
    }
    Play(i);
}

// The part of a step after the clock has moved: loops, values, callbacks.
// Callbacks are user code that may start tweens (so the record is looked up
// again after each) or kill this one.
void TweenSystem::Play(std::size_t i) {
    TweenRecord& record = _records[i];
    const bool finished = PassLoops(record, _elapsed[i]);
    const float fraction =
        finished || !(record.duration > 0.0f) ? 1.0f : std::clamp(_elapsed[i] / record.duration, 0.0f, 1.0f);
    Apply(i, Progress(i, fraction, Backward(record)));
    if (!Live(_records[i])) return;
    if (_records[i].flags & TweenFlag::kOnUpdate) {
        FindExtras(_slotOf[i])->onUpdate();
        if (!Live(_records[i])) return;
    }
    if (finished) Complete(i);
}

void TweenSystem::CaptureStart(std::size_t i) {
    const TweenRecord& record = _records[i];
    if (record.kind == TweenKind::FloatPointer) return;
    TweenExtras* x = FindExtras(_slotOf[i]);
    if (!x) return;
    if (record.kind == TweenKind::Channel) return CaptureChannelStart(*x);
    if (x->getFloat) {
        const float start = x->getFloat();
        _records[i].from = start;
    }
}

float TweenSystem::Progress(std::size_t i, float fraction, bool backward) {
    const TweenRecord& record = _records[i];
    if (!(record.flags & TweenFlag::kCurve)) return EasedProgress(record, fraction, backward);
    return FindExtras(_slotOf[i])->curve.Evaluate(backward ? 1.0f - fraction : fraction);
}

void TweenSystem::Apply(std::size_t i, float progress) {
    const TweenRecord& record = _records[i];
    switch (record.kind) {
        case TweenKind::FloatPointer: *static_cast<float*>(record.out) = ValueAt(record, progress); break;
        case TweenKind::FloatSetter:
            if (record.out) (*static_cast<std::function<void(float)>*>(record.out))(ValueAt(record, progress));
            break;
        case TweenKind::Channel: ApplyChannel(*FindExtras(_slotOf[i]), progress); break;
    }
}

// ---------------------------------------------------------------- ending

void TweenSystem::Retire(std::size_t i) {
    _records[i].state = TweenState::Dead;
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
                _records[kept] = _records[i];
                _elapsed[kept] = _elapsed[i];
                _slotOf[kept] = slot;
                _targets[kept] = _targets[i];
                _slots[slot].record = static_cast<std::uint32_t>(kept);
            }
            ++kept;
            continue;
        }
        // Dropping the captures now, outside every callback, is what makes a
        // tween killing itself from its own callback safe.
        if (_records[i].kind == TweenKind::FloatSetter && _records[i].out)
            *static_cast<std::function<void(float)>*>(_records[i].out) = nullptr;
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
    _records.resize(kept);
    _elapsed.resize(kept);
    _slotOf.resize(kept);
    _targets.resize(kept);
}

}  // namespace engine
