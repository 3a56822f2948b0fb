// WorldSignal: how a lower piece tells higher ones that something happened without
// knowing them. The signal is a static of the piece that raises it; listeners are
// components, kept apart for each world, so a raise in a level played in a world of
// its own never reaches the game's world.
//
//   static inline engine::WorldSignal<> Won;                              // WinChecker
//   WinChecker::Won.Listen(*this, [this] { SwitchState("Win"); });        // GameManager::Awake
//   Won.Raise(GetWorld());                                                // on the last cut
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

    // `owner` hears every raise in its own world for as long as it lives.
    void Listen(Component& owner, std::function<void(Args...)> call) {
        ListenersIn(owner.GetWorld()).push_back({Ref<Component>(&owner), std::move(call)});
    }

    // Tells the living listeners of `world`, in the order they began listening. A listener
    // that begins during a raise hears the next one; a destroyed one is dropped.
    void Raise(World& world, Args... args) {
        std::vector<Listener>& listeners = ListenersIn(world);
        const std::size_t count = listeners.size();
        for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
            if (!listeners[i].owner.Get()) continue;
            std::function<void(Args...)> call = listeners[i].call;  // the list may grow inside the call
            call(args...);
        }
        std::erase_if(listeners, [](const Listener& l) { return !l.owner.Get(); });
    }

    std::size_t ListenerCount(World& world) {
        std::vector<Listener>& listeners = ListenersIn(world);
        return static_cast<std::size_t>(
            std::count_if(listeners.begin(), listeners.end(), [](const Listener& l) { return l.owner.Get() != nullptr; }));
    }

private:
    struct Listener {
        Ref<Component> owner;
        std::function<void(Args...)> call;
    };
    std::vector<Listener>& ListenersIn(World& world) { return world.StateFor<std::vector<Listener>>(this); }
};

}  // namespace engine
