// EventManager: a small typed event bus. Any value type is an event; listeners
// subscribe per event type and are called at once, in subscription order, when an
// event of their type is triggered.
//
//   struct Flash : engine::Component, IEventListener<GameEvent> { void OnGameEvent(GameEvent e) override; };
//   EventRegister::EventStartListening<GameEvent>(this);   // from OnEnable
//   EventManager::TriggerEvent(GameEvent("Coin"));
//
// Subscriptions belong to the world in use (a level played in a world of its own
// never hears the game's events) and last for that world's whole run, across
// scene reloads. A listener that is a component and is destroyed while still
// subscribed is dropped, never called.
#pragma once

#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Halvane::Scripts::Managers::Helpers {

// What every listener is.
class EventListenerBase {
public:
    virtual ~EventListenerBase() = default;
};

template <class T>
class IEventListener : public virtual EventListenerBase {
public:
    virtual void OnGameEvent(T eventType) = 0;
};

class EventManager {
public:
    EventManager() = delete;

    static constexpr bool _requireListener = false;  // triggering a type nobody listens to is no error
    static constexpr bool _throwExceptions = false;

    // Subscribes the listener to events of type T, at most once.
    template <class T> static void AddListener(IEventListener<T>* listener) {
        Add(typeid(T), listener);
    }
    // Removes the listener from the list for T when it is there.
    template <class T> static void RemoveListener(IEventListener<T>* listener) {
        Remove(typeid(T), listener);
    }
    // Calls OnGameEvent with the event on every listener of T. A listener that subscribes
    // during the call is called in the same dispatch; one removed during it is not called
    // any more, and the listeners after it still are.
    template <class T> static void TriggerEvent(T newEvent);

    // How many live listeners T has in the world in use.
    template <class T> static std::size_t ListenerCount() { return Count(typeid(T)); }

private:
    struct Subscription {
        EventListenerBase* listener = nullptr;      // null once removed (during a dispatch)
        engine::Ref<engine::Component> component;  // the listener as a component, when it is one
        bool isComponent = false;
        bool Live() const { return listener && (!isComponent || component.Get()); }
    };
    struct Subscribers {
        std::vector<Subscription> list;
        int dispatching = 0;  // dispatches of this type under way; removal waits for them to end
    };
    using SubscribersList = std::unordered_map<std::type_index, Subscribers>;

    static SubscribersList* _subscribersList();  // of the world in use; null outside every world
    static bool SubscriptionExists(std::type_index type, const EventListenerBase* listener);
    static bool Holds(const std::vector<Subscription>& list, const EventListenerBase* listener);
    static void Add(std::type_index type, EventListenerBase* listener);
    static void Remove(std::type_index type, EventListenerBase* listener);
    static std::size_t Count(std::type_index type);
    static void Compact(Subscribers& subscribers);
};

// Forwards to the event manager.
class EventRegister {
public:
    EventRegister() = delete;
    template <class T> using Delegate = void (*)(T eventType);

    template <class T> static void EventStartListening(IEventListener<T>* listener) {
        EventManager::AddListener<T>(listener);
    }
    template <class T> static void EventStopListening(IEventListener<T>* listener) {
        EventManager::RemoveListener<T>(listener);
    }
};

template <class T> void EventManager::TriggerEvent(T newEvent) {
    SubscribersList* all = _subscribersList();
    if (!all) return;
    auto found = all->find(typeid(T));
    if (found == all->end()) return;
    Subscribers& subscribers = found->second;  // map entries never move while the map lives
    ++subscribers.dispatching;
    // By position, reading the length again at every step: listeners added on the way are called too.
    for (std::size_t i = 0; i < subscribers.list.size(); ++i) {
        const Subscription& entry = subscribers.list[i];
        if (!entry.Live()) continue;
        // Listeners are kept by their common base, a virtual one: only a dynamic cast finds the interface.
        if (auto* listener = dynamic_cast<IEventListener<T>*>(entry.listener)) listener->OnGameEvent(newEvent);
    }
    if (--subscribers.dispatching == 0) Compact(subscribers);
}

}  // namespace Halvane::Scripts::Managers::Helpers
