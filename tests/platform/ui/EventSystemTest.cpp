/*
 * Sends mouse and touch input through a whole UI built by UiFixture and checks which widget
 * receives it, in what order, and what state it is left in. Most tests follow one pattern: build
 * widgets at canvas rects, queue input with send, let frame deliver it, then read click counts,
 * logs or widget state. Points go through the fixture's at, which turns canvas points with y up
 * into window points with y down. Table tests build a new fixture for each case so that no held
 * pointer or hover carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Registration.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {

// Writes every pointer event it gets into a shared log, as "name event".
class PointerLog : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler {
public:
    // Must be set before the first pointer event arrives, as write uses it unchecked. Several
    // widgets share one log, which is what makes the order between them visible.
    std::vector<std::string>* log = nullptr;
    void onPointerEnter(const PointerEventData&) override { write("enter"); }
    void onPointerExit(const PointerEventData&) override { write("exit"); }
    void onPointerDown(const PointerEventData&) override { write("down"); }
    void onPointerUp(const PointerEventData&) override { write("up"); }
    void onPointerClick(const PointerEventData&) override { write("click"); }

private:
    void write(const char* what) { log->push_back(gameObject().name() + " " + what); }
};

// Stands for the touch controller that the fire button's trigger is bound to in scene data.
class FireTarget : public Behaviour {
public:
    bool fireHeld = false;
    void onFireBtnDown() { fireHeld = true; }
    void onFireBtnUp() { fireHeld = false; }
};
// The event bindings in the joystick test refer to these two methods by string, so a renamed
// method needs its string kept or changed in both places.
STEADY_REGISTER(FireTarget) {
    r.method("onFireBtnDown", &FireTarget::onFireBtnDown).method("onFireBtnUp", &FireTarget::onFireBtnUp);
}

struct ClickCounter {
    int clicks = 0;
    // The listener holds this counter's address, so the counter must stay where it was built for
    // as long as the button can click. A copy would keep its own count at whatever it was when
    // copied.
    explicit ClickCounter(Button& button) {
        button.onClick.addListener([this](const Arg&) { ++clicks; });
    }
};

TEST(EventSystem, AClickArrivesOnlyOnAReleaseOverTheWidgetThatTookThePress) {
    // The button covers 100..300 × 100..200; (500, 500) is open screen.
    struct Case {
        const char* what;
        std::vector<PointerInput> frames;  // one input a frame
        // Expected number of clicks after the last frame.
        int clicks;
    };
    // Used only to turn canvas points into window points for the table. The cases themselves run
    // on fixtures of their own.
    UiFixture geometry;
    // The edge point is the far corner of the button, x = 300 and y = 200, and it still counts as
    // inside.
    const auto in = geometry.at(150, 150), out = geometry.at(500, 500), edge = geometry.at(300, 200);
    const Case cases[] = {
        {"touch released inside", {PointerInput::touchDown(3, in), PointerInput::touchUp(3, in)}, 1},
        {"mouse released inside", {PointerInput::mouseDown(in), PointerInput::mouseUp(in)}, 1},
        {"released on the edge", {PointerInput::touchDown(3, in), PointerInput::touchUp(3, edge)}, 1},
        {"released outside", {PointerInput::touchDown(3, in), PointerInput::touchUp(3, out)}, 0},
        {"slid out and back in",
         {PointerInput::touchDown(3, in), PointerInput::touchMove(3, out), PointerInput::touchMove(3, in),
          PointerInput::touchUp(3, in)},
         1},
        {"pressed outside, released inside", {PointerInput::touchDown(3, out), PointerInput::touchUp(3, in)}, 0},
        {"touch cancelled", {PointerInput::touchDown(3, in), PointerInput::touchCancel(3)}, 0},
        {"app lost focus", {PointerInput::mouseDown(in), PointerInput::cancelAll(), PointerInput::mouseUp(in)}, 0},
        {"right button", {PointerInput::mouseDown(in, PointerButton::Right), PointerInput::mouseUp(in, PointerButton::Right)}, 0},
        {"released by another finger", {PointerInput::touchDown(3, in), PointerInput::touchUp(4, in)}, 0},
    };
    for (const auto& c : cases) {
        UiFixture f;
        auto& button = f.widget<Button>("Play", {100, 100, 200, 100});
        ClickCounter counter(button);
        for (const auto& input : c.frames) {
            // A frame after each input makes the system settle hover and press before the next
            // one, so sliding out and back is really seen as leaving and returning.
            f.send(input);
            f.frame();
        }
        EXPECT_EQ(counter.clicks, c.clicks) << c.what;
    }
}

TEST(EventSystem, APressInOneFrameAndAReleaseInTheNextShowPressedInBetween) {
    UiFixture f;
    auto& button = f.widget<Button>("Play", {100, 100, 200, 100});
    ClickCounter counter(button);
    // Press and release fall in separate frames so that the pressed look can be read between them.
    f.send(PointerInput::touchDown(1, f.at(150, 150)));
    f.frame();
    EXPECT_EQ(button.state(), SelectionState::Pressed);
    EXPECT_EQ(counter.clicks, 0) << "nothing is clicked before the release";
    f.send(PointerInput::touchUp(1, f.at(150, 150)));
    f.frame();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(button.state(), SelectionState::Normal) << "a lifted finger hovers nothing";

    // Both inputs wait for the same frame. They must be handled one after the other: if only the
    // final pointer state were looked at, the press would be missed and the count would stay at 1.
    f.send(PointerInput::touchDown(2, f.at(150, 150)));
    f.send(PointerInput::touchUp(2, f.at(150, 150)));
    f.frame();
    EXPECT_EQ(counter.clicks, 2) << "a tap within one frame still clicks";
}

TEST(EventSystem, TheTopmostWidgetUnderThePointerTakesIt) {
    struct Case {
        const char* what;
        // Runs after both widgets are built as children of the root canvas, Second after First,
        // and changes one thing about that layout.
        std::function<void(UiFixture&, GameObject& first, GameObject& second)> arrange;
        const char* winner;
    };
    const Case cases[] = {
        {"later sibling over earlier", [](UiFixture&, GameObject&, GameObject&) {}, "Second"},
        {"sibling order, not creation order",
         [](UiFixture& f, GameObject& first, GameObject&) {
             // Detaching and attaching again puts First at the end of the root's children, so it
             // now lies over Second although it was created earlier.
             first.transform().setParent(nullptr);
             first.transform().setParent(&f.root.transform());
         },
         "First"},
        {"a child over its parent",
         [](UiFixture&, GameObject& first, GameObject& second) {
             // As a child, Second is placed from First's corner at (100, 100), so its offset has
             // to drop from 150 to 50 to cover the same area.
             second.transform().setParent(&first.transform());
             second.getComponent<RectTransform>()->anchoredPosition = {50, 50};  // over the same point
         },
         "Second"},
        {"a canvas of higher sorting order over a lower one",
         [](UiFixture& f, GameObject& first, GameObject&) {
             GameObject& popup = f.runtime.createObject("Popup");
             // Second is still the last sibling in the root canvas, but sibling order does not
             // count between canvases with different sorting orders.
             popup.addComponent<Canvas>().sortingOrder = 5;
             first.transform().setParent(&popup.transform());
         },
         "First"},
        {"equal sorting orders: the canvas enabled later on top",
         [](UiFixture& f, GameObject&, GameObject& second) {
             GameObject& other = f.runtime.createObject("Other");
             other.addComponent<Canvas>();
             second.transform().setParent(&other.transform());
             // The other canvas was enabled after the root, which would put Second on top.
             // Switching the root off and on makes the root the latest one enabled, and First
             // wins.
             f.root.setActive(false);
             f.root.setActive(true);
         },
         "First"},
        {"a lower sorting order below the default",
         [](UiFixture& f, GameObject&, GameObject& second) {
             GameObject& under = f.runtime.createObject("Under");
             // The root keeps its default order, which -1 is below, so Second loses even though
             // its canvas was enabled later.
             under.addComponent<Canvas>().sortingOrder = -1;
             second.transform().setParent(&under.transform());
         },
         "First"},
        {"an image that is no raycast target lets the pointer through",
         [](UiFixture&, GameObject&, GameObject& second) { second.getComponent<Image>()->raycastTarget = false; },
         "First"},
        {"a hidden widget is not there",
         [](UiFixture&, GameObject&, GameObject& second) { second.setActive(false); }, "First"},
    };
    for (const auto& c : cases) {
        UiFixture f;
        std::vector<std::string> log;
        auto& first = f.widget<PointerLog>("First", {100, 100, 200, 200});
        auto& second = f.widget<PointerLog>("Second", {150, 150, 200, 200});
        first.log = second.log = &log;
        c.arrange(f, first.gameObject(), second.gameObject());
        // First covers 100..300 and Second 150..350 on both axes, so (200, 200) lies in both and
        // only the layering decides.
        f.tap(200, 200);
        // Enter and exit also reach the parents of what was hit; the press goes to one widget.
        std::vector<std::string> presses;
        for (const auto& line : log)
            if (line.ends_with(" down") || line.ends_with(" up") || line.ends_with(" click")) presses.push_back(line);
        const std::string w = c.winner;
        // Comparing the whole list also shows that the losing widget heard nothing of the press,
        // and that up comes before click.
        EXPECT_EQ(presses, (std::vector<std::string>{w + " down", w + " up", w + " click"})) << c.what;
    }
}

TEST(EventSystem, CanvasGroupsLockWidgetsOrLetThePointerThrough) {
    struct Case {
        const char* what;
        // Changes the group on the dialog, which holds the top button. The bottom button is
        // outside the group.
        std::function<void(CanvasGroup&)> arrange;
        // 0 and 0 means the dialog swallowed the tap, 0 and 1 that the tap went through it to the
        // button below.
        int topClicks, bottomClicks;
    };
    const Case cases[] = {
        {"as built", [](CanvasGroup&) {}, 1, 0},
        {"dialog not interactable: hit but inert", [](CanvasGroup& g) { g.interactable = false; }, 0, 0},
        {"dialog lets rays through", [](CanvasGroup& g) { g.blocksRaycasts = false; }, 0, 1},
        {"a faded-out dialog still blocks", [](CanvasGroup& g) { g.alpha = 0; }, 1, 0},
        {"a disabled group does nothing", [](CanvasGroup& g) {
             // Both flags are set to values that would change the outcome, so a result equal to
             // the untouched case shows that disabling the group cancels them.
             g.interactable = false;
             g.blocksRaycasts = false;
             g.setEnabled(false);
         }, 1, 0},
    };
    for (const auto& c : cases) {
        UiFixture f;
        auto& bottom = f.widget<Button>("Play", {100, 100, 300, 300});
        GameObject& dialog = f.element("QuitDialog", {0, 0, 1920, 1080});
        auto& group = dialog.addComponent<CanvasGroup>();
        // Covers 150..250, inside the 100..400 of the bottom button, so the tap at (200, 200) is
        // over both.
        auto& top = f.widget<Button>("Yes", {150, 150, 100, 100}, &dialog);
        ClickCounter topCount(top), bottomCount(bottom);
        c.arrange(group);
        f.tap(200, 200);
        EXPECT_EQ(topCount.clicks, c.topClicks) << c.what;
        EXPECT_EQ(bottomCount.clicks, c.bottomClicks) << c.what;
    }
}

TEST(EventSystem, TheMouseHighlightsWhatItHoversAndPressingShowsWhileOverThePressedWidget) {
    UiFixture f;
    auto& button = f.widget<Button>("Play", {100, 100, 200, 100});
    // Sends one input, runs one frame and returns the button's state after it. The calls build on
    // each other, since the mouse position and the held button last from one step to the next.
    const auto step = [&](const PointerInput& input) {
        f.send(input);
        f.frame();
        return button.state();
    };
    EXPECT_EQ(step(PointerInput::mouseMove(f.at(150, 150))), SelectionState::Highlighted);
    EXPECT_EQ(step(PointerInput::mouseDown(f.at(150, 150))), SelectionState::Pressed);
    EXPECT_EQ(step(PointerInput::mouseMove(f.at(500, 500))), SelectionState::Normal) << "dragged off while held";
    EXPECT_EQ(step(PointerInput::mouseMove(f.at(160, 150))), SelectionState::Pressed) << "and back on";
    EXPECT_EQ(step(PointerInput::mouseUp(f.at(160, 150))), SelectionState::Highlighted);
    EXPECT_EQ(step(PointerInput::mouseLeave()), SelectionState::Normal);

    // The button moves under a mouse that stays still.
    EXPECT_EQ(step(PointerInput::mouseMove(f.at(500, 500))), SelectionState::Normal);
    // The button now covers 450..650 × 450..550, which takes in the resting mouse at (500, 500).
    // No input is sent before the next frame, so hover has to be worked out anew each frame and
    // not only on mouse moves.
    button.getComponent<RectTransform>()->anchoredPosition = {450, 450};
    f.frame();
    EXPECT_EQ(button.state(), SelectionState::Highlighted);
}

TEST(EventSystem, EnterAndExitFollowTheHierarchyAndPressEventsComeInOrder) {
    UiFixture f;
    std::vector<std::string> log;
    GameObject& panel = f.element("Panel", {0, 0, 1000, 1000});
    // The panel gets enter and exit through its children, as hovering a child also counts as
    // hovering its parents.
    panel.addComponent<PointerLog>().log = &log;
    f.widget<PointerLog>("A", {100, 100, 100, 100}, &panel).log = &log;
    f.widget<PointerLog>("B", {300, 100, 100, 100}, &panel).log = &log;

    f.send(PointerInput::mouseMove(f.at(150, 150)));
    f.frame();
    // From A to B the pointer stays within the panel, so the panel hears neither an exit nor a
    // second enter.
    f.send(PointerInput::mouseMove(f.at(350, 150)));
    f.frame();
    f.send(PointerInput::mouseDown(f.at(350, 150)));
    f.frame();
    // The release and the move off the panel share a frame. They are taken in order, so B gets its
    // up and its click before any exit.
    f.send(PointerInput::mouseUp(f.at(350, 150)));
    f.send(PointerInput::mouseMove(f.at(1500, 150)));
    f.frame();
    // Enter and exit both go from the child outwards to the panel, and the old widget's exit comes
    // before the new one's enter.
    const std::vector<std::string> expected = {"A enter", "Panel enter", "A exit", "B enter", "B down",
                                               "B up",    "B click",     "B exit", "Panel exit"};
    EXPECT_EQ(log, expected);
}

TEST(EventSystem, ADragTakenByTheAreaBehindAButtonCancelsTheButtonsPress) {
    UiFixture f;
    GameObject& look = f.element("LookArea", {0, 0, 1920, 1080});
    auto& area = look.addComponent<DragArea>();
    area.useDragThreshold = true;
    // The button is a child of the drag area. It takes the press, while the area above it in the
    // hierarchy is the one that can take a drag.
    auto& button = f.widget<Button>("Reload", {100, 100, 100, 100}, &look);
    ClickCounter counter(button);

    f.send(PointerInput::touchDown(1, f.at(150, 150)));
    f.frame();
    f.send(PointerInput::touchMove(1, f.at(155, 150)));  // within the threshold: still a tap
    f.frame();
    EXPECT_EQ(button.state(), SelectionState::Pressed);
    EXPECT_FALSE(area.dragging());
    // 40 pixels from the press is past the threshold, so the area takes the pointer over. x = 190
    // is still inside the button's 100..200, which is why it ends up highlighted and not normal.
    f.send(PointerInput::touchMove(1, f.at(190, 150)));
    f.frame();
    EXPECT_TRUE(area.dragging());
    EXPECT_EQ(button.state(), SelectionState::Highlighted) << "the press went to the drag";
    // The finger lifts over the button again, where a press still in force would click. The drag
    // took that press away, so no click may follow.
    f.send(PointerInput::touchUp(1, f.at(150, 150)));
    f.frame();
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(area.dragging());
}

TEST(EventSystem, TwoFingersHoldTheJoystickAndTheFireButtonAtOnce) {
    UiFixture f;
    GameObject& stick = f.element("Walker", {100, 100, 300, 300});
    stick.addComponent<Image>();
    auto& joystick = stick.addComponent<Joystick>();
    joystick.background = stick.getComponent<RectTransform>();
    // Without a dead zone the axes are plainly the offset over the handle range, which keeps the
    // expected values easy to work out.
    joystick.deadZone = 0;

    auto& controller = f.runtime.createObject("Controller").addComponent<FireTarget>();
    auto& fire = f.widget<EventTrigger>("Fire", {1600, 100, 200, 200});
    // Binds by method name, as scene data does, so the test also covers the lookup of the
    // registered method.
    fire.onPointerDownEvent.bindings.push_back({Ref<Behaviour>(&controller), "onFireBtnDown", {}, false});
    fire.onPointerUpEvent.bindings.push_back({Ref<Behaviour>(&controller), "onFireBtnUp", {}, false});

    f.send(PointerInput::touchDown(7, f.at(250, 250)));
    f.frame();
    // The stick's centre is (250, 250), so 80 units up reads as 0.8. This move and the other
    // finger's press are in one frame and must not disturb each other.
    f.send(PointerInput::touchMove(7, f.at(250, 330)));
    f.send(PointerInput::touchDown(9, f.at(1700, 200)));
    f.frame();
    EXPECT_TRUE(controller.fireHeld);
    EXPECT_NEAR(joystick.vertical(), 0.8f, 1e-4f);

    f.send(PointerInput::touchMove(7, f.at(180, 250)));
    // (1650, 150) is still within the button's 1600..1800 × 100..300, so the shift must not count
    // as a release.
    f.send(PointerInput::touchMove(9, f.at(1650, 150)));  // the thumb shifts on the fire button
    f.frame();
    EXPECT_TRUE(controller.fireHeld);
    EXPECT_NEAR(joystick.horizontal(), -0.7f, 1e-4f);
    EXPECT_NEAR(joystick.vertical(), 0, 1e-4f);

    // Each finger has its own press, so lifting number 9 ends the fire button's hold and leaves
    // number 7 on the stick at -0.7.
    f.send(PointerInput::touchUp(9, f.at(1650, 150)));
    f.frame();
    EXPECT_FALSE(controller.fireHeld);
    EXPECT_TRUE(joystick.held()) << "lifting the other finger leaves the stick held";
    EXPECT_NEAR(joystick.horizontal(), -0.7f, 1e-4f);
    f.send(PointerInput::touchUp(7, f.at(180, 250)));
    f.frame();
    EXPECT_EQ(joystick.value(), Vec2(0, 0));
}

TEST(EventSystem, AllTheMovesOfAFrameArriveAsOneDragWithYUp) {
    UiFixture f;
    auto& area = f.element("LookArea", {0, 0, 1920, 1080}).addComponent<DragArea>();
    std::vector<PointerEventData> drags;
    area.addListener([&](DragPhase phase, const PointerEventData& e) {
        // The begin event is left out, so the size checked below counts drags alone.
        if (phase == DragPhase::Drag) drags.push_back(e);
    });
    f.send(PointerInput::touchDown(1, {500, 500}));
    f.frame();
    // Three moves in one frame add up from (500, 500) to (530, 480), 30 right and 20 up. In canvas
    // terms the pointer ends at y = 1080 - 480 = 600 and was pressed at 1080 - 500 = 580.
    f.send(PointerInput::touchMove(1, {510, 495}));
    f.send(PointerInput::touchMove(1, {520, 490}));
    f.send(PointerInput::touchMove(1, {530, 480}));
    f.frame();
    // Stops the test when no drag came, as the lines after it read the first element.
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].delta, Vec2(30, 20)) << "moving up the window is a positive y";
    EXPECT_EQ(drags[0].position, Vec2(530, 600));
    EXPECT_EQ(drags[0].pressPosition, Vec2(500, 580));
    EXPECT_EQ(drags[0].pointerId, 1);
    EXPECT_TRUE(drags[0].touch);
}

TEST(Slider, FollowsThePressAndTheDragAlongItsTrackInEachDirection) {
    struct Case {
        SliderDirection direction;
        Vec2 press, drag;  // canvas points
        // Normalized values: a press at x = 200 on a track from 100 to 500 is (200 - 100) / 400 =
        // 0.25, and the reversed directions give 1 - 0.25 = 0.75. Movement across the track does
        // not count.
        float pressed, dragged;
    };
    // The track is 100..500 × 100..140, or 100..140 × 100..500 upright.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {200, 120}, {400, 130}, 0.25f, 0.75f},
        {SliderDirection::RightToLeft, {200, 120}, {400, 130}, 0.75f, 0.25f},
        {SliderDirection::BottomToTop, {120, 200}, {130, 400}, 0.25f, 0.75f},
        {SliderDirection::TopToBottom, {120, 200}, {130, 400}, 0.75f, 0.25f},
        {SliderDirection::LeftToRight, {100, 120}, {900, 900}, 0, 1},  // dragged far past the end
    };
    for (const auto& c : cases) {
        UiFixture f;
        const bool upright = c.direction == SliderDirection::BottomToTop || c.direction == SliderDirection::TopToBottom;
        auto& slider = f.widget<Slider>("Sensitivity", upright ? Rect{100, 100, 40, 400} : Rect{100, 100, 400, 40});
        slider.direction = c.direction;
        // With a maximum of 100 the value and the normalized value differ, so reading one for the
        // other would show.
        slider.setMaxValue(100);
        f.send(PointerInput::touchDown(1, f.at(c.press.x, c.press.y)));
        f.frame();
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.pressed) << static_cast<int>(c.direction);
        f.send(PointerInput::touchMove(1, f.at(c.drag.x, c.drag.y)));
        f.frame();
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.dragged) << static_cast<int>(c.direction);
        f.send(PointerInput::touchUp(1, f.at(c.drag.x, c.drag.y)));
        f.frame();
    }
}

TEST(Slider, DragsAlongTheHandlesTrackAndNotWhenLocked) {
    UiFixture f;
    auto& slider = f.widget<Slider>("Sensitivity", {100, 100, 600, 40});
    // The handle slides in an area inset by 50 on each side, as a handle's half width.
    GameObject& area = f.element("Handle Slide Area", {50, 0, 500, 40}, &slider.gameObject());
    slider.handleRect = &f.element("Handle", {0, 0, 20, 40}, &area).addComponent<RectTransform>();
    std::vector<float> told;
    // std::get throws when the argument is not a float, so this also holds the event to its
    // argument type.
    slider.onValueChanged.addListener([&](const Arg& v) { told.push_back(std::get<float>(v)); });

    // (275 - 150) / 500 = 0.25. Along the slider's own rect it would be 175 / 600, about 0.29.
    f.send(PointerInput::mouseDown(f.at(275, 120)));
    f.frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.25f);
    f.send(PointerInput::mouseMove(f.at(120, 120)));  // left of the slide area
    f.frame();
    EXPECT_FLOAT_EQ(slider.value(), 0);
    f.send(PointerInput::mouseUp(f.at(120, 120)));
    f.frame();
    // One call per change: the release at the same point does not report 0 a second time.
    EXPECT_EQ(told, (std::vector<float>{0.25f, 0}));

    slider.interactable = false;
    // x = 650 is the right end of the slide area and would give the full value if the press got
    // through.
    f.send(PointerInput::mouseDown(f.at(650, 120)));
    f.send(PointerInput::mouseMove(f.at(600, 120)));
    f.frame();
    EXPECT_FLOAT_EQ(slider.value(), 0) << "a locked slider ignores the pointer";
}

TEST(EventSystem, ElementAtTellsTheGameWhetherAPointIsOverTheUi) {
    UiFixture f;
    auto& button = f.widget<Button>("Pause", {1800, 980, 100, 80});
    // elementAt takes a window point, hence the conversion. The point (1850, 1000) is inside the
    // button's 1800..1900 × 980..1060.
    EXPECT_EQ(f.events.elementAt(f.at(1850, 1000)), &button.gameObject());
    EXPECT_EQ(f.events.elementAt(f.at(960, 540)), nullptr);
    // With a window of no size there is nothing to hit, and the call must answer null.
    f.events.setScreenSize(0, 0);  // minimised
    EXPECT_EQ(f.events.elementAt({0, 0}), nullptr);
}

}  // namespace
