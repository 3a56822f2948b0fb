/*
 * Turns parameter values set by game code into local positions and rotations of transforms.
 * Setters just store a value; a step then finds each binding's parameter by name, takes the motion
 * triggers that are set, advances the weights and sums the resulting poses per target. Transforms
 * are written after all bindings have added their share, so bindings on one target combine instead
 * of overwriting each other. LateUpdate runs after the step and clears triggers it saw but no
 * binding took. Indexes tie the lists together: _values follows parameters and _states follows
 * bindings, and a step brings both up to size before using them.
 */
#include "engine/render/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// IndexOf compares these texts with the `use` string its callers pass, so a changed text must be
// changed in the setters and getters too.
const char* TypeText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

// Redeclaring a name keeps its index, so binding states and _currentMotion that refer to it stay
// valid, while its live value restarts from the new default.
void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        parameters[i] = AnimatorParameter{std::move(name), type, defaultValue};
        // _values may still be shorter than parameters here; a value not made yet gets its default
        // in ValueAt.
        if (i < _values.size()) _values[i] = Value{type == AnimatorParameterType::Trigger ? 0.0f : defaultValue};
        return;
    }
    parameters.push_back(AnimatorParameter{std::move(name), type, defaultValue});
}

void Animator::AddBinding(AnimatorBinding binding) { bindings.push_back(std::move(binding)); }

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](const AnimatorParameter& p) { return p.name == name; });
}

// The name alone is the key: once a name was reported as undeclared, using it later as the wrong
// type stays silent.
void Animator::Warn(std::string_view name, const std::string& problem) const {
    if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) return;
    _warned.emplace_back(name);
    const std::string object = Object() ? Object()->Name() : std::string("?");
    Log::Warning("Animator on \"" + object + "\": " + problem, Object());
}

// With a null `use` the lookup accepts any type and builds no text, which lets Step repeat it for
// each binding without allocating. If a name occurs twice in scene data, the first one is found.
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

// The index must come from a successful IndexOf. With three declarations and one value, two values
// are appended before the lookup; that growth can move the list, so don't hold a returned
// reference across a new declaration.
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

// The fresh Value also drops triggerSeen, so a trigger set again after the step survives this
// frame's LateUpdate. The count grows before use: the first trigger gets 1, and a higher number
// means fired later.
void Animator::SetTrigger(std::string_view name) {
    if (int i = IndexOf(name, "Trigger"); i >= 0) ValueAt(i) = Value{1.0f, false, false, ++_fired};
}

// Withdraws a trigger not yet taken; a pulse already rising or a motion already current goes on.
void Animator::ResetTrigger(std::string_view name) {
    if (int i = IndexOf(name, "Trigger"); i >= 0) ValueAt(i) = Value{};
}

bool Animator::GetTrigger(std::string_view name) const {
    const int i = IndexOf(name, "Trigger");
    return i >= 0 && ValueAt(i).value != 0.0f;
}

// _states is empty until the first step, so a valid index also gives 0 before then.
float Animator::BindingWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _states.size()) return 0.0f;
    return _states[static_cast<std::size_t>(index)].weight;
}

// The view points into the parameter's own name and lasts no longer than that declaration does.
std::string_view Animator::CurrentMotion() const {
    if (_currentMotion < 0 || static_cast<std::size_t>(_currentMotion) >= parameters.size()) return {};
    return parameters[static_cast<std::size_t>(_currentMotion)].name;
}

void Animator::Awake() {
    // A binding on an undeclared parameter is a data mistake: say so once, at load.
    for (const AnimatorBinding& binding : bindings)
        if (!HasParameter(binding.parameter))
            Warn(binding.parameter, ("no parameter named \"" + binding.parameter + "\""));
}

void Animator::Update() { Step(GetWorld().Time().deltaTime); }

// A trigger set after this frame's step has triggerSeen false and so waits for the next step.
void Animator::LateUpdate() {
    for (std::size_t i = 0; i < parameters.size() && i < _values.size(); ++i) {
        Value& v = _values[i];
        if (parameters[i].type == AnimatorParameterType::Trigger && v.triggerSeen) v = Value{};
    }
}

