// CoinCounter: the run's coin counter on the stage's screen. The coin counter
// lives for the whole game, so the counter of the stage loaded now hands it its
// own label, place and icon spawner when it wakes (the ones it kept from an
// earlier load are gone with that load), then shows the run's coins in the
// label whenever they change.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/framework/spawner.hpp"

class CoinCounter : public engine::Component {
public:
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::RectTransform> CoinPosition;  // where flying coin icons land
    engine::Ref<engine::RectTransform> MainCanvas;
    engine::Ref<Halvane::Scripts::Spawner::Spawner> IconSpawner;

    void Awake() override;
    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Label", &CoinCounter::Label);
        t.Field("CoinPosition", &CoinCounter::CoinPosition);
        t.Field("MainCanvas", &CoinCounter::MainCanvas);
        t.Field("IconSpawner", &CoinCounter::IconSpawner);
    }

private:
    int _shown = -1;
};
