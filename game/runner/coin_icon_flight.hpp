// CoinIconFlight: the coin icon's own motion. From where the coin counter put
// it on screen it flies to the counter, shrinking and fading on the way, then
// goes back to its pool. The start is taken on the first frame after each
// activation, since the counter places the icon only after it was activated.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/graphic.hpp"

class CoinIconFlight : public engine::Component {
public:
    float Seconds = 0.6f;
    float EndScale = 0.45f;  // of the scale it starts with
    engine::Ref<engine::Graphic> Look;  // fades out; the object's own graphic when not set

    void OnEnable() override { _elapsed = -1.0f; }
    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Seconds", &CoinIconFlight::Seconds, Positive);
        t.Field("EndScale", &CoinIconFlight::EndScale);
        t.Field("Look", &CoinIconFlight::Look);
    }

private:
    static std::string Positive(float value) { return value > 0.0f ? "" : "must be above 0 (seconds of flight)"; }
    void Land();

    float _elapsed = -1.0f;  // below 0: not started
    glm::vec3 _from{0.0f};
    glm::vec3 _scale{1.0f};
};
