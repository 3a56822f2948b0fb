#include "engine/tween/tween.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/tween/curve.hpp"
#include "engine/tween/tween_slot.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

TweenSlot* Tween::Slot(TweenSystem** system) const {
    TweenSystem* owner = TweenSystem::FromId(_system);
    if (!owner) return nullptr;
    if (system) *system = owner;
    return owner->Find(_index, _generation);
}

bool Tween::IsActive() const { return Slot() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenSlot* slot = Slot();
    return slot && slot->state == TweenState::Running;
}

void Tween::Kill(bool complete) {
    TweenSystem* system = nullptr;
    if (TweenSlot* slot = Slot(&system)) system->Kill(*slot, complete);
}

Tween Tween::SetEase(Ease ease) {
    if (TweenSlot* slot = Slot()) {
        slot->ease = ease;
        slot->useCurve = false;
    }
    return *this;
}

Tween Tween::SetEase(const Curve& curve) {
    if (TweenSlot* slot = Slot()) {
        slot->curve = curve;  // copies into the slot's own key storage, kept for reuse
        slot->useCurve = true;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    if (TweenSlot* slot = Slot(); slot && slot->state == TweenState::Waiting)
        slot->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) {
    if (TweenSlot* slot = Slot()) {
        slot->loops = count < 0 ? -1 : (count < 1 ? 1 : count);
        slot->loopType = type;
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSlot* slot = Slot()) slot->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
    if (TweenSlot* slot = Slot()) slot->onComplete = std::move(callback);
    return *this;
}

Tween Tween::SetTarget(SceneObject* target) {
    if (TweenSlot* slot = Slot()) slot->target = target ? target->GetHandle() : Handle{};
    return *this;
}

}  // namespace engine
