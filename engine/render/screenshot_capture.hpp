// ScreenshotCapture: screenshots of the game on a key, for store pictures and bug reports.
//   {"type": "ScreenshotCapture", "_folderPath": "Screenshots/", "_container": "Shots"}
// "s" takes the screen as it is drawn, "w" the same at twice its size (each pixel doubled).
// Pictures go into `_folderPath` under the data folder (made when missing), each named
// Screenshot_dd-MM-yyyy-HH-mm-ss.png after the local time; with a `_container`, the next of
// its children names the picture instead (`_photoCounter` counts the ones used), and once
// every child has named one the time names the rest. A child's name is made safe as a file
// name first (see SafeFileName), so no name reaches outside the folder. A picture never
// replaces an earlier one: a name already taken gets _2, _3... (Start_2.png).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class ScreenshotCapture : public Component {
public:
    // "Screenshot_05-03-2024-14-07-09.png" for that local time.
    static std::string TimestampFileName(std::chrono::system_clock::time_point when);
    // A name as one file name in the folder, never a path: '/', '\' and control characters
    // become '_', a run of dots one dot and a leading dot '_' (no ".", "..", hidden files),
    // cut to 200 bytes on a whole character. Empty when nothing is left.
    static std::string SafeFileName(std::string_view name);

    // The folder the pictures go into: `_folderPath` under the data folder.
    std::filesystem::path Folder() const;
    int PhotoCounter() const { return _photoCounter; }

    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("_folderPath", &ScreenshotCapture::_folderPath);
        t.Field("_container", &ScreenshotCapture::_container);
        t.Field("_photoCounter", &ScreenshotCapture::_photoCounter);
    }

private:
    // The next picture's file name: the container's next child's, or the time's.
    std::string NextFileName(bool& namedByChild) const;
    void Take(int grow);

    std::string _folderPath = "Assets/Screenshots/";
    Ref<SceneObject> _container;
    int _photoCounter = 0;
};

}  // namespace engine
