/*
 * Keeps subscriptions in the current world's state, one ordered list per event type, and does the
 * untyped work behind the header's templates. Without a world, adding and removing do nothing and
 * counting gives 0. Removal first blanks an entry; the list shrinks only when no dispatch of that
 * type is running, because TriggerEvent walks it by position.
 */
#include "game/framework/event_manager.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace Halvane::Scripts::Managers::Helpers {

namespace {
// The state is looked up by this variable's address; its value has no meaning.
const char kSubscribers = 0;  // the key of the bus's state in each world
}  // namespace

EventManager::SubscribersList* EventManager::_subscribersList() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->StateFor<SubscribersList>(&kSubscribers) : nullptr;
}

// Dead entries never match, so a new listener at a destroyed component's address can still
// subscribe.
bool EventManager::Holds(const std::vector<Subscription>& list, const EventListenerBase* listener) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Subscription& s) { return s.Live() && s.listener == listener; });
}

bool EventManager::SubscriptionExists(std::type_index type, const EventListenerBase* listener) {
    SubscribersList* all = _subscribersList();
    if (!all) return false;
    auto found = all->find(type);
    return found != all->end() && Holds(found->second.list, listener);
}

void EventManager::Add(std::type_index type, EventListenerBase* listener) {
    SubscribersList* all = _subscribersList();
    if (!all || !listener) return;
    Subscribers& subscribers = (*all)[type];
    // A listener removed and added again during one dispatch passes this test and gets a new entry
    // at the end.
    if (Holds(subscribers.list, listener)) return;
    Subscription entry;
    entry.listener = listener;
    // The reference lets Live() notice a destroyed component. Any other listener is held by bare
    // pointer and must unsubscribe before it dies.
    if (auto* component = dynamic_cast<engine::Component*>(listener)) {
        entry.component = component;
        entry.isComponent = true;
    }
    subscribers.list.push_back(entry);
}

void EventManager::Remove(std::type_index type, EventListenerBase* listener) {
    SubscribersList* all = _subscribersList();
    if (!all) return;
    auto found = all->find(type);
    if (found == all->end()) return;
    Subscribers& subscribers = found->second;
    for (Subscription& entry : subscribers.list)
        if (entry.listener == listener) entry.listener = nullptr;
    // A dispatch under way walks by position: the entry goes once it has ended.
    if (subscribers.dispatching == 0) Compact(subscribers);
}

std::size_t EventManager::Count(std::type_index type) {
    SubscribersList* all = _subscribersList();
    if (!all) return 0;
    auto found = all->find(type);
    if (found == all->end()) return 0;
    const std::vector<Subscription>& list = found->second.list;
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const Subscription& s) { return s.Live(); }));
}

void EventManager::Compact(Subscribers& subscribers) {
    // Keeps the remaining entries in subscription order.
    std::erase_if(subscribers.list, [](const Subscription& s) { return !s.Live(); });
}

}  // namespace Halvane::Scripts::Managers::Helpers
