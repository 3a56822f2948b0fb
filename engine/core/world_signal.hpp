// WorldSignal: how a lower piece tells higher ones that something happened without
// knowing them. The signal is a static of the piece that raises it; listeners are
// components, kept apart for each world, so a raise in a level played in a world of
// its own never reaches the game's world.
//
//   static inline engine::WorldSignal<> Done;                             // in the lower piece
//   Lower::Done.Listen(*this, [this] { Show(); });                        // a higher one's Awake
//   Done.Raise(GetWorld());                                               // when it is done
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

namespace engine {

template <class... Args>
class WorldSignal {
public:
    WorldSignal() = default;
    WorldSignal(const WorldSignal&) = delete;
    WorldSignal& operator=(const WorldSignal&) = delete;

    // `owner` hears every raise in its own world for as long as it lives. Listeners that are
    // gone are dropped here as well as at a raise, so a signal that is seldom raised (a wrong
    // tap's) does not pile up the listeners of every scene load before.
    void Listen(Component& owner, std::function<void(Args...)> call) {
        Listeners& listeners = ListenersIn(owner.GetWorld());
        if (listeners.raising == 0) DropGone(listeners.list);
        listeners.list.push_back({Ref<Component>(&owner), std::move(call)});
    }

    // Tells the living listeners of `world`, in the order they began listening. A listener
    // that begins during a raise hears the next one; a destroyed one is dropped.
    void Raise(World& world, Args... args) {
        Listeners& held = ListenersIn(world);
        std::vector<Listener>& listeners = held.list;
        const std::size_t count = listeners.size();
        ++held.raising;  // the list only grows until this raise is over
        for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
            if (!listeners[i].owner.Get()) continue;
            std::function<void(Args...)> call = listeners[i].call;  // the list may grow inside the call
            call(args...);
        }
        if (--held.raising == 0) DropGone(listeners);
    }

    std::size_t ListenerCount(World& world) {
        std::vector<Listener>& listeners = ListenersIn(world).list;
        return static_cast<std::size_t>(
            std::count_if(listeners.begin(), listeners.end(), [](const Listener& l) { return l.owner.Get() != nullptr; }));
    }
    // Listeners kept for the world, gone ones not yet dropped included.
    std::size_t HeldCount(World& world) { return ListenersIn(world).list.size(); }

private:
    struct Listener {
        Ref<Component> owner;
        std::function<void(Args...)> call;
    };
    struct Listeners {
        std::vector<Listener> list;
        int raising = 0;  // raises under way (a listener may raise the signal again)
    };
    static void DropGone(std::vector<Listener>& listeners) {
        std::erase_if(listeners, [](const Listener& l) { return !l.owner.Get(); });
    }
    Listeners& ListenersIn(World& world) { return world.StateFor<Listeners>(this); }
};

}  // namespace engine
