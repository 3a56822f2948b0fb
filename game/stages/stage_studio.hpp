// StageStudio: draws the picture of every stage, the sprite "Stages/" + the
// stage's Id that the stage-select cells show. It plays on its own scene
// (assets/scenes/StageStudio.json: the level manager and the studio) and
// photographs the stages where the player meets them, in the runner scene,
// one stage after the other:
//   1. the next Id of `Stages` becomes the stage being played and `Scene` is
//      loaded, so its stage switcher shows that stage's area; the studio's own
//      object stays across the load;
//   2. `Settle` frames later (the runner stands at its start, the camera looks
//      down the road) the scene's canvases are hidden, and the next frame's
//      part around its middle, `Width` x `Height` at the largest whole
//      multiple the frame holds, is shrunk into `Output`/<Id>.png. A stage the
//      scene does not show by that Id gets no picture (one line).
// With every stage drawn the run ends with one line: status 0, or 1 when a
// stage could not be drawn. Without a window it says so and ends with status 1.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

class StageStudio : public engine::Component {
public:
    std::vector<std::string> Stages{"Meadow", "Dunes", "Frost"};  // the Ids drawn, in order
    std::string Scene = "scenes/Runner.json";  // under the assets folder: the scene of the stages' areas
    std::string Output = "sprites/Stages";     // under the assets folder, or an absolute folder
    int Width = 256;                           // pixels of a picture
    int Height = 160;
    float Middle = 0.5f;  // height of the part's middle, of the frame's height from its bottom
    int Settle = 20;      // frames between a load and its picture
    static constexpr int kLoadFrames = 10;  // frames a load may take before the studio gives up

    // The part of a frame `frameWidth` x `frameHeight` kept for a picture of `width` x `height`:
    // that picture at the largest whole multiple the frame holds, across its middle, its own
    // middle `middle` of the way up (kept inside the frame). A zero shot when it does not fit.
    struct Part {
        int x = 0, y = 0, width = 0, height = 0, shrink = 0;
    };
    static Part PartOf(int frameWidth, int frameHeight, int width, int height, float middle);

    void Awake() override;
    void Start() override;
    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Stages", &StageStudio::Stages);
        t.Field("Scene", &StageStudio::Scene);
        t.Field("Output", &StageStudio::Output);
        t.Field("Width", &StageStudio::Width, [](int w) { return w > 0 ? "" : "must be more than 0"; });
        t.Field("Height", &StageStudio::Height, [](int h) { return h > 0 ? "" : "must be more than 0"; });
        t.Field("Middle", &StageStudio::Middle,
                [](float m) { return m >= 0.0f && m <= 1.0f ? "" : "must be from 0 to 1"; });
        t.Field("Settle", &StageStudio::Settle, [](int n) { return n >= 1 ? "" : "must be at least 1"; });
    }

private:
    // Step 1 for the next stage.
    void Open();
    // Step 2: hides the canvases, then asks for the picture; false when the stage is not shown.
    bool Photograph(const std::string& id);
    void Finish();
    std::string OutputFolder() const;

    std::size_t _next = 0;
    int _loadCount = -1;   // the world's scene loads when the stage was asked for
    int _framesSince = 0;  // frames since that load came
    int _framesWaiting = 0;  // frames since the load was asked for, while it has not come
    int _drawn = 0;
    int _failed = 0;
    bool _done = false;
};
