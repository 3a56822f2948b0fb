#include "engine/render/screenshot_capture.hpp"

#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/render/capture.hpp"

namespace engine {

namespace {

// Longest name kept, in bytes, before ".png": well inside the 255 a file name may have.
constexpr std::size_t kLongestName = 200;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
bool IsContinuationByte(unsigned char c) { return (c & 0xc0) == 0x80; }

// The file for a picture named `name` in the folder: that name, or, when a picture of that name
// is already there (two in one second, two children of one name), the first free one of
// name_2.png, name_3.png...: a new picture never replaces an earlier one.
std::filesystem::path FreePath(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path path = folder / name;
    const std::string stem = std::filesystem::path(name).stem().string();
    std::error_code error;
    for (int copy = 2; std::filesystem::exists(path, error) && copy < 10000; ++copy)
        path = folder / (stem + "_" + std::to_string(copy) + ".png");
    return path;
}

}  // namespace

std::string ScreenshotCapture::TimestampFileName(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "Screenshot_%02d-%02d-%04d-%02d-%02d-%02d.png", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string ScreenshotCapture::SafeFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || IsControl(byte)) safe += '_';
        else if (c == '.' && !safe.empty() && safe.back() == '.') continue;  // a run of dots is one dot
        else safe += c;
    }
    if (!safe.empty() && safe.front() == '.') safe.front() = '_';
    if (safe.size() > kLongestName) {
        std::size_t cut = kLongestName;
        while (cut > 0 && IsContinuationByte(static_cast<unsigned char>(safe[cut]))) --cut;
        safe.resize(cut);
    }
    return safe;
}

std::filesystem::path ScreenshotCapture::Folder() const { return DataFolder::Path() / _folderPath; }

void ScreenshotCapture::Update() {
    if (Input::GetKeyDown("s")) Take(1);
    else if (Input::GetKeyDown("w")) Take(2);
}

std::string ScreenshotCapture::NextFileName(bool& namedByChild) const {
    namedByChild = _container && _photoCounter >= 0 && _photoCounter < _container->GetTransform().ChildCount();
    if (namedByChild) {
        const std::string name = SafeFileName(_container->GetTransform().GetChild(_photoCounter)->Object()->Name());
        if (!name.empty()) return name + ".png";
    }
    return TimestampFileName(Clock::Now());
}

void ScreenshotCapture::Take(int grow) {
    const std::filesystem::path folder = Folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Could not make the screenshot folder " + folder.string() + ": " + error.message(), Object());
        return;
    }
    bool namedByChild = false;
    const std::string path = FreePath(folder, NextFileName(namedByChild)).string();
    Capture::Shot shot;
    shot.path = path;
    shot.grow = grow;
    if (!Capture::SaveFramePng(shot)) return;  // no window: that child names the next one
    if (namedByChild) ++_photoCounter;
    Log::Info(path, Object());
}

}  // namespace engine
