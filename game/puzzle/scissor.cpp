#include "game/puzzle/scissor.hpp"

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/animator.hpp"
#include "engine/tween/tweens.hpp"
#include "game/puzzle/bend_virtual_extension.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/win_checker.hpp"

namespace {
constexpr float kSpinTime = 0.25f;
constexpr float kCloseDelay = 0.35f;
constexpr float kCloseTime = 0.2f;
constexpr float kGoneAfter = 0.55f;

// Seconds to cover the way at `speed` world units per second (a speed of 0 or less is refused at load).
float TravelTime(glm::vec3 from, glm::vec3 to, float speed) { return speed > 0.0f ? glm::distance(from, to) / speed : 0.0f; }
}  // namespace

void Scissor::Awake() {
    // A scissor lives as a root object from its creation on.
    GetTransform().SetParent(nullptr, true);
}

void Scissor::Start() {
    Extensions::Save(GetTransform(), initialTransform);
    Object()->SetLayer(0);
    BendVirtualExtension::Bounce(GetTransform(), 0.1f, true, 0.3f);
}

void Scissor::OnPointerDown() { Tap(); }

void Scissor::Tap() {
    if (hasSend || onWrongHitPhase) return;
    if (tapCollider) tapCollider->SetEnabled(false);
    ReValidateHit();
    hasSend = true;
    slidesOn = 0;

    engine::Transform& t = GetTransform();
    if (visualize) visualize->SetParent(nullptr, true);
    const glm::vec3 end = visualize ? visualize->Position() : t.Position();
    WinChecker* checker = WinChecker::instance.Get();
    if (checker && checker->turnAround) {
        const float travel = TravelTime(t.Position(), end, moveSpeed);
        rotateTween = engine::Tweens::Rotate(t, {0.0f, 0.0f, 90.0f}, 0.4f * travel, engine::RotateMode::LocalAxisAdd)
                          .SetDelay(0.6f * travel);
    }
    SlideTo(end);
    SetCut(true);
    Tapped.Raise(GetWorld(), *this);
}

void Scissor::SlideTo(glm::vec3 end) {
    engine::Ref<Scissor> self(this);
    moveTween = engine::Tweens::Move(GetTransform(), end, TravelTime(GetTransform().Position(), end, moveSpeed))
                    .OnComplete([self] {
                        if (Scissor* scissor = self.Get()) scissor->OnSlideEnded();
                    });
}

// At the end point with no contact on the way (a cut or a wrong hit would have ended
// the slide). When what it aimed at is still there, the scissor has arrived; when it is
// gone, what now lies ahead decides, as a fresh tap's aim would.
void Scissor::OnSlideEnded() {
    if (hasCut || onWrongHitPhase || StandsAtItsAim()) return;
    // Come to rest for good, it shuts its blades.
    if (slidesOn >= kMaxSlidesOn) return SetCut(false);
    ReValidateHit();
    if (!aimedAt || !visualize) return SetCut(false);  // its aim reaches nothing: it stays here for good
    ++slidesOn;
    SlideTo(visualize->Position());
}

bool Scissor::StandsAtItsAim() const {
    engine::Collider* aimed = aimedAt.Get();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!aimed || !physics) return false;
    // The end point lies kAimPastHit past the surface that was hit; a little more finds it still there.
    for (engine::Collider* near : physics->OverlapSphere(GetTransform().Position(), 1.5f * kAimPastHit))
        if (near == aimed) return true;
    return false;
}

unsigned Scissor::AimMask() {
    const int nose = engine::Layers::NameToLayer("GameCube");
    return nose < 0 ? engine::Layers::kAllLayers : engine::Layers::kAllLayers & ~(1u << nose);
}

std::optional<engine::RaycastHit> Scissor::AimHit() const {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!physics) return std::nullopt;
    const engine::Transform& t = GetTransform();
    return physics->RayCast(t.Position(), t.Forward(), kAimDistance, AimMask());
}

