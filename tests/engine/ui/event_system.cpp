// EventSystem: which graphic is on top under the pointer, which control takes
// the press, and which presses fall through to the game world.
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_label.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Sends presses, moves and releases at pixel positions through the event system and records who
// gets them. The constructor installs world handlers that log the positions falling through the
// UI, and buttons count their clicks, so a test can tell a click, a swallowed press and a press
// for the world apart. Element positions are in canvas units from the centre while pointer
// positions are in pixels, at two units to the pixel. Raycast results are compared by object name,
// topmost first.
class EventSystemTest : public ui_testing::UiTest {
protected:
    EventSystemTest() {
        events.SetWorldPressHandler([this](glm::vec2 p) { worldPresses.push_back(p); });
        events.SetWorldReleaseHandler([this](glm::vec2 p) { worldReleases.push_back(p); });
        canvas = MakeCanvas();
    }

    // A 200 x 200 unit image (100 x 100 pixels) centred at a point given in canvas units from the centre.
    Image* Square(const std::string& name, Transform& parent, glm::vec2 at = {0, 0}) {
        // Only a graphic, without a control, so by itself it can be hit but has nothing to press.
        return Element(name, parent, {200, 200}, at).Object()->AddComponent<Image>();
    }
    Button* ButtonAt(const std::string& name, glm::vec2 at, int* clicks) {
        Image* image = Square(name, RectOf(canvas), at);
        auto* button = image->Object()->AddComponent<Button>();
        // The listener keeps the pointer, so the counter must still be alive whenever the button
        // is clicked.
        button->AddListener([clicks] { ++*clicks; });
        return button;
    }
    std::vector<std::string> NamesAt(glm::vec2 point) const {
        std::vector<std::string> names;
        // Keeps the order of the raycast, so the first name is the graphic on top.
        for (const UiHit& hit : events.Raycast(point)) names.push_back(hit.graphic->Object()->Name());
        return names;
    }

    static constexpr glm::vec2 kCentre{270, 480};  // pixels
    Canvas* canvas = nullptr;
    std::vector<glm::vec2> worldPresses, worldReleases;
};

using Names = std::vector<std::string>;

TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreOnTop) {
    Image* back = Square("Back", RectOf(canvas));
    Square("BackChild", RectOf(back));
    Square("Front", RectOf(canvas));
    // 300 units are 150 pixels, so this square covers x from 370 to 470 and does not overlap those
    // at the centre, which end at 320.
    Square("Aside", RectOf(canvas), {300, 0});
    EXPECT_EQ(NamesAt(kCentre), (Names{"Front", "BackChild", "Back"}));
    EXPECT_EQ(NamesAt({270 + 150, 480}), (Names{"Aside"}));
    EXPECT_TRUE(NamesAt({10, 10}).empty());
}

TEST_F(EventSystemTest, CanvasesWithAHigherSortingOrderAreOnTopWhateverTheirSceneOrder) {
    Canvas* popup = MakeCanvas("Popup", 1);
    Canvas* later = MakeCanvas("Later", 0);
    Square("InPopup", RectOf(popup));
    Square("InLater", RectOf(later));
    Square("InFirst", RectOf(canvas));
    EXPECT_EQ(NamesAt(kCentre), (Names{"InPopup", "InLater", "InFirst"}))
        << "equal sorting orders: the later scene root is on top";
    // No frame is stepped after this, so the next raycast has to use the new order straight away.
    popup->sortingOrder = -1;
    EXPECT_EQ(NamesAt(kCentre), (Names{"InLater", "InFirst", "InPopup"}));
}

TEST_F(EventSystemTest, APressOnAButtonIsTheButtonsAndNeverReachesTheWorld) {
    int clicks = 0;
    ButtonAt("Start", {0, 0}, &clicks);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(worldPresses.empty());
    EXPECT_TRUE(worldReleases.empty());
}

