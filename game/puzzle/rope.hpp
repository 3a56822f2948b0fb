// Rope: a coloured rope stretched between two bobbins and bent by four
// curve-displacement deformers. A scissor of its colour cuts it: the halves
// spring open, the cut is counted, the bobbins turn away carrying the halves,
// and everything shrinks away. A scissor of another colour only makes it wobble.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/curve_codec.hpp"
#include "engine/render/curve_deformer.hpp"
#include "engine/tween/curve.hpp"
#include "game/puzzle/in_game_colors.hpp"

namespace engine {
class CurveDeformer;
class SceneObject;
class Transform;
}  // namespace engine

class Rope : public engine::Component {
public:
    InGameColors color = InGameColors::Null;
    engine::Ref<engine::CurveDeformer> deformerLeft;
    engine::Ref<engine::CurveDeformer> deformerRight;
    engine::Ref<engine::CurveDeformer> deformerLeftWrongHit;
    engine::Ref<engine::CurveDeformer> deformerRightWrongHit;
    engine::Ref<engine::Transform> leftBobbin;
    engine::Ref<engine::Transform> rightBobbin;
    engine::Ref<engine::SceneObject> cutParticle;
    engine::Curve rotationCurve;
    engine::Curve bendCurve;
    engine::Curve bendCurveWrong;

    // The whole cut sequence in seconds: open 0.15 + fall away 1.2 + close 0.2 + 0.1.
    static constexpr float kCutDuration = 1.65f;

    void Awake() override;
    void Start() override;

    // Cuts the rope; 1.65 when the cut starts, -1 when it was already cut.
    float Bend();
    // Wobbles the rope (each call starts afresh).
    void GetWrongHit();
    bool IsCompleted() const { return isCompleted; }

    template <class B> static void Reflect(B& t) {
        t.Field("color", &Rope::color);
        t.Field("deformerLeft", &Rope::deformerLeft);
        t.Field("deformerRight", &Rope::deformerRight);
        t.Field("deformerLeftWrongHit", &Rope::deformerLeftWrongHit);
        t.Field("deformerRightWrongHit", &Rope::deformerRightWrongHit);
        t.Field("leftBobbin", &Rope::leftBobbin);
        t.Field("rightBobbin", &Rope::rightBobbin);
        t.Field("cutParticle", &Rope::cutParticle);
        t.Field("rotationCurve", &Rope::rotationCurve);
        t.Field("bendCurve", &Rope::bendCurve);
        t.Field("bendCurveWrong", &Rope::bendCurveWrong);
        t.Operation("GetWrongHit", &Rope::GetWrongHit);
    }

private:
    void OnOpened();
    void OnTurned();

    float leftTemp = 0.0f;
    float leftTempWrongHit = 0.0f;
    float rightTemp = 0.0f;
    float rightTempWrongHit = 0.0f;
    bool isCompleted = false;
};
