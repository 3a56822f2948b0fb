// Animator: named parameters (bool, float, trigger) that game code sets, and
// bindings that turn them into poses of child transforms. The scissor's blades
// are two bindings on its "Cut" bool: open at "off", snipped shut at "on".
//
// Scene data:
//   {"type": "Animator",
//    "parameters": [{"name": "Cut", "type": "Bool"}],
//    "bindings": [
//      {"parameter": "Cut", "target": "Blades/Left",  "offRotation": [0, -20, 0], "onRotation": [0, 0, 0], "speed": 8},
//      {"parameter": "Cut", "target": "Blades/Right", "offRotation": [0, 20, 0],  "onRotation": [0, 0, 0], "speed": 8}]}
//
// Each binding holds a weight from 0 ("off") to 1 ("on") and moves it towards
// its goal at `speed` per second of scaled time (speed <= 0: at once); the
// target's local rotation is slerped and its local position lerped between
// its "off" and "on" values. One of the two left out stands for the target's
// own local value when the animator first reaches it; a channel with neither
// is not touched. The goal is:
//   Bool     1 while true, 0 while false;
//   Float    the value clamped to 0..1;
//   Trigger  a set trigger is consumed by the animator's next step: every
//            binding on it goes to "on" and then back to "off" (one snip).
// On the animator's first step every binding takes its pose at once, so the
// authored "off" pose shows from the first frame.
//
// A trigger no binding consumes is cleared at the end of the first frame in
// which the animator has stepped with it set. A name that is not declared in
// `parameters` (set, read or named by a binding), or used as the wrong type,
// logs one warning per name and animator, naming the parameter and the object.
#pragma once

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

    template <class B> static void Reflect(B& t) {
        t.Field("parameter", &AnimatorBinding::parameter);
        t.Field("target", &AnimatorBinding::target);
        t.Field("offPosition", &AnimatorBinding::offPosition);
        t.Field("onPosition", &AnimatorBinding::onPosition);
        t.Field("offRotation", &AnimatorBinding::offRotation);
        t.Field("onRotation", &AnimatorBinding::onRotation);
        t.Field("speed", &AnimatorBinding::speed);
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
    };
    struct BindingState {
        Ref<Transform> target;
        bool resolved = false;     // target looked for (and its own pose taken)
        glm::vec3 ownPosition{0.0f};
        glm::quat ownRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float weight = 0.0f;
        bool pulse = false;        // a trigger's snip: on its way to "on"
    };

    // The index of the declared parameter of a name; with `use` (a type name)
    // an unknown name or another type gives -1 after one warning.
    int IndexOf(std::string_view name, const char* use) const;
    Value& ValueAt(int index) const;
    float Goal(const AnimatorBinding& binding, BindingState& state, std::vector<std::size_t>& fired);
    Transform* TargetOf(const AnimatorBinding& binding, BindingState& state);
    void Apply(const AnimatorBinding& binding, const BindingState& state, Transform& target) const;
    void Warn(std::string_view name, const std::string& problem) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorBinding> bindings;

    mutable std::vector<Value> _values;          // parallel to parameters
    std::vector<BindingState> _states;           // parallel to bindings
    mutable std::vector<std::string> _warned;    // names already warned about
    bool _stepped = false;
};

}  // namespace engine