// The search is made once per binding. A failed one is remembered as well: resolved is true and
// target stays -1, so later steps get null without a second warning.
Transform* Animator::TargetOf(const AnimatorBinding& binding, BindingState& state) {
    if (!state.resolved) {
        state.resolved = true;
        Transform* found = binding.target.empty() ? &GetTransform() : GetTransform().Find(binding.target);
        if (!found) {
            Log::Warning("Animator on \"" + Object()->Name() + "\": no child at \"" + binding.target + "\"", Object());
            return nullptr;
        }
        // Bindings on one transform share it, and the pose it had when the first of them reached it.
        auto same = std::find_if(_targets.begin(), _targets.end(),
                                 [&](const TargetState& t) { return t.transform.Get() == found; });
        if (same == _targets.end()) {
            TargetState target;
            target.transform = found;
            target.ownPosition = found->LocalPosition();
            target.ownRotation = found->LocalRotation();
            same = _targets.insert(_targets.end(), target);
        }
        // An index is kept, not a pointer, because _targets can move its elements as it grows.
        state.target = static_cast<int>(same - _targets.begin());
    }
    return state.target >= 0 ? _targets[static_cast<std::size_t>(state.target)].transform.Get() : nullptr;
}

// The index test comes before the type lookup because an undeclared parameter has index -1.
bool Animator::IsMotion(const AnimatorBinding& binding, const BindingState& state) const {
    return binding.mode != AnimatorBindingMode::Pulse && state.parameter >= 0 &&
           parameters[static_cast<std::size_t>(state.parameter)].type == AnimatorParameterType::Trigger;
}

void Animator::TakeMotion() {
    // Every motion trigger set now is taken; the one set last becomes the current motion.
    std::uint64_t newest = 0;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const BindingState& state = _states[i];
        if (!IsMotion(bindings[i], state)) continue;
        Value& v = _values[static_cast<std::size_t>(state.parameter)];
        if (v.value == 0.0f) continue;
        // The value itself stays set until the step ends, so Pulse bindings on the same trigger
        // can still see it in Goal.
        v.taken = true;
        // With Running fired as 3 and Death as 4, Death wins in either binding order. Equal
        // numbers pass, as two bindings may share one trigger.
        if (v.firedAt < newest) continue;
        newest = v.firedAt;
        _currentMotion = state.parameter;
    }
}

// The result stops at the goal. At speed 5 and dt 0.02 the reach is 0.1: 0.2 rises to 0.3, and
// 0.95 becomes exactly 1. The first step returns the goal at once.
float Animator::MoveTowards(const AnimatorBinding& binding, float weight, float goal, float dt) const {
    const float speed = goal < weight ? binding.offSpeed.value_or(binding.speed) : binding.speed;
    if (!_stepped || speed <= 0.0f) return goal;
    const float reach = speed * dt;
    return goal > weight ? std::min(goal, weight + reach) : std::max(goal, weight - reach);
}

float Animator::Goal(const AnimatorBinding& binding, BindingState& state) {
    Value& v = _values[static_cast<std::size_t>(state.parameter)];
    switch (parameters[static_cast<std::size_t>(state.parameter)].type) {
        case AnimatorParameterType::Bool: return v.value != 0.0f ? 1.0f : 0.0f;
        case AnimatorParameterType::Float: return std::clamp(v.value, 0.0f, 1.0f);
        case AnimatorParameterType::Trigger:
            if (binding.mode == AnimatorBindingMode::Hold) return state.parameter == _currentMotion ? 1.0f : 0.0f;
            if (v.value != 0.0f) {
                // The pulse is remembered in the binding because the trigger is cleared at the end
                // of this step, while the rise may take many.
                state.pulse = true;
                v.taken = true;
            }
            return state.pulse ? 1.0f : 0.0f;
    }
    return state.weight;
}

