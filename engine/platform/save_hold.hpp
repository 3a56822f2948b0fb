// SaveHold: saves held back to the end of a scope. The app holds them for each frame up
// to its present (and for the first scene's load until the first frame is shown): what
// several pieces save in one frame (at a first start, the daily gift's time, four settings
// switches and the player record's first day) costs one write of each file, and the frame
// does not wait on the disk's syncs to reach the screen. A save whose caller reads its
// outcome (the contact form's outbox) is never held.
//
//   { SaveHold frame; ...; SaveHold::WriteOrHold(path, [bytes] { WriteFileAtomic(path, bytes); }); }
#pragma once

#include <functional>
#include <string>

namespace engine {

class SaveHold {
public:
    SaveHold();
    // The outermost hold's end runs the held writes, in the order their files were first
    // saved in it; each file's latest write stands for all of its saves.
    ~SaveHold();
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;

    // Whether a hold is open.
    static bool Holding();
    // Runs `write` now, or, while a hold is open, keeps it as `file`'s write (replacing the
    // one kept before) for the hold's end. `write` must own what it writes.
    static void WriteOrHold(const std::string& file, std::function<void()> write);
};

}  // namespace engine
