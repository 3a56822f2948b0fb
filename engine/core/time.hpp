// Game time. Everything is scaled game time unless the name says unscaled.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;                 // scaled seconds since start
    double unscaledTime = 0.0;         // real seconds since start
    double fixedTime = 0.0;            // scaled seconds of physics steps done
    float deltaTime = 0.0f;            // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;    // real seconds of this frame
    float smoothDeltaTime = 0.0f;      // deltaTime smoothed over recent frames
    float fixedDeltaTime = 0.02f;      // scaled seconds of one physics step
    float maximumDeltaTime = 1.0f / 3; // a frame never advances more than this (scaled)
    float timeScale = 1.0f;
    int targetFrameRate = 60;          // frames per second the app loop aims for; <= 0: unlimited
    std::int64_t frameCount = 0;       // frames completed
    bool inFixedStep = false;          // true during FixedUpdate and physics callbacks
};

// Read access for game code; the values belong to the world in use (see World::Current).
namespace Time {
double time();
double unscaledTime();
float deltaTime();
float unscaledDeltaTime();
float smoothDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
int targetFrameRate();
void SetTargetFrameRate(int fps);
std::int64_t frameCount();
}  // namespace Time

}  // namespace engine
