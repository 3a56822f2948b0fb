#include "engine/render/animator.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

const char* TypeText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        parameters[i] = AnimatorParameter{std::move(name), type, defaultValue};
        if (i < _values.size()) _values[i] = Value{type == AnimatorParameterType::Trigger ? 0.0f : defaultValue};
        return;
    }
    parameters.push_back(AnimatorParameter{std::move(name), type, defaultValue});
}

void Animator::AddBinding(AnimatorBinding binding) { bindings.push_back(std::move(binding)); }

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](const AnimatorParameter& p) { return p.name == name; });
}

void Animator::Warn(std::string_view name, const std::string& problem) const {
    if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) return;
    _warned.emplace_back(name);
    const std::string object = Object() ? Object()->Name() : std::string("?");
    Log::Warning("Animator on \"" + object + "\": " + problem, Object());
}

int Animator::IndexOf(std::string_view name, const char* use) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        if (p.name != name) continue;
        if (use && std::string_view(TypeText(p.type)) != use) {
            Warn(name, ("parameter \"" + std::string(name) + "\" is a " + TypeText(p.type) + ", not a " + use));
            return -1;
        }
        return static_cast<int>(i);
    }
    if (use) Warn(name, ("no parameter named \"" + std::string(name) + "\""));
    return -1;
}

Animator::Value& Animator::ValueAt(int index) const {
    // Values follow the declarations; ones declared since the last look start at their default.
    while (_values.size() < parameters.size()) {
        const AnimatorParameter& p = parameters[_values.size()];
        _values.push_back(Value{p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue});
    }
    return _values[static_cast<std::size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = IndexOf(name, "Bool"); i >= 0) ValueAt(i).value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = IndexOf(name, "Bool");
    return i >= 0 && ValueAt(i).value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = IndexOf(name, "Float"); i >= 0) ValueAt(i).value = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = IndexOf(name, "Float");
    return i >= 0 ? ValueAt(i).value : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = IndexOf(name, "Trigger"); i >= 0) ValueAt(i) = Value{1.0f, false};
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = IndexOf(name, "Trigger"); i >= 0) ValueAt(i) = Value{};
}

bool Animator::GetTrigger(std::string_view name) const {
    const int i = IndexOf(name, "Trigger");
    return i >= 0 && ValueAt(i).value != 0.0f;
}

float Animator::BindingWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _states.size()) return 0.0f;
    return _states[static_cast<std::size_t>(index)].weight;
}

void Animator::Awake() {
    // A binding on an undeclared parameter is a data mistake: say so once, at load.
    for (const AnimatorBinding& binding : bindings)
        if (!HasParameter(binding.parameter))
            Warn(binding.parameter, ("no parameter named \"" + binding.parameter + "\""));
}

void Animator::Update() { Step(GetWorld().Time().deltaTime); }

void Animator::LateUpdate() {
    for (std::size_t i = 0; i < parameters.size() && i < _values.size(); ++i) {
        Value& v = _values[i];
        if (parameters[i].type == AnimatorParameterType::Trigger && v.triggerSeen) v = Value{};
    }
}

Transform* Animator::TargetOf(const AnimatorBinding& binding, BindingState& state) {
    if (!state.resolved) {
        state.resolved = true;
        Transform* found = binding.target.empty() ? &GetTransform() : GetTransform().Find(binding.target);
        if (!found) {
            Log::Warning("Animator on \"" + Object()->Name() + "\": no child at \"" + binding.target + "\"", Object());
            return nullptr;
        }
        state.target = found;
        state.ownPosition = found->LocalPosition();
        state.ownRotation = found->LocalRotation();
    }
    return state.target.Get();
}

float Animator::Goal(const AnimatorBinding& binding, BindingState& state, std::vector<std::size_t>& fired) {
    const int index = IndexOf(binding.parameter, nullptr);
    if (index < 0) return state.weight;  // warned about at Awake; the binding stays where it is
    Value& v = ValueAt(index);
    switch (parameters[static_cast<std::size_t>(index)].type) {
        case AnimatorParameterType::Bool: return v.value != 0.0f ? 1.0f : 0.0f;
        case AnimatorParameterType::Float: return std::clamp(v.value, 0.0f, 1.0f);
        case AnimatorParameterType::Trigger:
            if (v.value != 0.0f) {
                state.pulse = true;
                fired.push_back(static_cast<std::size_t>(index));
            }
            return state.pulse ? 1.0f : 0.0f;
    }
    return state.weight;
}

void Animator::Apply(const AnimatorBinding& binding, const BindingState& state, Transform& target) const {
    if (binding.offPosition || binding.onPosition) {
        const glm::vec3 off = binding.offPosition.value_or(state.ownPosition);
        const glm::vec3 on = binding.onPosition.value_or(state.ownPosition);
        target.SetLocalPosition(glm::mix(off, on, state.weight));
    }
    if (binding.offRotation || binding.onRotation) {
        const glm::quat off = binding.offRotation.value_or(state.ownRotation);
        const glm::quat on = binding.onRotation.value_or(state.ownRotation);
        target.SetLocalRotation(glm::normalize(glm::slerp(off, on, state.weight)));
    }
}

void Animator::Step(float dt) {
    if (_states.size() != bindings.size()) _states.resize(bindings.size());
    std::vector<std::size_t> fired;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const AnimatorBinding& binding = bindings[i];
        BindingState& state = _states[i];
        Transform* target = TargetOf(binding, state);
        if (!target) continue;
        const float goal = Goal(binding, state, fired);
        if (!_stepped || binding.speed <= 0.0f) {
            state.weight = goal;
        } else {
            const float reach = binding.speed * std::max(dt, 0.0f);
            state.weight = goal > state.weight ? std::min(goal, state.weight + reach) : std::max(goal, state.weight - reach);
        }
        if (state.pulse && state.weight >= 1.0f) state.pulse = false;  // the snip turns back
        Apply(binding, state, *target);
    }
    // Triggers that bindings took are spent; the rest live to the end of this frame.
    for (std::size_t index : fired) _values[index] = Value{};
    if (!parameters.empty()) ValueAt(0);  // values for every declaration
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].type == AnimatorParameterType::Trigger && _values[i].value != 0.0f) _values[i].triggerSeen = true;
    _stepped = true;
}

}  // namespace engine
