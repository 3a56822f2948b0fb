// Test components that write what happens to them into one shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/binding.hpp"
#include "engine/data/component_registry.hpp"

namespace testing_support {

// Returned by reference, so a test can both read the entries and clear them; they stand in the
// order the calls were made.
std::vector<std::string>& Journal();
void Note(const std::string& entry);

// Each callback adds an entry made of the label, a colon and the event, so a Recorder labelled "A"
// that is poked writes "A:Poke". Only the label tells several recorders apart.
class Recorder : public engine::Component {
public:
    std::string label = "?";
    // When on, every Update adds an entry, so the journal grows with each one.
    bool logUpdates = false;

    void Awake() override { Note(label + ":Awake"); }
    void OnEnable() override { Note(label + ":OnEnable"); }
    void Start() override { Note(label + ":Start"); }
    void Update() override {
        if (logUpdates) Note(label + ":Update");
    }
    void OnDisable() override { Note(label + ":OnDisable"); }
    void OnDestroy() override { Note(label + ":OnDestroy"); }
    void Say(std::string text) { Note(label + ":" + text); }
    void Poke() { Note(label + ":Poke"); }
    // A null target is written as "none", so an unset reference can be read from the journal.
    void Point(engine::SceneObject* at) { Note(label + ":Point " + (at ? at->Name() : std::string("none"))); }

    // EarlyRecorder and MiddleRecorder inherit this, so they offer the same fields and operations
    // under the same names.
    template <class B> static void Reflect(B& t) {
        t.Field("label", &Recorder::label);
        t.Field("logUpdates", &Recorder::logUpdates);
        t.Operation("Say", &Recorder::Say);
        t.Operation("Poke", &Recorder::Poke);
        t.Operation("Point", &Recorder::Point);
    }
};

// Differs from Recorder only in its order value, -2000 here against -1000 in MiddleRecorder.
class EarlyRecorder : public Recorder {
public:
    int ExecutionOrder() const override { return -2000; }
};

class MiddleRecorder : public Recorder {
public:
    int ExecutionOrder() const override { return -1000; }
};

// Holds references of every kind, for loading and copying tests.
class Linker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::Transform> transform;
    engine::Ref<Recorder> recorder;
    std::vector<engine::Ref<engine::SceneObject>> objects;
    engine::Binding onPress;
    int count = 0;
    float speed = 0;
    glm::vec3 offset{0};
    engine::Color tint;

    // A member added to the class has to be listed here too, or code that works through Reflect
    // does not see it.
    template <class B> static void Reflect(B& t) {
        t.Field("object", &Linker::object);
        t.Field("transform", &Linker::transform);
        t.Field("recorder", &Linker::recorder);
        t.Field("objects", &Linker::objects);
        t.Field("onPress", &Linker::onPress);
        t.Field("count", &Linker::count);
        t.Field("speed", &Linker::speed);
        t.Field("offset", &Linker::offset);
        t.Field("tint", &Linker::tint);
    }
};

// Registers the test components once.
void RegisterTestComponents();

// Writes a file under a fresh temporary folder and returns its path.
std::string WriteTempFile(const std::string& name, const std::string& text);
// A fresh empty temporary folder.
std::string MakeTempDir();

}  // namespace testing_support
