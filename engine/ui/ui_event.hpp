// UiEvent: the listeners game code adds to a control (a slider's value, a text
// field's edits). Delivery is immediate and in the order added; a listener may
// add or remove listeners, or destroy the control, while it runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener, called after the ones added before it.
    void AddListener(Listener listener) {
        _listeners = std::make_shared<std::vector<Listener>>(*_listeners);
        _listeners->push_back(std::move(listener));
    }
    // Removes every listener.
    void RemoveAllListeners() { _listeners = std::make_shared<std::vector<Listener>>(); }
    int ListenerCount() const { return static_cast<int>(_listeners->size()); }

    // Calls every listener that was there when the call began.
    void Invoke(Args... args) const {
        std::shared_ptr<const std::vector<Listener>> snapshot = _listeners;  // survives changes and the owner's destruction
        for (const Listener& listener : *snapshot) listener(args...);
    }

private:
    std::shared_ptr<std::vector<Listener>> _listeners = std::make_shared<std::vector<Listener>>();
};

}  // namespace engine
