// The world's delayed routines and scheduled calls.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Component;
struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : _time(time) {}
    ~RoutineScheduler();

    // Runs the routine until its first wait and keeps it if it is not finished.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    std::size_t RunningCount() const;

    void Schedule(Component& owner, std::function<void()> call, float seconds);
    void CancelAll(const Component& owner);

    // Resumes the routines whose waits are over and runs the due calls (routine phase).
    void RunFrame();
    // Resumes the routines waiting for the end of the frame.
    void RunEndOfFrame();
    void Clear();

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerKey;
        RoutineId id;
        bool running = false;
        bool cancelled = false;
    };
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        std::function<void()> call;
        double due;
        bool cancelled = false;
    };
    bool Ready(const Entry& entry, bool end_of_frame) const;
    void Resume(std::size_t index);
    void Cancel(Entry& entry);
    void Compact();

    const TimeState& _time;
    std::vector<Entry> _entries;
    std::vector<Call> _calls;
    RoutineId _nextId = 1;
};

}  // namespace engine
