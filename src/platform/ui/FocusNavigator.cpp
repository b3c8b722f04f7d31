#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/FocusLinks.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace engine::ui {
namespace {

constexpr const char* kHorizontal = "Navigate Horizontal";
constexpr const char* kVertical = "Navigate Vertical";
constexpr const char* kSubmit = "Submit";
constexpr std::size_t kExpectedWidgets = 64;
constexpr std::size_t kHistory = 8;
// Capturing or freeing the pointer warps it, and the warp arrives as motion a frame or more
// later; motion is not the player's for this many frames and seconds after the lock changes.
constexpr int kSettleFrames = 3;
constexpr float kSettleSeconds = 0.25f;
// A mouse moved by hand goes further than this (window pixels) while focus shows; a knock or a
// sensor's jitter does not.
constexpr float kMoveThreshold = 8;

Vec2 directionOf(FocusMove move) {
    switch (move) {
        case FocusMove::Left: return {-1, 0};
        case FocusMove::Right: return {1, 0};
        case FocusMove::Up: return {0, -1};  // window pixels grow downwards
        case FocusMove::Down: return {0, 1};
        case FocusMove::None: break;
    }
    return {0, 0};
}

const FocusGroup* groupOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().getComponent<FocusGroup>(); g && g->isActiveAndEnabled()) return g;
    return nullptr;
}

bool isOrUnder(const GameObject* hit, const GameObject& object) {
    return hit && (hit == &object || hit->transform().isChildOf(object.transform()));
}

}  // namespace

FocusNavigator::FocusNavigator(Runtime& runtime) : runtime_(runtime) {
    candidates_.reserve(kExpectedWidgets);
    history_.reserve(kHistory + 1);
    hook_ = runtime_.addHook(FramePhase::UI, [this] { process(); });
}

FocusNavigator::~FocusNavigator() { runtime_.removeHook(hook_); }

FocusNavigator& FocusNavigator::install(Runtime& runtime) { return runtime.services().emplace<FocusNavigator>(runtime); }

Selectable* FocusNavigator::focused() const { return shown_ ? focused_.get() : nullptr; }

void FocusNavigator::process() {
    const Input* input = runtime_.services().find<Input>();
    if (!input) return;
    if (pointerActive(*input)) shown_ = false;
    const FocusMove step = readMove(*input);
    if (step != FocusMove::None) move(step);
    if (input->hasInput(kSubmit) && input->getButtonDown(kSubmit)) submit();
    else if (shown_) refresh();
    // The pad worked where there is no menu (in play): the next dialog shows focus at once.
    if (!shown_ && input->gamepadActive() && !refresh()) shown_ = true;
}

// A mouse button or a finger, or the mouse moved by hand: the player has gone back to the
// screen. Motion just after the lock mode changed is the window warping the pointer.
bool FocusNavigator::pointerActive(const Input& input) {
    if (input.cursorLockMode() != lock_) {
        lock_ = input.cursorLockMode();
        settleFrames_ = kSettleFrames;
        settleTime_ = kSettleSeconds;
    }
    const bool settling = settleFrames_ > 0 || settleTime_ > 0;
    if (settling) {
        --settleFrames_;
        settleTime_ -= runtime_.time().unscaledDeltaTime();
    }
    const auto* events = runtime_.services().find<EventSystem>();
    const std::uint64_t presses = events ? events->pressCount() : 0;
    const bool pressed = presses != pointerPresses_;
    pointerPresses_ = presses;
    if (pressed || input.touchCount() > 0) return true;
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        if (input.getMouseButtonDown(b)) return true;
    if (!shown_ || settling) {
        travel_ = 0;
        return false;
    }
    travel_ += std::max(length(input.mouseDelta()), events ? events->mouseTravel() : 0.0f);
    return travel_ > kMoveThreshold;
}

