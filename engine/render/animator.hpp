// Animator: named parameters (bool, float, trigger) that game code sets, and
// bindings that turn them into poses of child transforms. The scissor's blades
// are two bindings on its "Cut" bool: shut at "off", open at "on" (opening as it
// slides, snapping shut faster than they opened); a runner's legs are two looping
// bindings on its "Running" trigger.
//
// Scene data:
//   {"type": "Animator",
//    "parameters": [{"name": "Cut", "type": "Bool"}],
//    "bindings": [
//      {"parameter": "Cut", "target": "Blades/Left",  "offRotation": [0, -3, 0], "onRotation": [0, -24, 0], "speed": 5, "offSpeed": 24},
//      {"parameter": "Cut", "target": "Blades/Right", "offRotation": [0, 3, 0],  "onRotation": [0, 24, 0],  "speed": 5, "offSpeed": 24}]}
//
//   {"type": "Animator",
//    "parameters": [{"name": "Running", "type": "Trigger"}, {"name": "Death", "type": "Trigger"}],
//    "bindings": [
//      {"parameter": "Running", "mode": "Loop", "target": "LegL", "offRotation": [-30, 0, 0], "onRotation": [30, 0, 0], "speed": 4},
//      {"parameter": "Running", "mode": "Loop", "phase": 0.5, "target": "LegR", "offRotation": [-30, 0, 0], "onRotation": [30, 0, 0], "speed": 4},
//      {"parameter": "Death", "mode": "Hold", "onRotation": [-90, 0, 0], "speed": 3}]}
//
// Each binding holds a weight from 0 ("off") to 1 ("on") and moves it towards
// its goal at `speed` per second of scaled time (speed <= 0: at once), or at
// `offSpeed` when it goes down towards "off" and one is given; the
// target's local rotation is slerped and its local position lerped between
// its "off" and "on" values. One of the two left out stands for the target's
// own local value when the animator first reaches it; a channel with neither
// is not touched. The goal is:
//   Bool     1 while true, 0 while false;
//   Float    the value clamped to 0..1;
//   Trigger  a set trigger is consumed by the animator's next step; what its
//            bindings do then is their `mode`:
//     Pulse  (the default) to "on" and then back to "off" (one snip);
//     Loop   while the trigger is the current motion (below), the weight swings
//            0 -> 1 -> 0 ... at `speed` (a whole swing takes 2 / speed seconds),
//            starting `phase` (0..1, wrapped) of the way into the swing: two legs at
//            phases 0 and 0.5 swing opposite. A loop joins its swing smoothly from
//            the weight it had, fully in after 1 / speed seconds; speed <= 0 holds
//            it still at its phase's weight;
//     Hold   while the trigger is the current motion, to "on" and stays there.
//   `mode` and `phase` mean nothing to bool and float bindings.
// The current motion is the trigger fired last (at the step that takes it) of
// those with a Loop or Hold binding; a trigger with only Pulse bindings leaves it
// alone, so a jump while running keeps the legs going. The bindings of a motion
// that stops being current go back to "off" at their speed.
//
// Several bindings on one target add up: each moves the target away from its
// own pose by what its weight gives, positions by sum and rotations one after
// another in list order (a body's running bob and its jump show together). A
// target with one binding on a channel takes exactly that binding's pose.
//
// On the animator's first step every binding takes its pose at once, so the
// authored "off" pose (or a motion fired before it) shows from the first frame.
//
// A trigger no binding consumes is cleared at the end of the first frame in
// which the animator has stepped with it set. A name that is not declared in
// `parameters` (set, read or named by a binding), or used as the wrong type,
// logs one warning per name and animator, naming the parameter and the object.
// Once its targets are found, a step allocates nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace engine {

enum class AnimatorParameterType { Bool = 0, Float = 1, Trigger = 2 };

// What a binding on a trigger does when the trigger fires (see the top of this file).
enum class AnimatorBindingMode { Pulse = 0, Loop = 1, Hold = 2 };

// A parameter declared in scene data.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // a bool is true when not 0; triggers start unset

    template <class B> static void Reflect(B& t) {
        t.Field("name", &AnimatorParameter::name);
        t.Field("type", &AnimatorParameter::type);
        t.Field("defaultValue", &AnimatorParameter::defaultValue);
    }
};

