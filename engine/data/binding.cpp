/*
 * Reads bindings out of scene files and later calls the operations they name. Reading settles the
 * component type, the operation and a plain argument at once, while object paths become fixups in
 * the ReadContext that run once the file's objects exist. Between them, the two fixups fill the
 * references that Invoke relies on. Invoke looks the type and operation up again by name, so a
 * Binding stores no pointers into the registry.
 */
#include "engine/data/binding.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// A null `value` means the file has no argument key, which is distinct from a JSON null. An
// operation without an argument accepts either; the others refuse both, with "needs" for a missing
// key and "takes" for a value of the wrong kind.
bool ReadArgument(ArgumentType expected, const nlohmann::json* value, BindingArgument& out, ReadContext& context) {
    if (expected == ArgumentType::None) {
        if (value && !value->is_null()) return context.Fail("this operation takes no argument"), false;
        out = std::monostate{};
        return true;
    }
    if (!value) return context.Fail(std::string("this operation needs ") + std::string(ArgumentTypeName(expected))), false;
    bool ok = false;
    switch (expected) {
        case ArgumentType::Bool: ok = value->is_boolean(); if (ok) out = value->get<bool>(); break;
        case ArgumentType::Int: ok = value->is_number_integer(); if (ok) out = value->get<int>(); break;
        // Any JSON number will do, so 1 is as good as 1.0 here, whereas the Int case refuses 1.0.
        case ArgumentType::Float: ok = value->is_number(); if (ok) out = value->get<float>(); break;
        case ArgumentType::String: ok = value->is_string(); if (ok) out = value->get<std::string>(); break;
        case ArgumentType::Object: ok = value->is_string(); if (ok) out = Ref<SceneObject>(); break;  // the path, resolved below
        case ArgumentType::None: break;
    }
    if (!ok) context.Fail(std::string("this operation takes ") + std::string(ArgumentTypeName(expected)));
    return ok;
}
}  // namespace

bool FieldCodec<Binding>::Read(Binding& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_object()) return context.Fail("expected a binding {target, component, operation}"), false;
    // Unknown keys are refused before the required ones are looked up, so a misspelled "argumant"
    // is reported by name instead of being ignored.
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
            return context.Fail("unknown binding key \"" + it.key() + "\""), false;
    auto text = [&](const char* key, std::string& into) {
        auto it = value.find(key);
        if (it == value.end() || !it->is_string()) return context.Fail(std::string("a binding needs \"") + key + "\""), false;
        into = it->get<std::string>();
        return true;
    };
    std::string target;
    if (!text("target", target) || !text("component", out.component) || !text("operation", out.operation)) return false;

    const ComponentType* type = ComponentRegistry::Shared().Find(out.component);
    if (!type) return context.Fail("unknown component \"" + out.component + "\" in binding"), false;
    const OperationInfo* op = type->FindOperation(out.operation);
    if (!op) return context.Fail(out.component + " has no operation \"" + out.operation + "\""), false;
    auto argument = value.find("argument");
    if (!ReadArgument(op->argument, argument == value.end() ? nullptr : &*argument, out.argument, context)) return false;

    // The fixups keep this address and write through it later, so the Binding must not move or be
    // destroyed before they have run.
    Binding* slot = &out;
    if (op->argument == ArgumentType::Object)
        context.AddFixup(argument->get<std::string>(), [slot](SceneObject& object, std::string&) {
            slot->argument = Ref<SceneObject>(&object);
            return true;
        });
    // The path alone proves only that an object exists; this also refuses the file if that object
    // lacks the named component.
    context.AddFixup(target, [slot, type](SceneObject& object, std::string& error) {
        if (!type->FindOn(object)) return error = "it has no " + type->name, false;
        slot->target = &object;
        return true;
    });
    return true;
}

bool Binding::Invoke() const {
    SceneObject* object = target.Get();
    const ComponentType* type = ComponentRegistry::Shared().Find(component);
    Component* c = object && type ? type->FindOn(*object) : nullptr;
    // A manager that outlives scene reloads destroys the copy each reload brings, so a
    // control of the reloaded scene that names the copy reaches the live manager instead.
    if (!c && type && World::CurrentOrNull())
        if (SceneObject* live = World::Current().FindObject([&](const SceneObject& o) { return type->FindOn(o); }))
            c = type->FindOn(*live);
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    // A missing component type leaves both pointers null, so this one test covers each way the
    // lookup can fail.
    if (!c || !op) {
        Log::Error("Binding to " + component + "." + operation + " has lost its target");
        return false;
    }
    op->call(*c, argument);
    return true;
}

}  // namespace engine
