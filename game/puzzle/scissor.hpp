// Scissor: the piece the player taps. It slides forward to its aim point with its
// blades opening (the animator's "Cut" on); on a rope of its colour it cuts it,
// snaps shut and vanishes; on a rope of another colour or another scissor it shuts,
// spins and flies back; struck while resting, it shakes.
// Arriving where what it aimed at is gone (cut by another scissor a moment before,
// pressed, moved away), it aims again from where it stands and slides on; only a
// scissor whose aim reaches nothing stays where it stopped, and shuts.
// It says each of its moments a player should hear and feel (sent off by a tap, a
// rope cut, turned back) through its signals; the puzzle's feedback listens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world_signal.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_listener.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/render/animator.hpp"
#include "engine/tween/tween.hpp"
#include "game/puzzle/in_game_colors.hpp"
#include "game/puzzle/transform_data.hpp"

namespace engine {
class Animator;
class Collider;
class Transform;
}  // namespace engine

class Scissor : public engine::Component, public engine::ContactListener {
public:
    engine::Ref<engine::Collider> tapCollider;
    bool hasSend = false;
    InGameColors color = InGameColors::Null;
    float moveSpeed = 6.0f;  // world units per second, forward and back
    bool autoDetect = true;
    engine::Ref<engine::Transform> visualize;  // the aim marker
    float forwardDistance = 3.0f;
    engine::Tween moveTween;
    engine::Tween rotateTween;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Animator> animator;
    TransformData initialTransform;

    // How far the aim ray reaches, and how far past a hit surface the aim point lies.
    static constexpr float kAimDistance = 10.0f;
    static constexpr float kAimPastHit = 0.15f;
    // How many times one tap's slide may go on to what lies ahead: a board where targets
    // keep vanishing before the scissor (or a scissor spun round and round) still comes to rest.
    static constexpr int kMaxSlidesOn = 8;
    // The layers the aim ray sees: all but "GameCube", the layer of the noses that press
    // buttons (a scissor's own nose sits right in front of it).
    static unsigned AimMask();

    // A tap sent the scissor off; it cut a rope of its colour; it turned back from a
    // rope of another colour or another scissor (each raised once, as it happens).
    static inline engine::WorldSignal<Scissor&> Tapped;
    static inline engine::WorldSignal<Scissor&> Snipped;
    static inline engine::WorldSignal<Scissor&> TurnedBack;

    void Awake() override;
    void Start() override;
    void OnPointerDown() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Tap();
    void SetColliders(bool newValue);
    void OnWrongHit();
    void OnGetHit();
    void ReValidateHit();
    void Rename();
    // Authoring-time alignment: places the aim marker by ray cast or at forwardDistance and renames.
    // Returns false when nothing was changed (no hit with autoDetect, or no marker).
    bool Align();
    bool OnWrongHitPhase() const { return onWrongHitPhase; }
    // Where the aim ray (kAimDistance ahead) says the slide should end; nothing when it hits nothing.
    std::optional<glm::vec3> AimPoint() const;

    template <class B> static void Reflect(B& t) {
        t.Field("tapCollider", &Scissor::tapCollider);
        t.Field("hasSend", &Scissor::hasSend);
        t.Field("color", &Scissor::color);
        t.Field("moveSpeed", &Scissor::moveSpeed, [](float speed) {
            return std::string(speed > 0.0f ? "" : "must be above 0 (world units per second)");
        });
        t.Field("autoDetect", &Scissor::autoDetect);
        t.Field("visualize", &Scissor::visualize);
        t.Field("forwardDistance", &Scissor::forwardDistance);
        t.Field("colliders", &Scissor::colliders);
        t.Field("animator", &Scissor::animator);
        t.Operation("Tap", &Scissor::Tap);
        t.Operation("ReValidateHit", &Scissor::ReValidateHit);
        t.Operation("Rename", &Scissor::Rename);
    }

private:
    void SetCut(bool cut);
    void CutRope(class Rope& rope);
    void SlideTo(glm::vec3 end);
    void OnSlideEnded();
    bool StandsAtItsAim() const;
    std::optional<engine::RaycastHit> AimHit() const;

    bool onWrongHitPhase = false;
    bool hasCut = false;                   // closing after its cut: it slides on no more
    engine::Ref<engine::Collider> aimedAt;  // what the last aim ray hit, if anything
    int slidesOn = 0;                      // of this tap
};
