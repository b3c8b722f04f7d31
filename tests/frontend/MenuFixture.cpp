#include "frontend/MenuFixture.h"

#include <fstream>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "level/LevelsController.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementGeometry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Text.h"
#include "support/AnalyticsLog.h"
#include "support/ScenePath.h"

namespace frontend_test {
MenuFixture::MenuFixture(int width, int height) : runtime_(std::make_unique<engine::Runtime>()) {
    if (!engine::installScenes(*runtime_, STEADY_DATA)) throw std::runtime_error("no scenes in " STEADY_DATA);
    engine::PhysicsWorld::of(*runtime_);
    application_ = &runtime_->services().emplace<engine::Application>(
        engine::Application::Settings{.dataDirectory = dir_.path()});
    engine::Analytics::install(*runtime_, dir_ / "events.jsonl");
    events_ = &engine::ui::EventSystem::install(*runtime_);
    events_->setScreenSize(width, height);
    focus_ = &engine::ui::FocusNavigator::install(*runtime_);
    std::string error;
    auto bindings = engine::InputBindings::loadFrom(STEADY_DATA, error);
    if (!bindings) throw std::runtime_error(error);
    input_ = &engine::Input::install(*runtime_, *bindings);
}

// The runtime goes first, while dir_ and the other members still exist, whatever order they are
// declared in.
MenuFixture::~MenuFixture() { runtime_.reset(); }

void MenuFixture::start(const std::string& scene) {
    if (!runtime_->scenes().loadSceneNow(scene)) throw std::runtime_error("the scene " + scene + " did not load");
    frames(2);
}

engine::ads::AdsSdk& MenuFixture::installAds(const engine::ads::SdkSettings& settings) {
    ads_ = &engine::ads::AdsSdk::install(*runtime_, {engine::ads::SdkThread::Mode::Driven, settings, {}});
    return *ads_;
}

void MenuFixture::frames(int count) {
    for (int i = 0; i < count; ++i) {
        runtime_->frame(kStep);
        if (ads_) ads_->thread().advance(kStep);
        if (warpOnCapture_ && input_->cursorLockMode() != appliedLock_) warpPointer();
    }
}

// Captured, the pointer is put on the crosshair; freed, it goes back to where SDL last had it.
void MenuFixture::warpPointer() {
    appliedLock_ = input_->cursorLockMode();
    const engine::Vec2 middle{static_cast<float>(events_->screenWidth()) / 2,
                              static_cast<float>(events_->screenHeight()) / 2};
    const engine::Vec2 to = appliedLock_ == engine::CursorLockMode::Locked ? middle : middle * engine::Vec2{0.6f, 1.3f};
    input_->mouseMoved(to, to - pointer_);
    events_->push(engine::ui::PointerInput::mouseMove(to));
    pointer_ = to;
}

engine::GameObject* MenuFixture::object(std::string_view path) const { return test_support::objectAt(*runtime_, path); }

void MenuFixture::winLevel() {
    auto* controller = runtime_->findObjectOfType<LevelsController>(true);
    for (int guard = 0; controller && !LevelsController::isLevelComplete && guard < 100; ++guard) {
        --controller->wavesEnemy;
        controller->checkIsLevelComplete();
        frames(2);
    }
}

bool MenuFixture::shown(std::string_view path) const {
    engine::GameObject* o = object(path);
    if (!o) throw std::logic_error("no object " + std::string(path));
    return o->activeInHierarchy();
}

std::string MenuFixture::text(std::string_view path) const {
    engine::GameObject* o = object(path);
    auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
    if (!t) throw std::logic_error("no text at " + std::string(path));
    return t->text;
}

void MenuFixture::pressKey(engine::Key key) {
    // Held for three frames so that code looking once a frame sees it down; the half second
    // afterwards lets the reaction finish.
    input_->keyChanged(key, true);
    frames(3);
    input_->keyChanged(key, false);
    frames(1);
    seconds(0.5f);
}

void MenuFixture::pressPad(engine::PadButton button) {
    input_->padButtonChanged(0, button, true);
    frames(4);
    input_->padButtonChanged(0, button, false);
    frames(1);
    seconds(0.3f);
}

std::string MenuFixture::focused() const {
    const engine::ui::Selectable* s = focus_->focused();
    if (!s) return "";
    std::string path = s->gameObject().name();
    for (const engine::Transform* t = s->gameObject().transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

engine::Vec2 MenuFixture::windowPoint(std::string_view path, engine::Vec2 fraction) const {
    engine::GameObject* o = object(path);
    if (!o) throw std::logic_error("no object " + std::string(path));
    if (!o->activeInHierarchy()) throw std::logic_error(std::string(path) + " is not on screen");
    const int w = events_->screenWidth(), h = events_->screenHeight();
    const auto frame = engine::ui::elementFrame(*o, w, h);
    if (!frame || !frame->canvas) throw std::logic_error(std::string(path) + " is not under a canvas");
    const engine::ui::Rect& r = frame->rect;
    const engine::Vec2 c = frame->toCanvas.apply(r.min() + r.size() * fraction);
    const float scale = frame->canvas->scaleFactor(w, h);
    return {c.x * scale, static_cast<float>(h) - c.y * scale};
}

void MenuFixture::tap(std::string_view path, engine::Vec2 fraction) {
    const engine::Vec2 at = windowPoint(path, fraction);
    events_->push(engine::ui::PointerInput::touchDown(0, at));
    frames(4);
    events_->push(engine::ui::PointerInput::touchUp(0, at));
    frames(1);
    seconds(0.5f);
}

void MenuFixture::drag(std::string_view path, engine::Vec2 fraction, engine::Vec2 by) {
    const engine::Vec2 at = windowPoint(path, fraction);
    constexpr int kSteps = 12;
    events_->push(engine::ui::PointerInput::touchDown(0, at));
    frames(2);
    for (int i = 1; i <= kSteps; ++i) {
        events_->push(engine::ui::PointerInput::touchMove(0, at + by * (static_cast<float>(i) / kSteps)));
        frames(1);
    }
    frames(2);
    events_->push(engine::ui::PointerInput::touchUp(0, at + by));
    frames(1);
    seconds(0.5f);
}

std::string MenuFixture::activeSceneName() const { return runtime_->scenes().activeScene().name(); }

std::vector<std::string> MenuFixture::events() const {
    auto* analytics = runtime_->services().find<engine::Analytics>();
    if (!analytics) return {};
    analytics->flush();
    return test_support::eventNamesIn(analytics->file());
}

}  // namespace frontend_test