float Animator::Swing(const AnimatorBinding& binding, BindingState& state, float dt) {
    if (state.parameter != _currentMotion) {
        // Forgetting the swing makes it start from its phase again when the motion returns.
        state.current = false;
        return MoveTowards(binding, state.weight, 0.0f, dt);
    }
    if (!state.current) {
        // The swing starts at the binding's phase; from a weight elsewhere it blends in rather than jumps.
        state.current = true;
        // Wraps the phase into 0..1: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        state.cycle = binding.phase - std::floor(binding.phase);
        state.from = state.weight;
        state.join = _stepped && binding.speed > 0.0f ? 0.0f : 1.0f;
    } else if (binding.speed > 0.0f) {
        // Halved because one cycle holds a rise and a fall: speed 4 with dt 0.1 advances 0.2, so a
        // full swing takes 0.5 seconds.
        const float turns = state.cycle + binding.speed * dt * 0.5f;
        state.cycle = turns - std::floor(turns);
        state.join = std::min(1.0f, state.join + binding.speed * dt);
    }
    const float swing = 1.0f - std::abs(2.0f * state.cycle - 1.0f);  // 0 -> 1 -> 0 over one cycle
    // Halfway through joining, a starting weight of 0.6 and a swing of 0.2 give 0.4.
    return glm::mix(state.from, swing, state.join);
}

float Animator::NextWeight(const AnimatorBinding& binding, BindingState& state, float dt) {
    if (state.parameter < 0) return state.weight;  // warned about at Awake; the binding stays where it is
    if (IsMotion(binding, state) && binding.mode == AnimatorBindingMode::Loop) return Swing(binding, state, dt);
    const float weight = MoveTowards(binding, state.weight, Goal(binding, state), dt);
    // MoveTowards lands exactly on the goal, so this test is met; the next step then aims at 0
    // unless the trigger was set again.
    if (state.pulse && weight >= 1.0f) state.pulse = false;  // the snip turns back
    return weight;
}

void Animator::Add(const AnimatorBinding& binding, const BindingState& state) {
    TargetState& target = _targets[static_cast<std::size_t>(state.target)];
    if (binding.offPosition || binding.onPosition) {
        const glm::vec3 off = binding.offPosition.value_or(target.ownPosition);
        const glm::vec3 on = binding.onPosition.value_or(target.ownPosition);
        target.position = glm::mix(off, on, state.weight);
        // From an own height of 1, poses at 1.2 and 3 add 0.2 and 2, and the target ends at 3.2.
        target.offset += target.position - target.ownPosition;
        ++target.movers;
    }
    if (binding.offRotation || binding.onRotation) {
        const glm::quat off = binding.offRotation.value_or(target.ownRotation);
        const glm::quat on = binding.onRotation.value_or(target.ownRotation);
        target.rotation = glm::normalize(glm::slerp(off, on, state.weight));
        // The turn from the own rotation to this pose, in the target's own frame. Quaternion
        // products depend on order, so list order matters.
        target.turn = target.turn * (glm::inverse(target.ownRotation) * target.rotation);
        ++target.turners;
    }
}

// A lone binding's pose is written directly, without the rounding of a detour through the sums.
// The sums are cleared even when the transform is gone, since Add accumulates into them at the
// next step.
void Animator::Pose(TargetState& target) const {
    Transform* transform = target.transform.Get();
    if (transform && target.movers > 0)
        transform->SetLocalPosition(target.movers == 1 ? target.position : target.ownPosition + target.offset);
    if (transform && target.turners > 0)
        transform->SetLocalRotation(target.turners == 1 ? target.rotation
                                                        : glm::normalize(target.ownRotation * target.turn));
    target.movers = target.turners = 0;
    target.offset = glm::vec3(0.0f);
    target.turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Animator::Step(float dt) {
    dt = std::max(dt, 0.0f);
    if (_states.size() != bindings.size()) _states.resize(bindings.size());
    // One call fills the whole list; TakeMotion and Goal index _values directly and rely on it.
    if (!parameters.empty()) ValueAt(0);  // values for every declaration
    // Looked up anew at each step, so a parameter declared after its binding is picked up.
    for (std::size_t i = 0; i < bindings.size(); ++i) _states[i].parameter = IndexOf(bindings[i].parameter, nullptr);
    TakeMotion();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const AnimatorBinding& binding = bindings[i];
        BindingState& state = _states[i];
        // A binding without a target keeps its weight and takes no pulse.
        if (!TargetOf(binding, state)) continue;
        state.weight = NextWeight(binding, state, dt);
        Add(binding, state);
    }
    for (TargetState& target : _targets) Pose(target);
    // Triggers that bindings took are spent; the rest live to the end of this frame.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        Value& v = _values[i];
        if (v.taken) v = Value{};
        if (parameters[i].type == AnimatorParameterType::Trigger && v.value != 0.0f) v.triggerSeen = true;
    }
    _stepped = true;
}

}  // namespace engine
