// A frame steps most tweens in runs of neighbours alike, a block at a time,
// and only the tweens that need it one by one through the full step; a tween
// with an update callback always takes the full step. So the same tweens with
// and without (empty) update callbacks must write the same values, bit for
// bit, and end alike, whatever a callback in the middle of a frame does to the
// others, and whatever the frame times.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {
namespace {

constexpr int kTweens = 300;
constexpr int kMeddler = 120;     // the tween whose setter meddles, in the middle of a run of setters
constexpr int kMeddleFrame = 5;

// Frame times: ordinary ones, a long one, a still one, and time running backwards for a frame.
constexpr std::array<float, 12> kFrameTimes = {1.0f / 60.0f, 1.0f / 60.0f, 0.05f,  0.0f,  1.0f / 60.0f, -0.02f,
                                               1.0f / 30.0f, 1.0f / 60.0f, 0.013f, 0.25f, 1.0f / 60.0f, 0.02f};

// One world of tweens: [0, 100) written in place (from 50 on bound to an owner;
// some of the first 50 eased in-out-sine), [100, 200) through setters of two
// kinds (from 180 on bound), [200, 280) through a setter too large to be kept
// in place, [280, 300) through std::functions. Most are endless yoyos; every
// seventh plays three legs and completes.
struct Scene;
using Meddling = void (*)(Scene&);

struct Scene {
    Scene(bool fullSteps, Meddling meddling) : meddle(meddling) {
        ActiveWorld inUse(world);
        for (int j = 0; j < kTweens; ++j) {
            Tween tween = StartTween(j);
            if (j < 50 && j % 11 == 0) tween.SetEase(Ease::InOutSine);
            if (j % 7 == 0) tween.SetLoops(3, LoopType::Yoyo).OnComplete([this] { ++completions; });
            else tween.SetLoops(-1, LoopType::Yoyo);
            if ((j >= 50 && j < 100) || (j >= 180 && j < 200)) tween.SetTarget(owner);
            if (fullSteps) tween.OnUpdate([] {});
            handles.push_back(tween);
        }
    }

    Tween StartTween(int j) {
        const float seconds = 0.3f + 0.05f * static_cast<float>(j % 9);
        const float end = 1.0f + static_cast<float>(j);
        float* value = &values[static_cast<std::size_t>(j)];
        if (j < 100) return Tweens::Float(0.0f, end, seconds, value, nullptr);
        if (j < 200) {
            if (j % 10 == 3) return Tweens::Float(0.0f, end, seconds, [value](float v) { *value = v; });
            return Tweens::Float(0.0f, end, seconds, [this, j](float v) { Set(j, v); });
        }
        if (j < 280) {
            const std::array<float, 6> offset{};  // makes the setter too large to keep in place
            return Tweens::Float(0.0f, end, seconds, [this, j, offset](float v) { Set(j, v + offset[0]); });
        }
        return Tweens::Float(0.0f, end, seconds, std::function<void(float)>([this, j](float v) { Set(j, v); }));
    }

    void Set(int j, float v) {
        values[static_cast<std::size_t>(j)] = v;
        if (j != kMeddler || frame != kMeddleFrame || meddled) return;
        meddled = true;  // once: completing every tween calls this setter again
        meddle(*this);
    }

    void Frame(float dt) {
        ActiveWorld inUse(world);  // the world a meddler's new tweens start on
        ++frame;
        tweens.Advance(dt);
    }

    World world;
    TweenSystem& tweens = world.AddSystem<TweenSystem>();
    SceneObject* owner = world.CreateObject("Owner");
    std::vector<float> values = std::vector<float>(kTweens, -1.0f);
    std::vector<float> started = std::vector<float>(2000, -1.0f);  // written by tweens a meddler starts
    std::vector<Tween> handles;
    Meddling meddle;
    int frame = 0;
    bool meddled = false;
    int completions = 0;
};

struct MeddleCase {
    const char* name;
    Meddling meddle;
};

void PrintTo(const MeddleCase& c, std::ostream* out) { *out << c.name; }

class TweenRunsTest : public ::testing::TestWithParam<MeddleCase> {};

TEST_P(TweenRunsTest, StepInRunsAsTheyWouldOneByOne) {
    Scene runs(false, GetParam().meddle);
    Scene oneByOne(true, GetParam().meddle);
    for (int frame = 0; frame < 60; ++frame) {
        const float dt = kFrameTimes[static_cast<std::size_t>(frame) % kFrameTimes.size()];
        runs.Frame(dt);
        oneByOne.Frame(dt);
        for (int j = 0; j < kTweens; ++j) {
            const std::size_t at = static_cast<std::size_t>(j);
            ASSERT_EQ(std::memcmp(&runs.values[at], &oneByOne.values[at], sizeof(float)), 0)
                << "tween " << j << " in frame " << frame << ": " << runs.values[at] << " against "
                << oneByOne.values[at];
            ASSERT_EQ(runs.handles[at].IsActive(), oneByOne.handles[at].IsActive()) << "tween " << j;
        }
        ASSERT_EQ(runs.started, oneByOne.started) << "frame " << frame;
        ASSERT_EQ(runs.completions, oneByOne.completions) << "frame " << frame;
        ASSERT_EQ(runs.tweens.ActiveCount(), oneByOne.tweens.ActiveCount()) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meddlings, TweenRunsTest,
    ::testing::Values(
        MeddleCase{"Nothing", [](Scene&) {}},
        MeddleCase{"KillsTheNextTween", [](Scene& s) { s.handles[kMeddler + 1].Kill(); }},
        MeddleCase{"KillsATweenFurtherOn", [](Scene& s) { s.handles[250].Kill(); }},
        MeddleCase{"KillsItself", [](Scene& s) { s.handles[kMeddler].Kill(); }},
        MeddleCase{"KillsAnEarlierTween", [](Scene& s) { s.handles[10].Kill(); }},
        MeddleCase{"CompletesALaterTween", [](Scene& s) { s.handles[130].Kill(true); }},
        MeddleCase{"ChangesALaterTweensEase", [](Scene& s) { s.handles[125].SetEase(Ease::Linear); }},
        MeddleCase{"TurnsALaterYoyoIntoRestarts", [](Scene& s) { s.handles[126].SetLoops(-1, LoopType::Restart); }},
        MeddleCase{"BindsALaterTween", [](Scene& s) { s.handles[127].SetTarget(s.owner); }},
        MeddleCase{"DestroysTheOwnerOfTheBoundTweens", [](Scene& s) { s.world.DestroyImmediate(s.owner); }},
        MeddleCase{"StartsManyTweens",
                   [](Scene& s) {
                       // Started and left as they are: nothing but the start itself tells the run.
                       for (float& v : s.started) Tweens::Float(0.0f, 1.0f, 0.5f, &v, nullptr);
                   }},
        MeddleCase{"KillsEveryTween", [](Scene& s) { s.tweens.KillAll(); }},
        MeddleCase{"CompletesEveryTween", [](Scene& s) { s.tweens.KillAll(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