// A press, then repeats while the direction is held.
FocusMove FocusNavigator::readMove(const Input& input) {
    FocusMove now = FocusMove::None;
    if (input.hasInput(kHorizontal) && input.hasInput(kVertical)) {
        const float x = input.getButton(kHorizontal) ? input.getAxis(kHorizontal) : 0;
        const float y = input.getButton(kVertical) ? input.getAxis(kVertical) : 0;
        if (std::abs(x) >= std::abs(y) && x != 0) now = x > 0 ? FocusMove::Right : FocusMove::Left;
        else if (y != 0) now = y > 0 ? FocusMove::Up : FocusMove::Down;
    }
    if (now != held_) {
        held_ = now;
        heldFor_ = 0;
        nextRepeat_ = repeatDelay;
        return now;
    }
    if (now == FocusMove::None) return now;
    heldFor_ += runtime_.time().unscaledDeltaTime();
    if (heldFor_ < nextRepeat_) return FocusMove::None;
    nextRepeat_ += repeatInterval;
    return now;
}

void FocusNavigator::move(FocusMove direction) {
    if (direction == FocusMove::None || !refresh()) return;
    entered_ = false;
    if (!shown_) {
        // The first press only shows where focus is.
        shown_ = true;
        return;
    }
    Selectable* from = focused_.get();
    if (auto* slider = dynamic_cast<Slider*>(from);
        slider && (direction == FocusMove::Left || direction == FocusMove::Right)) {
        const float range = slider->maxValue() - slider->minValue();
        const float step = slider->wholeNumbers() ? 1.0f : range / 10;
        slider->setValue(slider->value() + (direction == FocusMove::Right ? step : -step));
        return;
    }
    if (const auto* links = from->gameObject().getComponent<FocusLinks>(); links && links->isActiveAndEnabled()) {
        const auto& tries = direction == FocusMove::Left    ? links->left
                            : direction == FocusMove::Right ? links->right
                            : direction == FocusMove::Up    ? links->up
                                                            : links->down;
        for (const Ref<Selectable>& target : tries)
            if (target && find(target.get())) {
                focus(target.get());
                return;
            }
    }
    if (const Candidate* next = nextFrom(*find(from), direction)) focus(next->selectable);
}

// First what lies straight that way, the row or column the widget is in, nearest first; else
// the nearest in a cone that way, straight ahead counting more than nearness.
const FocusNavigator::Candidate* FocusNavigator::nextFrom(const Candidate& current, FocusMove direction) const {
    const Vec2 d = directionOf(direction);
    const bool horizontal = d.y == 0;
    const Candidate* inLine = nullptr;
    const Candidate* inCone = nullptr;
    float bestGap = std::numeric_limits<float>::max();
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates_) {
        if (c.selectable == current.selectable) continue;
        const Vec2 offset = c.center - current.center;
        const float along = offset.x * d.x + offset.y * d.y;
        if (along <= 1) continue;
        const float across = std::abs(horizontal ? offset.y : offset.x);
        const bool overlaps = horizontal ? c.min.y < current.max.y && c.max.y > current.min.y
                                         : c.min.x < current.max.x && c.max.x > current.min.x;
        if (overlaps) {
            const float gap = along + across / 1000;
            if (gap < bestGap) {
                bestGap = gap;
                inLine = &c;
            }
        } else if (across <= along) {
            const float score = along + 2 * across;
            if (score < bestScore) {
                bestScore = score;
                inCone = &c;
            }
        }
    }
    return inLine ? inLine : inCone;
}

bool FocusNavigator::select(Selectable& s) {
    collect();
    if (!find(&s)) return false;
    focus(&s);
    shown_ = true;
    return true;
}

void FocusNavigator::submit() {
    if (!refresh()) return;
    entered_ = false;
    if (!shown_) {
        shown_ = true;
        return;
    }
    focused_->press();
    // The press may have closed the dialog the widget was on.
    refresh();
}

void FocusNavigator::focus(Selectable* s) {
    focused_.reset(s);
    entered_ = false;
}

// Keeps focus on a reachable widget; false when there is none (no menu on screen). A widget
// that went out of reach (a dialog came over it) is remembered, so that focus goes back to it
// when it is reachable again.
bool FocusNavigator::refresh() {
    collect();
    if (candidates_.empty()) {
        // Nothing to work (the game view, a loading screen): the pad is the game's meanwhile.
        if (focused_) remember(focused_);
        focused_.reset();
        return false;
    }
    // Until the player moves, the starting point follows the screen (its widgets may still be
    // popping in).
    if (find(focused_.get())) {
        if (entered_) focused_.reset(entryPoint());
        return true;
    }
    if (focused_) remember(focused_);
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (Selectable* back = it->get(); back && find(back)) {
            history_.erase(std::next(it).base());
            focused_.reset(back);
            return true;
        }
    focused_.reset(entryPoint());
    entered_ = true;
    return true;
}

