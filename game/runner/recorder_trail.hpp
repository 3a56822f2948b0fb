// RecorderTrail: the runner's ribbon trail, drawn through the positions its
// position recorder kept, newest first, moved by an offset (down to the feet,
// a hair above the road so the ribbon does not flicker into it).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/ribbon_trail.hpp"
#include "game/framework/position_recorder.hpp"

class RecorderTrail : public engine::Component {
public:
    engine::Ref<PositionRecorder> Recorder;
    engine::Ref<engine::RibbonTrail> Trail;
    glm::vec3 Offset{0.0f, 0.0f, 0.0f};

    void LateUpdate() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Recorder", &RecorderTrail::Recorder);
        t.Field("Trail", &RecorderTrail::Trail);
        t.Field("Offset", &RecorderTrail::Offset);
    }

private:
    std::vector<glm::vec3> _points;  // kept between frames: no allocation once grown
};
