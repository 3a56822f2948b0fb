/*
 * Works through the stages as a sequence spread over frames: Open requests a scene load, Update
 * waits for it to arrive and settle, Photograph requests the picture, and then the next stage is
 * opened or the run finishes. The studio's object has to survive these loads because the position
 * in the list and the tallies live in it. A stage that cannot be drawn is counted and passed over,
 * while a scene that does not load ends the run.
 */
#include "game/stages/stage_studio.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/capture.hpp"
#include "engine/ui/canvas.hpp"
#include "game/flow/level_manager.hpp"
#include "game/stages/stage_switcher.hpp"

StageStudio::Part StageStudio::PartOf(int frameWidth, int frameHeight, int width, int height, float middle) {
    if (width <= 0 || height <= 0) return {};
    // Integer division rounds down, and the tighter side decides. A 1920 x 1080 frame and a 256 x
    // 160 picture give min(7, 6) = 6, so the part is 1536 x 960. A result of 0 means the picture
    // does not fit.
    const int shrink = std::min(frameWidth / width, frameHeight / height);
    if (shrink < 1) return {};
    const int w = width * shrink, h = height * shrink;
    const int wanted = static_cast<int>(std::lround(middle * static_cast<float>(frameHeight))) - h / 2;
    // In that example x is 192, and a middle of 0.5 gives y = 540 - 480 = 60. A middle of 1 would
    // ask for 600 and is held at 120, the highest start that keeps the part inside the frame.
    return {(frameWidth - w) / 2, std::clamp(wanted, 0, frameHeight - h), w, h, shrink};
}

void StageStudio::Awake() { Object()->MarkSurvivesReload(); }

void StageStudio::Start() {
    auto refuse = [this](const std::string& why) {
        engine::Log::Error("The stage studio " + why + ": no stage pictures are drawn");
        // Keeps Update from running on after a refusal, where an empty Stages would be indexed.
        _done = true;
        GetWorld().RequestQuit(1);
    };
    if (!engine::Capture::WindowOpen()) return refuse("needs a window");
    if (Stages.empty()) return refuse("has no stages to draw");
    Open();
}

void StageStudio::Update() {
    if (_done) return;
    if (GetWorld().SceneLoadCount() <= _loadCount) {
        // A scene that does not load leaves the studio on its own scene.
        if (++_framesWaiting > kLoadFrames) {
            engine::Log::Error("No stage pictures: " + Scene + " does not load");
            ++_failed;
            Finish();
        }
        return;
    }
    // The update that first sees the load counts as 1, so a Settle of 20 takes the picture on the
    // 20th.
    if (++_framesSince < Settle) return;
    const std::string& id = Stages[_next];
    if (Photograph(id)) ++_drawn;
    else ++_failed;
    // The picture is taken once this frame is drawn; the next load comes after it.
    if (++_next < Stages.size()) Open();
    else Finish();
}

void StageStudio::Open() {
    // Just the Id is given, because the stage's object comes with the scene about to load; the
    // switcher there finds it by Id.
    LevelManager::Instance()->SetCurrentStage({}, Stages[_next]);
    // Read before the load is requested, so that a higher count in Update means a load came after
    // this call.
    _loadCount = GetWorld().SceneLoadCount();
    _framesSince = 0;
    _framesWaiting = 0;
    GetWorld().LoadSceneAtEndOfFrame((engine::Resources::AssetsRoot() / Scene).string());
}

bool StageStudio::Photograph(const std::string& id) {
    const auto* switcher = GetWorld().FindFirstObjectOfType<StageSwitcher>();
    const StageData* shown = switcher ? switcher->Shown() : nullptr;
    // The switcher falls back to its first stage when it has none with the wanted Id, so without
    // this check another stage's picture could be saved under this name.
    if (!shown || shown->Id != id) {
        engine::Log::Error("No picture of the stage " + id + ": " + Scene + " does not show it");
        return false;
    }
    for (engine::Canvas* canvas : GetWorld().FindObjectsOfType<engine::Canvas>()) canvas->Object()->SetActive(false);
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    const Part part = PartOf(width, height, Width, Height, Middle);
    if (part.shrink == 0) {
        engine::Log::Error("No picture of the stage " + id + ": the frame of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels is smaller than a picture");
        return false;
    }
    const std::string path = (std::filesystem::path(OutputFolder()) / (id + ".png")).string();
    return engine::Capture::SaveFramePng(engine::Capture::Shot{
        .path = path, .x = part.x, .y = part.y, .width = part.width, .height = part.height, .shrink = part.shrink});
}

void StageStudio::Finish() {
    _done = true;
    const std::string summary = std::to_string(_drawn) + " stage pictures drawn into " + OutputFolder();
    if (_failed > 0) engine::Log::Error(summary + ", " + std::to_string(_failed) + " stages without one");
    else engine::Log::Info(summary);
    GetWorld().RequestQuit(_failed > 0 ? 1 : 0);
}

std::string StageStudio::OutputFolder() const {
    const std::filesystem::path output(Output);
    return (output.is_absolute() ? output : engine::Resources::AssetsRoot() / output).lexically_normal().string();
}
