// The event bus: subscription order, one subscription per listener, listeners that
// join or leave during a dispatch, named game events, listeners that follow their
// activation, and worlds that never hear each other.
#include "game/framework/game_event.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

using namespace Halvane::Scripts::Managers::Helpers;
using Halvane::Scripts::Tools::GameEventListener;

namespace {

struct Hit {
    int value = 0;
};

// A plain listener (not a component) that notes what it heard in a shared journal.
struct Note : IEventListener<Hit> {
    std::string name;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> during;
    Note(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void OnGameEvent(Hit hit) override {
        journal->push_back(name + std::to_string(hit.value));
        if (during) during();
    }
};

// A scene listener of named events.
struct NameListener : GameEventListener {
    std::vector<std::string> heard;
    void OnGameEvent(GameEvent event) override { heard.push_back(event.EventName); }
};

// A component that subscribes and never says goodbye.
struct Stubborn : engine::Component, IEventListener<Hit> {
    int heard = 0;
    void Awake() override { EventManager::AddListener<Hit>(this); }
    void OnGameEvent(Hit) override { ++heard; }
};

class GameEventsTest : public ::testing::Test {
protected:
    engine::World world;
    engine::ActiveWorld inUse{world};
    std::vector<std::string> journal;
};

TEST_F(GameEventsTest, ListenersAreCalledInSubscriptionOrderAndOnceHoweverOftenTheySubscribe) {
    EventManager::TriggerEvent(Hit{0});  // nobody listens yet: nothing happens
    Note a("A", &journal), b("B", &journal);
    EventManager::AddListener<Hit>(&a);
    EventRegister::EventStartListening<Hit>(&b);
    EventManager::AddListener<Hit>(&a);
    EXPECT_EQ(EventManager::ListenerCount<Hit>(), 2u);

    EventManager::TriggerEvent(Hit{1});
    EventManager::RemoveListener<Hit>(&a);
    EventManager::TriggerEvent(Hit{2});
    EXPECT_EQ(journal, (std::vector<std::string>{"A1", "B1", "B2"}));
}

TEST_F(GameEventsTest, AListenerJoiningDuringADispatchIsCalledInItAndOneLeavingIsNot) {
    Note a("A", &journal), b("B", &journal), c("C", &journal), late("Late", &journal);
    for (Note* n : {&a, &b, &c}) EventManager::AddListener<Hit>(n);
    a.during = [&] {
        EventManager::RemoveListener<Hit>(&b);  // not reached yet: never called
        EventManager::AddListener<Hit>(&late);  // called at the end of this same dispatch
        a.during = nullptr;
    };
    EventManager::TriggerEvent(Hit{1});
    EXPECT_EQ(journal, (std::vector<std::string>{"A1", "C1", "Late1"})) << "C, after the removed B, still hears it";

    journal.clear();
    EventManager::TriggerEvent(Hit{2});
    EXPECT_EQ(journal, (std::vector<std::string>{"A2", "C2", "Late2"}));
    EXPECT_EQ(EventManager::ListenerCount<Hit>(), 3u);
}

TEST_F(GameEventsTest, ANamedEventReachesEveryActiveListenerAndItsNameStaysOnTheSharedEvent) {
    engine::LogCapture log;
    const bool tracing = engine::Log::Tracing();
    engine::Log::SetTracing(true);
    auto* first = world.CreateObject("Flash")->AddComponent<NameListener>();
    auto* second = world.CreateObject("Confetti")->AddComponent<NameListener>();
    GameEvent::Trigger("Coin");
    GameEvent::Trigger("Finish");
    engine::Log::SetTracing(tracing);

    EXPECT_EQ(first->heard, (std::vector<std::string>{"Coin", "Finish"}));
    EXPECT_EQ(second->heard, first->heard);
    EXPECT_EQ(GameEvent::e.EventName, "Finish");
    EXPECT_EQ(log.Texts(engine::LogLevel::Trace), (std::vector<std::string>{"event game Coin", "event game Finish"}));
}

TEST_F(GameEventsTest, AListenerHearsOnlyWhileActiveAndNeverOnceDestroyed) {
    engine::SceneObject* object = world.CreateObject("Flash");
    auto* listener = object->AddComponent<NameListener>();
    object->SetActive(false);
    GameEvent::Trigger("Fell");
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);  // re-activated twice: still one subscription
    GameEvent::Trigger("Coin");
    EXPECT_EQ(listener->heard, std::vector<std::string>{"Coin"});
    EXPECT_EQ(EventManager::ListenerCount<GameEvent>(), 1u);

    world.DestroyImmediate(object);
    GameEvent::Trigger("Finish");
    EXPECT_EQ(EventManager::ListenerCount<GameEvent>(), 0u);

    // One that never unsubscribes is dropped with its object (a kept dangling listener
    // would be called here, and the address sanitizer would stop the test).
    engine::SceneObject* stubbornObject = world.CreateObject("Stubborn");
    auto* stubborn = stubbornObject->AddComponent<Stubborn>();
    EventManager::TriggerEvent(Hit{1});
    EXPECT_EQ(stubborn->heard, 1);
    world.DestroyImmediate(stubbornObject);
    EventManager::TriggerEvent(Hit{2});
    EXPECT_EQ(EventManager::ListenerCount<Hit>(), 0u);
}

TEST_F(GameEventsTest, AnEventTriggeredInAnotherWorldNeverReachesThisOne) {
    auto* ours = world.CreateObject("Flash")->AddComponent<NameListener>();
    {
        auto level = std::make_unique<engine::World>();
        engine::ActiveWorld levelInUse(*level);
        auto* theirs = level->CreateObject("Flash")->AddComponent<NameListener>();
        GameEvent::Trigger("Finish");
        EXPECT_EQ(theirs->heard, std::vector<std::string>{"Finish"});
    }
    EXPECT_TRUE(ours->heard.empty());
    GameEvent::Trigger("Coin");
    EXPECT_EQ(ours->heard, std::vector<std::string>{"Coin"});
}

}  // namespace