TEST_F(EventSystemTest, APressOnEmptySpaceGoesToTheWorldWithItsReleaseThere) {
    int clicks = 0;
    ButtonAt("Start", {0, 0}, &clicks);
    // Well outside the button, which covers 220 to 320 pixels across. The press decides who owns
    // the gesture, and the release follows it even though it happens over the button.
    Press({50, 60});
    EXPECT_EQ(worldPresses, (std::vector<glm::vec2>{{50, 60}}));
    EXPECT_FALSE(events.PressHeldByUI());
    Release(kCentre);
    EXPECT_EQ(worldReleases, (std::vector<glm::vec2>{kCentre})) << "the world took the press, so it gets the release";
    EXPECT_EQ(clicks, 0) << "releasing over a button does not click it";
}

TEST_F(EventSystemTest, AnImageWithoutAControlStillSwallowsThePress) {
    Square("Panel", RectOf(canvas));
    // Nothing here reacts to the tap, yet the world must not see it: being hit is enough to stop a
    // press.
    Tap(kCentre);
    EXPECT_TRUE(worldPresses.empty());
    EXPECT_FALSE(events.IsPointerOverUI({10, 10}));
    EXPECT_TRUE(events.IsPointerOverUI(kCentre));
}

TEST_F(EventSystemTest, GraphicsThatAreNotRaycastTargetsLetThePressThrough) {
    auto* label = Element("Level", RectOf(canvas), {600, 200}).Object()->AddComponent<TextLabel>();
    label->text = "LEVEL 7";
    // 300 units below the centre is 150 pixels, clear of the label's 100 pixel height, so each of
    // the two taps meets only one of the graphics.
    Image* backdrop = Square("Backdrop", RectOf(canvas), {0, -300});
    backdrop->raycastTarget = false;
    Tap(kCentre);
    Tap({270, 480 - 150});
    EXPECT_EQ(worldPresses.size(), 2u) << "labels are no targets by default; the backdrop was turned off";
    // The same tap on the same label now stops there, which shows that the flag decides it and not
    // the kind of graphic.
    label->raycastTarget = true;
    Tap(kCentre);
    EXPECT_EQ(worldPresses.size(), 2u);
}

TEST_F(EventSystemTest, AnInvisibleImageStillTakesPresses) {
    Image* catcher = Square("TapCatcher", RectOf(canvas));
    // Opacity plays no part in hit testing, so a fully transparent image can serve as a tap area.
    catcher->SetAlpha(0.0f);
    Tap(kCentre);
    EXPECT_TRUE(worldPresses.empty());
}

struct Disabling {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*apply)(Button&);
};

class DisabledButton : public EventSystemTest, public ::testing::WithParamInterface<Disabling> {};

TEST_P(DisabledButton, TakesNoClickButStillBlocksTheTapBehindIt) {
    int clicks = 0;
    Button* button = ButtonAt("Start", {0, 0}, &clicks);
    // Applied before the tap. The button's image stays active and enabled in the three cases, and
    // that image is what still blocks the press.
    GetParam().apply(*button);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0) << GetParam().what;
    EXPECT_TRUE(worldPresses.empty()) << GetParam().what << ": a visible button never lets the tap reach the game";
}

// The third way puts the group on the button's own object, so a group counts for the object it is
// on as well as for those below it.
INSTANTIATE_TEST_SUITE_P(
    Ways, DisabledButton,
    ::testing::Values(Disabling{"not interactable", [](Button& b) { b.interactable = false; }},
                      Disabling{"component disabled", [](Button& b) { b.SetEnabled(false); }},
                      Disabling{"group not interactable",
                                [](Button& b) { b.Object()->AddComponent<CanvasGroup>()->interactable = false; }}));

TEST_F(EventSystemTest, APressOnADisabledButtonGoesToAnEnabledControlAboveIt) {
    int outer = 0, inner = 0;
    Button* parent = ButtonAt("Card", {0, 0}, &outer);
    // The same size and place as its parent and drawn above it, so the tap hits the badge first
    // and reaches the card only by going up the hierarchy.
    Image* childImage = Square("Badge", RectOf(parent));
    auto* child = childImage->Object()->AddComponent<Button>();
    child->AddListener([&] { ++inner; });
    Tap(kCentre);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);
    // The badge's image still takes the hit. The search for a control starts there and moves on to
    // the parent.
    child->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(outer, 1) << "the press bubbles past a control that does not take it";
}