std::optional<glm::vec3> Scissor::AimPoint() const {
    auto hit = AimHit();
    if (!hit) return std::nullopt;
    return hit->point + GetTransform().Forward() * kAimPastHit;  // just past the surface that was hit
}

void Scissor::ReValidateHit() {
    auto hit = AimHit();
    aimedAt = hit ? hit->collider : nullptr;
    if (hit && visualize) visualize->SetPosition(hit->point + GetTransform().Forward() * kAimPastHit);
}

void Scissor::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject* object = other.Object();
    if (object->CompareTag("Scissor")) {
        if (!hasSend) OnGetHit();
        else if (object->GetComponent<Scissor>()) OnWrongHit();
    }
    if (object->CompareTag("Rope")) {
        if (Rope* rope = object->GetComponent<Rope>()) {
            if (rope->color != color) {
                OnWrongHit();
                rope->GetWrongHit();
            } else {
                CutRope(*rope);
            }
        }
    }
}

void Scissor::CutRope(Rope& rope) {
    rope.Bend();
    hasCut = true;
    SetCut(false);
    std::vector<engine::Transform*> children = GetTransform().Children();
    for (engine::Transform* child : children) BendVirtualExtension::CloseBounce(*child, kCloseTime, true, kCloseDelay);
    SetColliders(false);
    // The slide goes on: the scissor keeps moving toward its end point until it is gone.
    GetWorld().Destroy(Object(), kGoneAfter);
    Snipped.Raise(GetWorld(), *this);
}

void Scissor::SetColliders(bool newValue) {
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(newValue);
}

void Scissor::SetCut(bool cut) {
    if (animator) animator->SetBool("Cut", cut);
}

void Scissor::OnWrongHit() {
    if (onWrongHitPhase) return;
    onWrongHitPhase = true;
    engine::Log::Info("Hit! Turn Back", Object());
    TurnedBack.Raise(GetWorld(), *this);
    SetColliders(false);
    SetCut(false);
    if (moveTween.IsActive()) moveTween.Kill(false);
    if (rotateTween.IsActive()) rotateTween.Kill(false);

    engine::Transform& t = GetTransform();
    const float back = TravelTime(t.Position(), initialTransform.initialPosition, moveSpeed);
    engine::Ref<Scissor> self(this);
    engine::Tweens::Rotate(t, {0.0f, 360.0f, 0.0f}, kSpinTime, engine::RotateMode::WorldAxisAdd).OnComplete([self, back] {
        Scissor* scissor = self.Get();
        if (!scissor) return;
        Extensions::ResetTransform(scissor->GetTransform(), scissor->initialTransform, back, [self] {
            Scissor* s = self.Get();
            if (!s) return;
            s->SetColliders(true);
            s->hasSend = false;
            s->onWrongHitPhase = false;
            if (s->tapCollider) s->tapCollider->SetEnabled(true);
        });
    });
}

void Scissor::OnGetHit() {
    if (onWrongHitPhase) return;
    onWrongHitPhase = true;
    if (tapCollider) tapCollider->SetEnabled(false);
    SetColliders(false);
    engine::Log::Info("Hit By Another Scissor", Object());
    engine::Ref<Scissor> self(this);
    engine::Tweens::ShakeRotation(GetTransform(), 0.5f, 45.0f, 10, 90.0f, true).OnComplete([self] {
        Scissor* s = self.Get();
        if (!s) return;
        s->onWrongHitPhase = false;
        if (s->tapCollider) s->tapCollider->SetEnabled(true);
        s->SetColliders(true);
    });
}

void Scissor::Rename() {
    Object()->SetName("Scissor_" + ColorName(color));
    if (visualize) visualize->Object()->SetName(Object()->Name() + "_Hit");
}

bool Scissor::Align() {
    const engine::Transform& t = GetTransform();
    if (autoDetect) {
        auto aim = AimPoint();
        if (!aim || !visualize) return false;
        visualize->SetPosition(*aim);
        Rename();
        return true;
    }
    if (!visualize) return false;
    Rename();
    visualize->SetPosition(t.Position() + t.Forward() * forwardDistance);
    return true;
}
