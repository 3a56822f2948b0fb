// IconStudio: draws the icon of every wearable item, the picture the shop and
// the stage screens show by the name "Icons/" + the item's Id. It plays on its
// own scene (assets/scenes/IconStudio.json: a camera that clears to see-through
// black and looks a little down), one item every two frames:
//   1. the next template of the `Templates` folder is instantiated, shown on its
//      own (a shoe's or trouser's parts on joints stay hidden) and turned `Turn`
//      degrees about the vertical for a three-quarter view; the main camera,
//      orthographic with its own downward look, is framed on the item's mesh so the
//      mesh sits in the middle of the frame, its larger side across `Fill` of a
//      square there;
//   2. that square of the next frame is captured at `Size` x `Size` pixels, drawn
//      larger and shrunk so its edges are smooth, its background see-through, into
//      `Output`/<Id>.png; the item is put away.
// With every item drawn the run ends with one line: status 0, or 1 when an item
// could not be drawn (one line each). It needs a window whose frames have alpha;
// without one it says so in one line and ends with status 1.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

class IconStudio : public engine::Component {
public:
    std::string Templates = "Wardrobe";    // folder under assets/resources whose templates are drawn
    std::string Output = "sprites/Icons";  // where the icons go: under the assets folder, or an absolute folder
    int Size = 128;                        // pixels along each side of an icon
    float Fill = 0.86f;                    // of the square's side the item's larger side covers
    float Turn = 145.0f;                   // degrees about the vertical; 180 shows the item's front

    // Where an orthographic camera turned by `rotation` stands and how much it sees
    // (half the view's height, world units) so the points sit in the middle of its view,
    // their larger side across the view covering `fill` of `square` pixels of a view
    // `viewHeight` pixels high. The camera stands back from the nearest point.
    struct Framing {
        glm::vec3 position{0.0f};
        float orthographicSize = 1.0f;
    };
    static Framing Frame(const std::vector<glm::vec3>& points, glm::quat rotation, float fill, float square,
                         float viewHeight);
    // The templates the studio draws, by template name ("Wardrobe/Cap"), in name order.
    static std::vector<std::string> TemplateNames(const std::string& folder);

    void Start() override;
    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Templates", &IconStudio::Templates);
        t.Field("Output", &IconStudio::Output);
        t.Field("Size", &IconStudio::Size, [](int size) { return size > 0 ? "" : "must be more than 0"; });
        t.Field("Fill", &IconStudio::Fill,
                [](float fill) { return fill > 0.0f && fill <= 1.0f ? "" : "must be more than 0 and at most 1"; });
        t.Field("Turn", &IconStudio::Turn);
    }

private:
    // Step 1 for the next template; false when it cannot be drawn (after its line).
    bool Show(const std::string& name);
    // Step 2: the square of this frame into the shown item's icon.
    void Capture();
    void Finish();
    std::string OutputFolder() const;

    std::vector<std::string> _names;
    std::size_t _next = 0;
    engine::Ref<engine::SceneObject> _shown;
    std::string _shownId;
    int _drawn = 0;
    int _failed = 0;
    bool _done = false;
};
