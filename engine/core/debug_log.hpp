// DebugLog: writes authored info lines when its object starts and when it is
// pressed; a scene author's way to see that something happened.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace engine {

class DebugLog : public Component {
public:
    std::string onStart;  // logged before the first frame, when not empty
    std::string onPress;  // logged when the pointer presses this object's collider, when not empty

    void Start() override {
        if (!onStart.empty()) Log::Info(onStart, Object());
    }
    void OnPointerDown() override {
        if (!onPress.empty()) Log::Info(onPress, Object());
    }

    template <class B> static void Reflect(B& t) {
        t.Field("onStart", &DebugLog::onStart);
        t.Field("onPress", &DebugLog::onPress);
    }
};

}  // namespace engine