// One parameter driving one transform between two poses.
struct AnimatorBinding {
    std::string parameter;                  // the parameter's name
    std::string target;                     // path below the animator's object ("Blades/Left"); empty: itself
    std::optional<glm::vec3> offPosition;   // local position at weight 0
    std::optional<glm::vec3> onPosition;    // local position at weight 1
    std::optional<glm::quat> offRotation;   // local rotation at weight 0 (Euler degrees in files)
    std::optional<glm::quat> onRotation;    // local rotation at weight 1
    float speed = 10.0f;                    // weight change per second; <= 0: at once
    std::optional<float> offSpeed;          // the same on the way down to "off"; left out: speed
    AnimatorBindingMode mode = AnimatorBindingMode::Pulse;  // on a trigger: snip, swing or hold
    float phase = 0.0f;                     // Loop: where in the swing it starts, 0..1

    template <class B> static void Reflect(B& t) {
        t.Field("parameter", &AnimatorBinding::parameter);
        t.Field("target", &AnimatorBinding::target);
        t.Field("offPosition", &AnimatorBinding::offPosition);
        t.Field("onPosition", &AnimatorBinding::onPosition);
        t.Field("offRotation", &AnimatorBinding::offRotation);
        t.Field("onRotation", &AnimatorBinding::onRotation);
        t.Field("speed", &AnimatorBinding::speed);
        t.Field("offSpeed", &AnimatorBinding::offSpeed);
        t.Field("mode", &AnimatorBinding::mode);
        t.Field("phase", &AnimatorBinding::phase);
    }
};

class Animator : public Component {
public:
    // Declares a parameter from code (scene files use `parameters`); a second
    // declaration of a name replaces the first.
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    // Adds a binding from code.
    void AddBinding(AnimatorBinding binding);
    // Whether a parameter of that name is declared.
    bool HasParameter(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;          // false for an unknown name
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;        // 0 for an unknown name
    // Sets a trigger until a binding consumes it (or the frame ends, see above).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;       // whether it is set now

    // The weight (0 "off" .. 1 "on") of a binding, by its index in the list.
    float BindingWeight(int index) const;
    // The trigger that is the current motion (see the top of this file); empty when none.
    std::string_view CurrentMotion() const;

    // Moves every binding by dt scaled seconds (Update does this every frame).
    void Step(float dt);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    template <class B> static void Reflect(B& t) {
        t.Field("parameters", &Animator::parameters);
        t.Field("bindings", &Animator::bindings);
    }

private:
    struct Value {
        float value = 0.0f;
        bool triggerSeen = false;  // set while the animator stepped: cleared at the end of the frame
        bool taken = false;        // consumed by this step
        std::uint64_t firedAt = 0; // when it was set, in SetTrigger calls: the newest motion wins
    };
    // A transform the bindings move, with the pose they move it from.
    struct TargetState {
        Ref<Transform> transform;
        glm::vec3 ownPosition{0.0f};
        glm::quat ownRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // This step's sums over the bindings on it: how many moved each channel,
        // the last pose given, and the moves away from the own pose.
        int movers = 0, turners = 0;
        glm::vec3 position{0.0f}, offset{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}, turn{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct BindingState {
        int target = -1;           // index in _targets; -1 while not found
        bool resolved = false;     // target looked for
        int parameter = -1;        // index in parameters; -1 when not declared
        float weight = 0.0f;
        bool pulse = false;        // a trigger's snip: on its way to "on"
        bool current = false;      // Loop: its motion was current at the last step
        float cycle = 0.0f;        // Loop: how far into the swing, 0..1
        float from = 0.0f;         // Loop: the weight it had when its motion became current
        float join = 1.0f;         // Loop: the swing's share of the weight while joining it
    };

    // The index of the declared parameter of a name; with `use` (a type name)
    // an unknown name or another type gives -1 after one warning.
    int IndexOf(std::string_view name, const char* use) const;
    Value& ValueAt(int index) const;
    bool IsMotion(const AnimatorBinding& binding, const BindingState& state) const;
    void TakeMotion();
    float NextWeight(const AnimatorBinding& binding, BindingState& state, float dt);
    float Goal(const AnimatorBinding& binding, BindingState& state);
    float Swing(const AnimatorBinding& binding, BindingState& state, float dt);
    float MoveTowards(const AnimatorBinding& binding, float weight, float goal, float dt) const;
    Transform* TargetOf(const AnimatorBinding& binding, BindingState& state);
    void Add(const AnimatorBinding& binding, const BindingState& state);
    void Pose(TargetState& target) const;
    void Warn(std::string_view name, const std::string& problem) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorBinding> bindings;

    mutable std::vector<Value> _values;          // parallel to parameters
    std::vector<BindingState> _states;           // parallel to bindings
    std::vector<TargetState> _targets;           // one per transform the bindings move
    mutable std::vector<std::string> _warned;    // names already warned about
    int _currentMotion = -1;                     // index in parameters
    std::uint64_t _fired = 0;                    // SetTrigger calls so far
    bool _stepped = false;
};

}  // namespace engine
