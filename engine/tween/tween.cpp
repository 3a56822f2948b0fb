/*
 * Forwards calls on a tween handle to the system that owns the tween. Record looks the tween up
 * afresh each time, and a failed lookup turns the call into a no-op. The system's own setters take
 * a bare slot index without checking it, so that lookup has to come first.
 */
#include "engine/tween/tween.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/tween/curve.hpp"
#include "engine/tween/tween_slot.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

TweenRecord* Tween::Record(TweenSystem** system) const {
    TweenSystem* owner = TweenSystem::FromId(_system);
    if (!owner) return nullptr;
    // Set before the generation check, so callers must test the returned record, not this pointer.
    if (system) *system = owner;
    return owner->Find(_index, _generation);
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenRecord* record = Record();
    return record && record->state == TweenState::Running;
}

void Tween::Kill(bool complete) {
    TweenSystem* system = nullptr;
    // Ending the tween bumps its slot's generation, which makes every copy of this handle inactive
    // at once.
    if (Record(&system)) system->Kill(_index, complete);
}

Tween Tween::SetEase(Ease ease) {
    TweenSystem* system = nullptr;
    if (Record(&system)) system->SetEase(_index, ease);
    return *this;
}

Tween Tween::SetEase(const Curve& curve) {
    TweenSystem* system = nullptr;
    if (Record(&system)) system->SetCurve(_index, curve);
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    TweenSystem* system = nullptr;
    if (Record(&system)) system->SetDelay(_index, seconds);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) {
    TweenSystem* system = nullptr;
    if (Record(&system)) system->SetLoops(_index, count, type);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) {
    TweenSystem* system = nullptr;
    if (Record(&system)) system->SetOnUpdate(_index, std::move(callback));
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
    TweenSystem* system = nullptr;
    if (Record(&system)) system->SetOnComplete(_index, std::move(callback));
    return *this;
}

Tween Tween::SetTarget(SceneObject* target) {
    TweenSystem* system = nullptr;
    // The empty handle clears only the bound flag; a transform tween still ends once its own
    // transform is gone.
    if (Record(&system)) system->SetTarget(_index, target ? target->GetHandle() : Handle{});
    return *this;
}

}  // namespace engine