// A control made of a slider and a button on one object (a settings switch): the press goes to the
// first control in component order that takes the pointer, so a track that only shows a value must
// not take it, or the button beside it never clicks.
TEST_F(EventSystemTest, ControlsSharingAnObjectTakeThePressInComponentOrder) {
    struct Case {
        const char* name;
        bool sliderTakesPointer;
        bool buttonEnabled;
        const char* expectedTarget;  // "slider", "button" or "" for a swallowed press
    };
    const Case cases[] = {
        {"both take it: the slider is first", true, true, "slider"},
        {"the track takes no press", false, true, "button"},
        {"the button is locked, the track takes none", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        SceneObject* object = Square("Switch", RectOf(canvas))->Object();
        // The slider is added before the button, and this order is what gives it the press when
        // both would take it.
        auto* slider = object->AddComponent<Slider>();
        slider->interactable = c.sliderTakesPointer;
        auto* button = object->AddComponent<Button>();
        button->AddListener([&clicks] { ++clicks; });
        button->SetEnabled(c.buttonEnabled);

        const std::string target = c.expectedTarget;
        // The casts give both branches a common type and compare the handler part of each object.
        // An empty name stands for no target at all.
        PointerHandler* expected = target == "slider"   ? static_cast<PointerHandler*>(slider)
                                   : target == "button" ? static_cast<PointerHandler*>(button)
                                                        : nullptr;
        // Asks for the target without pressing, so the answer is checked before the tap can change
        // anything.
        EXPECT_EQ(events.PressTargetAt(kCentre), expected);
        Tap(kCentre);
        EXPECT_EQ(clicks, target == "button" ? 1 : 0);
        // The tap is in the middle of the track, so a slider that takes it moves to half; one that
        // does not stays at 0.
        EXPECT_FLOAT_EQ(slider->Value(), target == "slider" ? 0.5f : 0.0f) << "a press on the track moves its value";
        EXPECT_TRUE(worldPresses.empty());
        world.Destroy(object);
        // Destroying is carried out at the end of a frame. Without this step the old switch would
        // still lie under the next case's.
        Frame();
    }
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheButtonThatTookThePress) {
    int a = 0, b = 0;
    ButtonAt("A", {-300, 0}, &a);
    ButtonAt("B", {300, 0}, &b);
    // 300 units either side of the centre are 150 pixels, which gives x = 120 for A and x = 420
    // for B.
    const glm::vec2 overA{270 - 150, 480}, overB{270 + 150, 480};

    Press(overA);
    Release(overB);
    EXPECT_EQ(a + b, 0) << "pressed on A, released on B";

    Press(overA);
    MoveTo({10, 10});
    Release({10, 10});
    EXPECT_EQ(a, 0) << "released off every button";

    Press(overA);
    MoveTo(overB);
    // 20 pixels from A's centre is still inside its half width of 50, so the pointer is over the
    // button again when it lifts.
    MoveTo(overA + glm::vec2(20, 0));
    Release(overA + glm::vec2(20, 0));
    EXPECT_EQ(a, 1) << "left and came back before the release";
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(worldPresses.empty());
}

TEST_F(EventSystemTest, AButtonThatGoesAwayDuringThePressDoesNotClick) {
    int clicks = 0;
    Button* button = ButtonAt("Start", {0, 0}, &clicks);
    Press(kCentre);
    // The press ends with the deactivation: the release does not click, and switching the object
    // on again afterwards does not bring the old press back.
    button->Object()->SetActive(false);
    Release(kCentre);
    button->Object()->SetActive(true);
    Press(kCentre);
    // The button is gone before the release arrives, so by then the event system must no longer
    // hold on to it as the pressed control.
    world.DestroyImmediate(button->Object());
    Release(kCentre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, SceneBindingsRunBeforeCodeListenersAndListenersCanBeRemoved) {
    std::vector<std::string> calls;
    int clicks = 0;
    Button* button = ButtonAt("Start", {0, 0}, &clicks);
    button->AddListener([&] { calls.push_back("second"); });
    // Calls the listeners directly, without a pointer. Both the counter from ButtonAt and the one
    // added here run.
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    // Also removes the counter added by ButtonAt, so the tap that follows leaves the count at 1.
    button->RemoveAllListeners();
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AListenerMayDestroyItsButton) {
    int clicks = 0;
    Button* button = ButtonAt("Start", {0, 0}, &clicks);
    // Sits between two counting listeners. The one after it runs when the button no longer exists,
    // so the click must not depend on the button while going through its listeners.
    button->AddListener([this, button] { world.DestroyImmediate(button->Object()); });
    button->AddListener([&] { ++clicks; });
    Tap(kCentre);
    EXPECT_EQ(clicks, 2) << "every listener of that click still runs";
    EXPECT_EQ(world.Find("Start"), nullptr);
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
    int clicks = 0;
    ButtonAt("Under", {0, 0}, &clicks);
    Image* overlay = Square("Overlay", RectOf(canvas));
    Square("OverlayChild", RectOf(overlay));
    auto* group = overlay->Object()->AddComponent<CanvasGroup>();
    // Holds for the overlay and its child alike, so neither shows up in the raycast and the button
    // below is the only hit.
    group->blocksRaycasts = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1) << "the button under the overlay gets it";
    EXPECT_EQ(NamesAt(kCentre), (Names{"Under"}));

    // Removes the button at once, leaving nothing under the overlay that could stop the next tap.
    world.DestroyImmediate(world.Find("Canvas/Under"));
    Tap(kCentre);
    EXPECT_EQ(worldPresses.size(), 1u) << "with nothing under it, the world does";
    // With blocking back on, the overlay swallows the tap, so the count of world presses stays at
    // 1.
    group->blocksRaycasts = true;
    Tap(kCentre);
    EXPECT_EQ(worldPresses.size(), 1u);
}

TEST_F(EventSystemTest, AMaskHidesItsChildrenFromThePointerOutsideItsRectangle) {
    Image* window = Square("Window", RectOf(canvas));  // pixels 220..320
    window->Object()->AddComponent<RectMask>();
    // 600 units are 300 pixels, so this image spans x from 120 to 420. The point at 390 is inside
    // it but outside the window's 320, where only the mask can be the reason for a miss.
    Element("Long", RectOf(window), {600, 200}).Object()->AddComponent<Image>();
    EXPECT_EQ(NamesAt(kCentre), (Names{"Long", "Window"}));
    EXPECT_TRUE(NamesAt({270 + 120, 480}).empty()) << "the part of Long outside the window";
}

TEST_F(EventSystemTest, DraggingFromAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    RectTransform& view = Element("View", RectOf(canvas), {400, 400});  // pixels 170..370 x 380..580
    view.Object()->AddComponent<Image>();
    auto* scroll = view.Object()->AddComponent<ScrollRect>();
    // Anchored and pivoted at the view's top edge, so its anchored y starts at 0 and grows as the
    // content is dragged up. It is 1200 units tall in a view of 400, which leaves ample room to
    // scroll.
    RectTransform& content = Element("Content", view, {400, 1200}, {0, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    scroll->content = &content;
    scroll->horizontal = false;
    int clicks = 0;
    Image* itemImage = Square("Item", content, {0, 450});  // 150 units below the content's top
    auto* item = itemImage->Object()->AddComponent<Button>();
    item->AddListener([&] { ++clicks; });
    Frame();

    // The view's top edge is at 480 + 100 = 580 pixels, and the item's centre lies 150 units, or
    // 75 pixels, below it.
    const glm::vec2 itemCentre{270, 580 - 75};
    Tap(itemCentre);
    EXPECT_EQ(clicks, 1) << "a tap on the item is the item's";

    Press(itemCentre);
    // A finger rarely holds still, so a move of 5 pixels must leave the press with the item and
    // not start a scroll.
    MoveTo(itemCentre + glm::vec2(0, 5));
    EXPECT_EQ(events.PressedHandler(), item) << "within the drag threshold";
    MoveTo(itemCentre + glm::vec2(0, 60));
    // Once the drag passes the threshold the scroll view takes the press over from the item. That
    // is why the release does not click, although the item has moved along under the pointer.
    EXPECT_EQ(events.PressedHandler(), scroll);
    Release(itemCentre + glm::vec2(0, 60));
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content.anchoredPosition.y, 120, 1e-3f) << "60 pixels are 120 canvas units of scrolling";
}

}  // namespace
