/*
 * Plays a cut as a chain in which the end of one step starts the next: Bend opens the rope,
 * OnOpened counts the cut and turns the bobbins with their halves, and OnTurned shrinks the pieces
 * and destroys the rope. Start must run before a cut, since it saves the deformer factors the
 * tweens aim for. The tween callbacks hold a Ref and test it, because the rope can be gone before
 * a tween ends.
 */
#include "game/puzzle/rope.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/curve_deformer.hpp"
#include "engine/tween/tweens.hpp"
#include "game/puzzle/bend_virtual_extension.hpp"
#include "game/puzzle/win_checker.hpp"

namespace {
// The cut bends start when the quick return to straight has ended, so the two
// tweens on one deformer never write it in the same frame.
constexpr float kReturnTime = 0.1f;
constexpr float kCutBendTime = 1.2f;
constexpr float kOpenTime = 0.15f;
constexpr float kWobbleTime = 0.5f;

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
float FactorOf(const engine::Ref<engine::CurveDeformer>& d) { return d ? d->Factor() : 0.0f; }
}  // namespace

void Rope::Awake() {
    if (WinChecker* checker = WinChecker::instance.Get()) ++checker->ropeCount;
    else engine::Log::Error("A rope was created before the win checker; its cut will not be counted", Object());
}

void Rope::Start() {
    // Saved before the loop below zeroes the factors, or the bent shapes would be lost. A missing
    // deformer saves 0.
    leftTemp = FactorOf(deformerLeft);
    rightTemp = FactorOf(deformerRight);
    leftTempWrongHit = FactorOf(deformerLeftWrongHit);
    rightTempWrongHit = FactorOf(deformerRightWrongHit);
    for (auto* d : {&deformerLeft, &deformerRight, &deformerLeftWrongHit, &deformerRightWrongHit})
        if (*d) (*d)->SetFactor(0.0f);
    BendVirtualExtension::Bounce(GetTransform(), 0.1f, true, 0.3f);
}

float Rope::Bend() {
    if (isCompleted) return -1.0f;
    // Set before the opening tween starts, so a second hit during it gets -1 and the cut is
    // counted once.
    isCompleted = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);

    engine::Ref<Rope> self(this);
    const float leftSign = Sign(leftTemp);
    const float rightSign = Sign(rightTemp);
    // One tween drives both sides by the size of the left factor, and the signs keep their
    // directions: with saved factors of -0.4 and 0.4 the value runs from 0 to 0.4, taking the left
    // side to -0.4 and the right to 0.4.
    engine::Tweens::Float(0.0f, std::fabs(leftTemp), kOpenTime,
                          [self, leftSign, rightSign](float value) {
                              Rope* rope = self.Get();
                              if (!rope) return;
                              if (rope->deformerLeft) rope->deformerLeft->SetFactor(leftSign * value);
                              if (rope->deformerRight) rope->deformerRight->SetFactor(rightSign * value);
                          })
        .SetTarget(Object())
        .OnComplete([self] {
            if (Rope* rope = self.Get()) rope->OnOpened();
        });
    return kCutDuration;
}

void Rope::OnOpened() {
    if (cutParticle) cutParticle->SetActive(true);
    if (WinChecker* checker = WinChecker::instance.Get()) checker->IncreaseCutCount();

    for (auto [deformer, target] : {std::pair{&deformerLeft, leftTemp}, std::pair{&deformerRight, rightTemp}}) {
        if (!*deformer) continue;
        BendVirtualExtension::Bend(**deformer, kReturnTime, (*deformer)->Factor(), 0.0f, 0.0f, engine::Ease::Linear);
        // This bend ends 0.1 + 1.2 = 1.3 s after opening; with a right bobbin the rope object goes
        // at 1.2 + 0.2 = 1.4 s, after the bend is done.
        BendVirtualExtension::Bend(**deformer, kCutBendTime, 0.0f, target, kReturnTime, bendCurve);
    }

    // The halves ride on the bobbins from here on.
    if (deformerLeft && leftBobbin)
        if (engine::Transform* half = deformerLeft->GetTransform().Parent()) half->SetParent(leftBobbin.Get(), true);
    if (deformerRight && rightBobbin)
        if (engine::Transform* half = deformerRight->GetTransform().Parent()) half->SetParent(rightBobbin.Get(), true);
    // Once out of the rope's hierarchy, the bobbins and the halves they carry outlast the rope
    // object and can finish shrinking after it is destroyed.
    if (leftBobbin) leftBobbin->SetParent(nullptr, true);
    if (rightBobbin) rightBobbin->SetParent(nullptr, true);

    auto turn = [this](engine::Transform& bobbin, float yaw) {
        engine::Tween tween = engine::Tweens::Rotate(bobbin, engine::QuatFromEuler({0.0f, yaw, 0.0f}), kCutBendTime);
        if (!rotationCurve.Keys().empty()) tween.SetEase(rotationCurve);
        return tween;
    };
    if (leftBobbin) turn(*leftBobbin, 90.0f);
    if (rightBobbin) {
        engine::Ref<Rope> self(this);
        // Only this turn reports its end, so OnTurned runs once; without a right bobbin the branch
        // below calls it directly.
        turn(*rightBobbin, -90.0f).OnComplete([self] {
            if (Rope* rope = self.Get()) rope->OnTurned();
        });
    } else {
        OnTurned();
    }
}

void Rope::OnTurned() {
    engine::Ref<engine::Transform> leftHalf(deformerLeft ? deformerLeft->GetTransform().Parent() : nullptr);
    engine::Ref<engine::Transform> rightHalf(deformerRight ? deformerRight->GetTransform().Parent() : nullptr);
    GetWorld().Destroy(Object(), 0.2f);
    // The halves shrink first because they hang under the bobbins, and a shrinking bobbin would
    // take its half along.
    if (leftHalf) BendVirtualExtension::CloseBounce(*leftHalf, 0.1f, true, 0.0f);
    if (rightHalf) BendVirtualExtension::CloseBounce(*rightHalf, 0.1f, true, 0.0f);
    if (leftBobbin) BendVirtualExtension::CloseBounce(*leftBobbin, 0.1f, true, 0.2f);
    if (rightBobbin) BendVirtualExtension::CloseBounce(*rightBobbin, 0.1f, true, 0.2f);
}

// Leaves isCompleted and the collider alone, so a rope hit by the wrong colour can still be cut.
void Rope::GetWrongHit() {
    engine::Log::Info("Scissor hit Wrong Rope", Object());
    if (deformerLeftWrongHit)
        BendVirtualExtension::Bend(*deformerLeftWrongHit, kWobbleTime, 0.0f, leftTempWrongHit, 0.0f, bendCurveWrong);
    if (deformerRightWrongHit)
        BendVirtualExtension::Bend(*deformerRightWrongHit, kWobbleTime, 0.0f, rightTempWrongHit, 0.0f, bendCurveWrong);
}
