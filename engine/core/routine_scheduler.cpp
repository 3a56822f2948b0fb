/*
 * Runs coroutines and delayed calls for components, in passes the owner of the scheduler makes.
 * Start runs a routine to its first co_await, whose await_suspend writes the kind of wait into the
 * promise; later passes ask Ready about it and Resume those that are due. Routines and calls may
 * start or stop others while a pass is under way, so entries are reached by index, cancelling only
 * marks them, and Compact removes them at the end of the pass.
 */
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {
// Waits are measured with a little slack so that 0.15 s at 1/60 s frames ends
// on frame 9, not 10, despite rounding in the accumulated time.
constexpr double kTimeSlack = 1e-6;

Routine::promise_type& Promise(Routine::Handle handle) { return handle.promise(); }

// A wait is measured on the clock of the world whose scheduler runs the routine,
// whichever world happens to be in use when it is made.
const TimeState& ClockOf(Routine::Handle handle) { return *handle.promise().clock; }
}  // namespace

void Wait::await_suspend(Routine::Handle handle) const {
    auto& p = Promise(handle);
    p.wait = WaitKind::Seconds;
    p.until = ClockOf(handle).time + seconds;
}

void WaitRealtime::await_suspend(Routine::Handle handle) const {
    auto& p = Promise(handle);
    p.wait = WaitKind::RealSeconds;
    p.until = ClockOf(handle).unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    auto& p = Promise(handle);
    p.wait = WaitKind::NextFrame;
    p.frame = ClockOf(handle).frameCount;
}

void EndOfFrame::await_suspend(Routine::Handle handle) const {
    auto& p = Promise(handle);
    p.wait = WaitKind::EndOfFrame;
    p.frame = ClockOf(handle).frameCount;
}

// Keeps the frame number as well, so the predicate is first asked in a later frame than the one
// the wait was made in.
void WaitUntil::await_suspend(Routine::Handle handle) const {
    auto& p = Promise(handle);
    p.wait = WaitKind::Until;
    p.predicate = predicate;
    p.frame = ClockOf(handle).frameCount;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Takes the coroutine out of the Routine, so its entry must destroy it from here on. An empty
// routine gives 0, which is no routine's id because ids begin at 1.
RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    // Must be set before the first resume, since a wait reads the clock as it suspends.
    handle.promise().clock = &_time;
    RoutineId id = _nextId++;
    // The Ref tells whether the component still lives. The plain pointer is only compared, so
    // StopAll can match an entry even after the Ref reads as empty.
    _entries.push_back({handle, Ref<Component>(&owner), &owner, id});
    Resume(_entries.size() - 1);
    return id;
}

void RoutineScheduler::Resume(std::size_t index) {
    Routine::Handle handle = _entries[index].handle;
    _entries[index].running = true;
    // Clears the old wait, so a routine that suspends without making a new one is not taken as
    // ready.
    handle.promise().wait = WaitKind::None;
    handle.resume();
    Entry& entry = _entries[index];  // the vector may have grown while the routine ran
    entry.running = false;
    // A finished routine stays suspended at its end, because final_suspend suspends, so its frame
    // has to be destroyed here.
    if (entry.cancelled || handle.done()) {
        handle.destroy();
        entry.handle = {};
        // Finished counts as cancelled too: this is the mark that Compact removes and RunningCount
        // leaves out.
        entry.cancelled = true;
    }
}

// A routine stopped while it runs is destroyed when it next suspends.
void RoutineScheduler::Cancel(Entry& entry) {
    entry.cancelled = true;
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& entry : _entries)
        if (entry.id == id && !entry.cancelled) Cancel(entry);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : _entries)
        if (entry.ownerKey == &owner && !entry.cancelled) Cancel(entry);
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                  [](const Entry& e) { return !e.cancelled; }));
}

void RoutineScheduler::Schedule(Component& owner, std::function<void()> call, float seconds) {
    _calls.push_back({Ref<Component>(&owner), &owner, std::move(call), _time.time + seconds});
}

// Marks the calls without erasing them, as one of them may be what is running, with RunFrame still
// stepping through the list.
void RoutineScheduler::CancelAll(const Component& owner) {
    for (Call& call : _calls)
        if (call.ownerKey == &owner) call.cancelled = true;
}

bool RoutineScheduler::Ready(const Entry& entry, bool end_of_frame) const {
    const auto& p = entry.handle.promise();
    // No frame number is compared here; a routine that waits for the end of the frame again still
    // resumes once per pass, because the loop visits it once.
    if (end_of_frame) return p.wait == WaitKind::EndOfFrame;
    switch (p.wait) {
        case WaitKind::Seconds: return _time.time + kTimeSlack >= p.until;
        case WaitKind::RealSeconds: return _time.unscaledTime + kTimeSlack >= p.until;
        // A wait made in frame 10 is ready from frame 11, even if frame 10's routine phase had not
        // yet come when it was made.
        case WaitKind::NextFrame: return _time.frameCount > p.frame;
        case WaitKind::Until: return _time.frameCount > p.frame && (!p.predicate || p.predicate());
        case WaitKind::EndOfFrame:
        case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::RunFrame() {
    // Only the routines that exist now take part; ones started meanwhile wait for the next frame.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].cancelled) continue;
        if (!_entries[i].owner) {  // its component is gone
            Cancel(_entries[i]);
            continue;
        }
        if (Ready(_entries[i], false)) Resume(i);
    }
    // Counted after the routines have run, so a call they schedule with 0 seconds runs in this
    // pass, while one scheduled by another call waits for the next.
    const std::size_t call_count = _calls.size();
    for (std::size_t i = 0; i < call_count; ++i) {
        if (_calls[i].cancelled) continue;
        if (!_calls[i].owner) {
            _calls[i].cancelled = true;
            continue;
        }
        if (_time.time + kTimeSlack < _calls[i].due) continue;
        // Marked and moved out before it runs: the call may schedule more and make the vector
        // reallocate, which would move the function while it executes.
        _calls[i].cancelled = true;
        std::function<void()> call = std::move(_calls[i].call);
        call();
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // An entry whose component is gone is just skipped here; the next RunFrame cancels it.
        if (_entries[i].cancelled || !_entries[i].owner) continue;
        if (Ready(_entries[i], true)) Resume(i);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // An entry still running is kept, since Resume has yet to destroy its frame.
    std::erase_if(_entries, [](const Entry& e) { return e.cancelled && !e.running; });
    std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
}

void RoutineScheduler::Clear() {
    for (Entry& entry : _entries)
        if (entry.handle && !entry.running) entry.handle.destroy();
    _entries.clear();
    _calls.clear();
}

}  // namespace engine
