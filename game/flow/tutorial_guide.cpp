/*
 * Drives one hand object for two purposes: the lesson, tracked by _showing, and a hint on a named
 * scissor, tracked by _pointed. OnEnable decides whether the lesson runs and Update ends it once a
 * scissor has been tapped. LateUpdate keeps placing the hand while either purpose holds. For
 * placement, a pointed scissor wins over the lesson's own choice.
 */
#include "game/flow/tutorial_guide.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/data/data_manager.hpp"
#include "game/puzzle/scissor.hpp"

using Halvane::Scripts::Managers::DataManager;

namespace {
// The scissor the lesson is about: the first one of the level still waiting for its tap.
Scissor* WaitingScissor(const engine::World& world) {
    for (Scissor* scissor : world.FindObjectsOfType<Scissor>())
        if (!scissor->hasSend) return scissor;
    // With no scissor waiting, PlaceHint returns early and the hand keeps its last position.
    return nullptr;
}

bool AnyScissorTapped(const engine::World& world) {
    for (Scissor* scissor : world.FindObjectsOfType<Scissor>())
        if (scissor->hasSend) return true;
    return false;
}
}  // namespace

void TutorialGuide::OnEnable() {
    // _done keeps a second enabling of this component from starting the lesson again after a tap.
    const bool lesson = !_done && DataManager::Instance()->Level == tutorialLevel;
    Show(lesson);
    if (!lesson) return;
    PlaceHint();
    if (const Scissor* scissor = WaitingScissor(GetWorld()))
        engine::Log::Trace("tutorial points at " + scissor->Object()->Name());
}

void TutorialGuide::Update() {
    // The flag is tested first, so the search through the world's scissors runs only during the
    // lesson.
    if (!_showing || !AnyScissorTapped(GetWorld())) return;
    _done = true;
    Show(false);
}

void TutorialGuide::LateUpdate() {
    if (_showing || _pointed) PlaceHint();
}

void TutorialGuide::PointAt(Scissor& scissor) {
    // Set before PlaceHint, which reads _pointed to pick its target.
    _pointed = &scissor;
    if (_hint) _hint->SetActive(true);
    PlaceHint();
    engine::Log::Trace("hint points at " + scissor.Object()->Name());
}

void TutorialGuide::StopPointing() {
    if (!_pointed) return;
    _pointed.Reset();
    // During the lesson the hand stays visible, and the next LateUpdate moves it back to a waiting
    // scissor.
    if (_hint && !_showing) _hint->SetActive(false);
    engine::Log::Trace("hint gone");
}

const Scissor* TutorialGuide::Pointed() const { return _pointed.Get(); }

void TutorialGuide::Show(bool shown) {
    if (_hint) _hint->SetActive(shown);
    if (_caption) _caption->SetActive(shown);
    if (shown != _showing) engine::Log::Trace(shown ? "tutorial shown" : "tutorial gone");
    _showing = shown;
}

void TutorialGuide::PlaceHint() {
    const Scissor* scissor = _pointed ? _pointed.Get() : WaitingScissor(GetWorld());
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!scissor || !camera || !_hint) return;
    // The interface's world space is screen pixels: the hint's rest place is the scissor's point.
    const glm::vec3 screen = camera->WorldToScreenPoint(scissor->GetTransform().Position());
    engine::Transform& hint = _hint->GetTransform();
    // Only x and y come from the projection; the hint keeps its own z.
    hint.SetPosition({screen.x, screen.y, hint.Position().z});
}
