/*
 * Forwards clock reads and writes from game code to the TimeState of World::Current(), which
 * aborts when no world exists.
 */
#include "engine/core/time.hpp"

#include "engine/core/world.hpp"

namespace engine::Time {
double time() { return World::Current().Time().time; }
double unscaledTime() { return World::Current().Time().unscaledTime; }
float deltaTime() {
    const TimeState& t = World::Current().Time();
    // Code shared by Update and FixedUpdate can integrate with this one call: during fixed steps
    // it gives the physics step, 0.02 by default.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
float smoothDeltaTime() { return World::Current().Time().smoothDeltaTime; }
float fixedDeltaTime() { return World::Current().Time().fixedDeltaTime; }
float timeScale() { return World::Current().Time().timeScale; }
// Negative scales become 0, which stops scaled time: a call with -2 stores 0.
void SetTimeScale(float scale) { World::Current().Time().timeScale = scale < 0 ? 0 : scale; }
int targetFrameRate() { return World::Current().Time().targetFrameRate; }
void SetTargetFrameRate(int fps) { World::Current().Time().targetFrameRate = fps; }
std::int64_t frameCount() { return World::Current().Time().frameCount; }
}  // namespace engine::Time