void FocusNavigator::remember(const Ref<Selectable>& s) {
    std::erase_if(history_, [&](const Ref<Selectable>& h) { return !h || h == s; });
    history_.push_back(s);
    if (history_.size() > kHistory) history_.erase(history_.begin());
}

void FocusNavigator::collect() {
    candidates_.clear();
    const auto* events = runtime_.services().find<EventSystem>();
    if (!events || events->screenWidth() <= 0 || events->screenHeight() <= 0) return;
    layout_.build(CanvasRegistry::of(runtime_), events->screenWidth(), events->screenHeight());
    for (const auto& element : layout_.elements()) {
        if (element.selectables == 0 || !element.interactable || !groupOf(*element.object)) continue;
        const float scale = layout_.canvases()[static_cast<std::size_t>(element.canvas)].scale;
        const auto onScreen = [&](Vec2 p) {
            const Vec2 c = element.frame.toCanvas.apply(p);
            return Vec2{c.x * scale, static_cast<float>(layout_.screenHeight()) - c.y * scale};
        };
        const Vec2 center = onScreen(element.frame.rect.center());
        if (!reachable(element, center)) continue;
        const Rect& r = element.frame.rect;
        const Vec2 a = onScreen({r.x, r.y}), b = onScreen({r.xMax(), r.y}), c = onScreen({r.xMax(), r.yMax()}),
                   e = onScreen({r.x, r.yMax()});
        for (const auto& component : element.object->components()) {
            auto* s = dynamic_cast<Selectable*>(component.get());
            if (s && s->isActiveAndEnabled() && s->isInteractable()) {
                candidates_.push_back({s, center, glm::min(glm::min(a, b), glm::min(c, e)),
                                       glm::max(glm::max(a, b), glm::max(c, e))});
                break;
            }
        }
    }
    keepModal();
}

// A modal group on screen (a confirmation inside a panel that other widgets still share the
// screen with) keeps focus to itself; the one drawn last wins.
void FocusNavigator::keepModal() {
    const FocusGroup* modal = nullptr;
    for (const Candidate& c : candidates_)
        for (const Transform* t = &c.selectable->gameObject().transform(); t; t = t->parent())
            if (const auto* g = t->gameObject().getComponent<FocusGroup>(); g && g->isActiveAndEnabled() && g->modal)
                modal = g;
    if (!modal) return;
    const Transform& root = modal->gameObject().transform();
    std::erase_if(candidates_, [&](const Candidate& c) {
        const Transform& t = c.selectable->gameObject().transform();
        return &t != &root && !t.isChildOf(root);
    });
}

// What a tap on the widget's middle would hit is the widget or a part of it.
bool FocusNavigator::reachable(const CanvasLayout::Element& element, Vec2 center) const {
    if (center.x < 0 || center.y < 0 || center.x > static_cast<float>(layout_.screenWidth()) ||
        center.y > static_cast<float>(layout_.screenHeight()))
        return false;
    return isOrUnder(layout_.hit(center), *element.object);
}

const FocusNavigator::Candidate* FocusNavigator::find(const Selectable* s) const {
    if (!s) return nullptr;
    for (const Candidate& c : candidates_)
        if (c.selectable == s) return &c;
    return nullptr;
}

// The first widget named by a group on screen, the group drawn nearest the top first; else the
// widget nearest the middle of the screen.
Selectable* FocusNavigator::entryPoint() const {
    for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it) {
        const FocusGroup* group = groupOf(it->selectable->gameObject());
        if (group && group->firstSelected && find(group->firstSelected.get())) return group->firstSelected.get();
    }
    const Vec2 middle{static_cast<float>(layout_.screenWidth()) / 2, static_cast<float>(layout_.screenHeight()) / 2};
    const Candidate* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates_) {
        const float d = length(c.center - middle);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best->selectable;
}

}  // namespace engine::ui
