/*
 * Feeds hand-written scene values to UI components through their type registration and checks the
 * resulting fields, references and handlers. A small load context reads the fields first and
 * queues each "#id" reference; a test registers the target objects by id and binds the queue
 * afterwards. Where start-up behaviour matters, the object stays inactive until both steps are
 * done, so the widget goes live with complete data. Further tests look up registered names and
 * call widget methods by name, as scene handlers do.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/LoadContext.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

// What the scene loader does with one component's fields, without a scene file: reads each
// member through the registration, then binds the "#id" references once everything is read.
class FieldLoader : public LoadContext {
public:
    // Keyed without the "#": the data says "#ads" and the entry here is "ads". A test must fill
    // this in before it binds.
    std::map<std::string, GameObject*> ids;
    std::vector<std::string> errors;

    // Reads every field even after one fails, so all problems are collected. Success is judged by
    // whether this call added errors, not by whether the list is empty, so an earlier failure does
    // not spoil a later read.
    bool read(Behaviour& component, Value::Object fields) {
        const size_t before = errors.size();
        for (const auto& [key, value] : fields) {
            // Puts the field's key on the path while the field is read, so an error raised deeper
            // down names its place.
            PathScope at(*this, key);
            const FieldInfo* field = component.typeInfo()->findField(key);
            if (!field) error("unknown field");
            else field->read(field->self(&component), value, *this);
        }
        return errors.size() == before;
    }

    // Second step of a load, called once the reads are done and `ids` is filled. A binder returns
    // an empty string on success or a description of the problem, and one failed reference does
    // not stop the others.
    bool bindReferences() {
        const size_t before = errors.size();
        for (auto& [id, bind] : deferred_) {
            const auto it = ids.find(id);
            const std::string problem = it == ids.end() ? "no object #" + id : bind(*it->second);
            if (!problem.empty()) error(problem);
        }
        // Emptied so that a second call cannot bind the same references, and so add the same
        // handlers, again.
        deferred_.clear();
        return errors.size() == before;
    }

    // Joins the current path into a pointer before the message, so a path of "alignment" gives
    // "/alignment: ...". Returning false lets a caller report and fail in one statement.
    bool error(std::string message) override {
        std::string pointer;
        for (const auto& segment : path_) pointer += "/" + segment;
        errors.push_back(pointer + ": " + message);
        return false;
    }
    // The segment is copied into a string, because the view may not outlive the call.
    void pushPath(std::string_view segment) override { path_.emplace_back(segment); }
    void popPath() override { path_.pop_back(); }
    // Only queues the binder: the object an id names may not be known while the fields are still
    // being read.
    void deferReference(std::string id, std::function<std::string(GameObject&)> bind) override {
        deferred_.emplace_back(std::move(id), std::move(bind));
    }
    // Stands in for asset loading without touching the disk: a sprite comes back carrying only its
    // path, which is enough to check what was asked for. Any other kind is recorded as an error
    // and yields null.
    std::shared_ptr<const void> asset(std::type_index kind, std::string_view path) override {
        if (kind != typeid(Sprite)) {
            error("no loader for this kind of asset");
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->path = std::string(path);
        return sprite;
    }

private:
    std::vector<std::string> path_;
    // Each entry pairs an id with the function that receives its object; they run in the order
    // they were read.
    std::vector<std::pair<std::string, std::function<std::string(GameObject&)>>> deferred_;
};

// A game component a slider's handler is bound to, as the consent dialog's age slider is.
class AgeGate : public Behaviour {
public:
    // Keeps each value it was told, so a test can check both how often the handler ran and with
    // what.
    std::vector<float> ages;
    void OnAgeChange(float age) { ages.push_back(age); }
};
// Registering the method under its name is what lets the "method" entry in scene data find it.
STEADY_REGISTER(AgeGate) { r.method("OnAgeChange", &AgeGate::OnAgeChange); }

TEST(UiSceneData, EveryFieldIsRegisteredUnderItsName) {
    // The check runs one way: a name listed here and not registered fails, but a registered field
    // absent from this table goes unnoticed.
    const std::map<std::string, std::vector<std::string>> fields = {
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Canvas", {"sortingOrder", "referenceResolution", "matchWidthOrHeight"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"Text", {"color", "raycastTarget", "text", "fontSize", "fontStyle", "alignment", "wrap", "bestFit",
                  "minFontSize", "maxFontSize", "lineSpacing"}},
        {"Image", {"color", "raycastTarget", "sprite", "type", "fillMethod", "fillOrigin", "fillAmount",
                   "fillClockwise", "preserveAspect"}},
        {"Button", {"interactable", "targetGraphic", "normalColor", "highlightedColor", "pressedColor",
                    "disabledColor", "onClick"}},
        {"Slider", {"interactable", "fillRect", "handleRect", "direction", "minValue", "maxValue", "wholeNumbers",
                    "value", "onValueChanged"}},
        {"Toggle", {"interactable", "isOn", "graphic", "group", "onValueChanged"}},
        {"ToggleGroup", {"allowSwitchOff"}},
        {"Joystick", {"background", "handle", "handleRange", "deadZone", "mode"}},
        {"DragArea", {"useDragThreshold", "onBeginDrag", "onDrag", "onEndDrag"}},
        {"EventTrigger", {"onPointerEnter", "onPointerExit", "onPointerDown", "onPointerUp", "onPointerClick",
                          "onBeginDrag", "onDrag", "onEndDrag"}},
    };
    for (const auto& [type, names] : fields) {
        const TypeInfo* info = TypeRegistry::instance().find(type);
        // An assertion rather than an expectation, because the lines after it dereference the
        // pointer.
        ASSERT_NE(info, nullptr) << type;
        EXPECT_TRUE(info->isComponent()) << type << " can be created from scene data";
        for (const auto& name : names) EXPECT_NE(info->findField(name), nullptr) << type << "." << name;
    }
    // The base types must be known to the registry, yet must not be offered as components that
    // scene data can create.
    for (const char* base : {"Graphic", "Selectable"}) {
        ASSERT_NE(TypeRegistry::instance().find(base), nullptr) << base;
        EXPECT_FALSE(TypeRegistry::instance().find(base)->isComponent()) << base << " is only a base";
    }
}

TEST(UiSceneData, ImageReadsNamedEnumsASpriteAndAnOutOfRangeFill) {
    Runtime runtime;
    FieldLoader loader;
    auto& health = runtime.createObject("health").addComponent<Image>();
    // The streamed message is evaluated only when the read fails, and a failed read has added an
    // error, so front() never meets an empty list.
    ASSERT_TRUE(loader.read(health, {{"color", Value::Array{1, 0, 0, 0.5}},
                                     {"raycastTarget", false},
                                     {"sprite", "ui/health.png"},
                                     {"type", "Filled"},
                                     {"fillMethod", "Radial360"},
                                     {"fillOrigin", "Top"},
                                     {"fillClockwise", false},
                                     {"fillAmount", 1.5}}))
        << loader.errors.front();
    EXPECT_EQ(health.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(health.raycastTarget);
    ASSERT_TRUE(health.sprite);
    EXPECT_EQ(health.sprite->path, "ui/health.png");
    EXPECT_EQ(health.type, ImageType::Filled);
    EXPECT_EQ(health.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(health.fillOrigin, FillOrigin::Top);
    EXPECT_FALSE(health.fillClockwise);
    // The 1.5 in the data is limited to a full 1 instead of being rejected.
    EXPECT_FLOAT_EQ(health.fillAmount(), 1);

    auto& plain = runtime.createObject("backdrop").addComponent<Image>();
    // Null is a valid sprite value, and an enumeration accepts its number as well as its name: 1
    // is Sliced.
    ASSERT_TRUE(loader.read(plain, {{"sprite", nullptr}, {"type", 1}}));
    EXPECT_FALSE(plain.sprite) << "a plain rectangle needs no picture";
    EXPECT_EQ(plain.type, ImageType::Sliced);
}

TEST(UiSceneData, AnUnknownEnumNameIsAnErrorAtTheField) {
    Runtime runtime;
    FieldLoader loader;
    auto& label = runtime.createObject("label").addComponent<Text>();
    EXPECT_TRUE(loader.read(label, {{"alignment", "MiddleCenter"}, {"text", "WAVE"}, {"fontSize", 32}}));
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(loader.read(label, {{"alignment", "Centre"}}));
    // One error in total shows that the first read added none and the bad name was reported once.
    ASSERT_EQ(loader.errors.size(), 1u);
    EXPECT_EQ(loader.errors[0], "/alignment: unknown enumeration name \"Centre\"");
}

TEST(UiSceneData, ASliderFromSceneDataSettlesSilentlyAndPassesItsValueToBoundHandlers) {
    Runtime runtime;
    FieldLoader loader;
    GameObject& gate = runtime.createObject("AdsManager");
    auto& ageGate = gate.addComponent<AgeGate>();
    loader.ids["ads"] = &gate;
    GameObject& object = runtime.createObject("AgeSlider");
    // Keeps the slider from starting until its range, value and handler are all in place.
    object.setActive(false);  // built, not yet live
    auto& slider = object.addComponent<Slider>();
    ASSERT_TRUE(loader.read(slider, {{"minValue", 16},
                                     {"maxValue", 99},
                                     {"wholeNumbers", true},
                                     {"value", 12.7},
                                     {"direction", "BottomToTop"},
                                     {"onValueChanged", Value::Array{Value::Object{{"target", "#ads"},
                                                                                   {"method", "OnAgeChange"}}}}}));
    // Binding has to come before activation; with no handler attached yet, the silence checked
    // below would prove nothing.
    ASSERT_TRUE(loader.bindReferences()) << loader.errors.front();

    object.setActive(true);
    // The stored 12.7 is below the minimum of 16, so the value settles there when the object goes
    // live.
    EXPECT_FLOAT_EQ(slider.value(), 16);
    EXPECT_EQ(slider.direction, SliderDirection::BottomToTop);
    EXPECT_TRUE(ageGate.ages.empty()) << "settling the scene's value is not a change by the player";
    slider.setValue(19.2f);
    // The 19.2 is rounded to the whole number 19 before the handler receives it, and the handler
    // runs once.
    EXPECT_EQ(ageGate.ages, (std::vector<float>{19}));
}

TEST(UiSceneData, AToggleJoinsTheGroupItsDataNames) {
    Runtime runtime;
    FieldLoader loader;
    GameObject& panel = runtime.createObject("Quality");
    auto& group = panel.addComponent<ToggleGroup>();
    loader.ids["quality"] = &panel;
    GameObject& object = runtime.createObject("High", &panel.transform());
    // The toggle is already on in its data, so it must not go live before its group reference is
    // bound.
    object.setActive(false);
    auto& toggle = object.addComponent<Toggle>();
    ASSERT_TRUE(loader.read(toggle, {{"isOn", true}, {"group", "#quality"}}));
    ASSERT_TRUE(loader.bindReferences());
    object.setActive(true);
    EXPECT_EQ(toggle.group(), &group);
    // Having joined while on, the toggle is also the one the group reports as active.
    EXPECT_EQ(group.activeToggle(), &toggle);
}

// Stands for the touch controller the on-screen buttons are bound to.
class CrouchTarget : public Behaviour {
public:
    // The order matters here as much as the values: pressing should tell true and releasing false.
    std::vector<bool> told;
    void Crouch(bool status) { told.push_back(status); }
};
STEADY_REGISTER(CrouchTarget) { r.method("Crouch", &CrouchTarget::Crouch); }

TEST(UiSceneData, TouchWidgetsReadTheirPartsAndPointerHandlers) {
    Runtime runtime;
    FieldLoader loader;
    GameObject& controls = runtime.createObject("Controls");
    auto& target = controls.addComponent<CrouchTarget>();
    loader.ids["controls"] = &controls;
    GameObject& back = runtime.createObject("Back");
    // The joystick's background refers to a RectTransform, so the object named by "#back" needs
    // one for the reference to bind.
    back.addComponent<RectTransform>();
    loader.ids["back"] = &back;

    auto& stick = runtime.createObject("walker").addComponent<Joystick>();
    ASSERT_TRUE(loader.read(stick, {{"background", "#back"}, {"handleRange", 80}, {"deadZone", 0.15}, {"mode", "Dynamic"}}));
    auto& crouch = runtime.createObject("CrouchButton").addComponent<EventTrigger>();
    // Builds a handler list with one entry whose argument is fixed in the data, so the same method
    // can serve both events with different values.
    const auto bind = [](bool status) {
        return Value::Array{Value::Object{{"target", "#controls"}, {"method", "Crouch"}, {"arg", status}}};
    };
    ASSERT_TRUE(loader.read(crouch, {{"onPointerDown", bind(true)}, {"onPointerUp", bind(false)}}));
    ASSERT_TRUE(loader.bindReferences()) << loader.errors.front();

    EXPECT_EQ(stick.background.get(), back.getComponent<RectTransform>());
    EXPECT_FLOAT_EQ(stick.handleRange, 80);
    EXPECT_EQ(stick.mode, JoystickMode::Dynamic);
    // Raised with an empty argument, yet the target hears true and then false: the value from the
    // data is what gets passed.
    crouch.onPointerDown({});
    crouch.onPointerUp({});
    EXPECT_EQ(target.told, (std::vector<bool>{true, false}));
    // An unknown mode name makes the read fail, as it does for other enumerations.
    EXPECT_FALSE(loader.read(stick, {{"mode", "Floating"}}));
}

TEST(UiSceneData, HandlersMayCallTheWidgetsMethodsByName) {
    Runtime runtime;
    GameObject& object = runtime.createObject("widgets");
    auto& slider = object.addComponent<Slider>();
    auto& toggle = object.addComponent<Toggle>();
    auto& image = object.addComponent<Image>();
    auto& text = object.addComponent<Text>();
    // The group sits on the same object as the button, so its interactable flag governs that
    // button too.
    auto& group = object.addComponent<CanvasGroup>();
    auto& button = object.addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&](const Arg&) { ++clicks; });

    // The result tells whether the call by name went through, not whether it changed anything.
    EXPECT_TRUE(slider.call("setValue", 0.25f));
    EXPECT_TRUE(toggle.call("setIsOn", true));
    EXPECT_TRUE(image.call("setFillAmount", 2));  // an int argument widens to the float parameter
    EXPECT_TRUE(text.call("setText", std::string("GAME OVER")));
    EXPECT_TRUE(group.call("setAlpha", 0.5f));
    EXPECT_TRUE(button.call("press"));
    EXPECT_TRUE(group.call("setInteractable", false));
    // Still true although the button is now locked: the method was found and called, but the press
    // itself has no effect, which is why the count stays at 1.
    EXPECT_TRUE(button.call("press"));

    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_TRUE(toggle.isOn());
    // The 2 passed above is limited to 1, so calls by name go through the same clamping as the
    // setter.
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    EXPECT_EQ(text.text, "GAME OVER");
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_EQ(clicks, 1) << "the second press came after the group locked the button";
}

}  // namespace
