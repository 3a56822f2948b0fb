/*
 * Turns wardrobe templates into PNG files by alternating two kinds of frame. Start checks the
 * window, its alpha and the camera, then lists the names. Update either captures the item held in
 * _shown or moves _next forward until Show succeeds. An empty _shown is what sends Update on to
 * the next template, so Capture clears it whether or not the picture was saved. When the names run
 * out, Finish logs the totals and picks the exit status from _failed.
 */
#include "game/runner/icon_studio.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/math/euler.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/mesh_filter.hpp"
#include "game/wardrobe/cloth.hpp"

namespace {

// How far the camera stands in front of the item's nearest point (world units): past its
// near clip plane, well inside its far one.
constexpr float kStandBack = 5.0f;

}  // namespace

// Measures the points in camera axes and scales the view by the larger side. For example, a side
// of 2 units with fill 0.8 and square 500 gives 2 / 400 = 0.005 units per pixel, so a view 600
// pixels high needs an orthographicSize of 1.5.
IconStudio::Framing IconStudio::Frame(const std::vector<glm::vec3>& points, glm::quat rotation, float fill, float square,
                                      float viewHeight) {
    // Seen along the camera's own axes an orthographic view is a plain box: fit it.
    const glm::quat toCamera = glm::inverse(rotation);
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& point : points) {
        const glm::vec3 seen = toCamera * point;
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    // With no points the starting extremes are still inverted, so a box at the origin replaces
    // them.
    if (points.empty()) low = high = glm::vec3(0.0f);
    const glm::vec3 middle = (low + high) * 0.5f;
    // The floor of 0.001 keeps a single point from giving a view of zero height.
    const float side = std::max({high.x - low.x, high.y - low.y, 1e-3f});
    const float unitsPerPixel = side / (fill * square);
    // Depth grows along the camera's z axis, so low.z is the nearest point; the rotation takes the
    // result back to world space.
    return {rotation * glm::vec3(middle.x, middle.y, low.z - kStandBack), unitsPerPixel * viewHeight * 0.5f};
}

std::vector<std::string> IconStudio::TemplateNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path root = engine::Resources::AssetsRoot() / "resources" / folder;
    // With the error code passed in, a folder that cannot be opened yields no entries instead of
    // throwing, and Start refuses the empty list.
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(folder + "/" + entry.path().stem().string());
    // Directory order is unspecified; sorting makes each run draw in the same order.
    std::sort(names.begin(), names.end());
    return names;
}

void IconStudio::Start() {
    auto refuse = [this](const std::string& why) {
        engine::Log::Error("The icon studio " + why + ": no icons are drawn");
        // Keeps Update idle should frames still run after the quit request.
        _done = true;
        GetWorld().RequestQuit(1);
    };
    if (!engine::Capture::WindowOpen()) return refuse("needs a window");
    if (!engine::Capture::FrameHasAlpha()) return refuse("needs a window whose frames have an alpha channel");
    if (!engine::Camera::Main(GetWorld())) return refuse("needs a camera");
    _names = TemplateNames(Templates);
    if (_names.empty()) return refuse("finds no templates in resources/" + Templates);
}

void IconStudio::Update() {
    if (_done) return;
    if (_shown) {
        Capture();
        return;
    }
    // _next advances even when Show fails, so a bad template is counted once and the next one is
    // tried in the same frame.
    while (_next < _names.size())
        if (Show(_names[_next++])) return;
    Finish();
}

bool IconStudio::Show(const std::string& name) {
    std::string error;
    engine::SceneObject* original = engine::Resources::LoadTemplate(GetWorld(), name, &error);
    if (!original) {
        engine::Log::Error("No icon for " + name + ": " + error);
        ++_failed;
        return false;
    }
    engine::SceneObject* item = GetWorld().Instantiate(*original);
    item->GetTransform().SetPositionAndRotation(glm::vec3(0.0f), engine::QuatFromEuler({0.0f, Turn, 0.0f}));
    item->SetActive(true);
    const auto* cloth = item->GetComponent<Cloth>();
    const auto* filter = item->GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
    if (!cloth || !mesh || mesh->Empty()) {
        engine::Log::Error("No icon for " + name + ": " + (cloth ? "it has no mesh to draw" : "it is not a Cloth"));
        // Removed at once rather than at the frame's end, since the next template may be shown in
        // this very frame and must not share it.
        GetWorld().DestroyImmediate(item);
        ++_failed;
        return false;
    }

    // Framing works on world-space vertices, so the item's scale and the turn just applied both
    // count towards its box.
    const glm::mat4& toWorld = item->GetTransform().LocalToWorldMatrix();
    std::vector<glm::vec3> points;
    points.reserve(mesh->Positions().size());
    for (const glm::vec3& position : mesh->Positions()) points.emplace_back(toWorld * glm::vec4(position, 1.0f));
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    // Integer division rounds down to a multiple of Size: a 1280 x 720 screen with Size 128 gives
    // 5 * 128 = 640.
    const int square = std::min(engine::Screen::Width(), engine::Screen::Height()) / Size * Size;
    const Framing framing = Frame(points, camera->GetTransform().Rotation(), Fill, static_cast<float>(square),
                                  static_cast<float>(engine::Screen::Height()));
    camera->SetOrthographic(true);
    camera->GetTransform().SetPosition(framing.position);
    camera->SetOrthographicSize(framing.orthographicSize);
    _shown = item;
    _shownId = cloth->Id;
    return true;
}

void IconStudio::Capture() {
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    // Uses the same sum as Show, so the captured area matches the framing: at 1280 x 720 it starts
    // at 320, 40 and shrinks 5 times to 128.
    const int square = std::min(width, height) / Size * Size;
    const std::string path = (std::filesystem::path(OutputFolder()) / (_shownId + ".png")).string();
    // A screen side shorter than Size rounds down to 0, leaving nothing to capture.
    if (square == 0) {
        engine::Log::Error("No icon for " + _shownId + ": the frame of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels is smaller than an icon");
        ++_failed;
    } else if (engine::Capture::SaveFramePng(engine::Capture::Shot{.path = path,
                                                                   .x = (width - square) / 2,
                                                                   .y = (height - square) / 2,
                                                                   .width = square,
                                                                   .height = square,
                                                                   .shrink = square / Size,
                                                                   .alpha = true})) {
        ++_drawn;
    } else {
        ++_failed;
    }
    // Put away at the end of this frame, once it has been drawn.
    GetWorld().Destroy(_shown.Get());
    _shown = {};
}

void IconStudio::Finish() {
    _done = true;
    const std::string summary = std::to_string(_drawn) + " icons drawn into " + OutputFolder();
    if (_failed > 0) engine::Log::Error(summary + ", " + std::to_string(_failed) + " items without one");
    else engine::Log::Info(summary);
    GetWorld().RequestQuit(_failed > 0 ? 1 : 0);
}

std::string IconStudio::OutputFolder() const {
    // An absolute Output is used as it is; otherwise it is joined to the assets root. Normalising
    // folds "." and ".." by text alone, without looking at the disk.
    const std::filesystem::path output(Output);
    return (output.is_absolute() ? output : engine::Resources::AssetsRoot() / output).lexically_normal().string();
}
