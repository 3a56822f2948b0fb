// WorldCurver: sets the renderer's world-bending strength ("_CurveStrength")
// every frame; the road of the run bends away with distance.
#pragma once

#include "engine/core/component.hpp"

namespace Halvane::Scripts::Helpers {

class WorldCurver : public engine::Component {
public:
    float CurveStrength = 0.01f;  // authored within -0.1..0.1

    void OnEnable() override;
    void Update() override;

    template <class B> static void Reflect(B& t) { t.Field("CurveStrength", &WorldCurver::CurveStrength); }

private:
    int _curveStrengthId = 0;
};

}  // namespace Halvane::Scripts::Helpers
