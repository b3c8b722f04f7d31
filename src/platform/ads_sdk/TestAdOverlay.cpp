#include "platform/ads_sdk/TestAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ads {
namespace {

constexpr int kUiLayer = 5;

Color rgb(unsigned hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255, static_cast<float>((hex >> 8) & 0xff) / 255,
            static_cast<float>(hex & 0xff) / 255, alpha};
}

// The colours of the test creative: a light card on a dark backdrop, the SDK's yellow badge.
const Color kBackdrop = rgb(0x101318);
const Color kCard = rgb(0xf4f1e8);
const Color kInk = rgb(0x1d2330);
const Color kBadge = rgb(0xf0c040);
const Color kClose = rgb(0x2d6cdf);
const Color kBanner = rgb(0xf4f1e8);

GameObject& element(Runtime& runtime, const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject& object = runtime.createObject(name, &parent.transform());
    object.setLayer(kUiLayer);
    auto& layout = object.addComponent<ui::RectTransform>();
    layout.anchorMin = anchorMin;
    layout.anchorMax = anchorMax;
    layout.pivot = pivot;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return object;
}

GameObject& stretched(Runtime& runtime, const char* name, GameObject& parent) {
    return element(runtime, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

ui::Image& fill(GameObject& object, Color color, bool takesTouches) {
    auto& image = object.addComponent<ui::Image>();
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

ui::Text& label(GameObject& object, std::string text, int size, Color color, ui::TextAnchor alignment,
                ui::FontStyle style = ui::FontStyle::Normal) {
    auto& t = object.addComponent<ui::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.fontStyle = style;
    t.raycastTarget = false;
    return t;
}

GameObject& root(Runtime& runtime, const char* name, int sortingOrder, Vec2 reference, float match) {
    GameObject& object = runtime.createObject(name);
    object.setLayer(kUiLayer);
    auto& canvas = object.addComponent<ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = reference;
    canvas.matchWidthOrHeight = match;
    runtime.dontDestroyOnLoad(object);
    return object;
}

bool rewarded(AdFormat format) { return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial; }

const char* title(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial test ad";
        case AdFormat::Rewarded: return "Rewarded test ad";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial test ad";
        case AdFormat::AppOpen: return "App open test ad";
        case AdFormat::Banner: break;
    }
    return "Test ad";
}

// Where a banner of `position` is anchored in its canvas.
Vec2 anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1};
        case AdPosition::Bottom: return {0.5f, 0};
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {1, 0};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}

}  // namespace

TestAdOverlay& TestAdOverlay::install(Runtime& runtime, AdsSdk& sdk) {
    return runtime.services().emplace<TestAdOverlay>(runtime, sdk);
}

TestAdOverlay::TestAdOverlay(Runtime& runtime, AdsSdk& sdk) : runtime_(runtime), sdk_(sdk) {
    shownBanners_.reserve(kMaxBanners);
    // After the frame's updates and before the UI lays out and takes its touches.
    hook_ = runtime_.addHook(FramePhase::Tweens, [this] { refresh(); });
}

TestAdOverlay::~TestAdOverlay() { runtime_.removeHook(hook_); }

void TestAdOverlay::refresh() {
    const bool showing = sdk_.showingAd(showing_);
    if (showing) {
        if (!ad_) buildAd();
        showAd(showing_);
    } else if (ad_ && ad_->activeSelf()) {
        ad_->setActive(false);
    }
    holdInput(showing);
    showBanners();
}

bool TestAdOverlay::back() {
    AdsSdk::ShowingAd showing;
    if (!sdk_.showingAd(showing)) return false;
    if (!rewarded(showing.format) || showing.ended) sdk_.closeShowingAd();
    return true;
}

void TestAdOverlay::buildAd() {
    GameObject& top = root(runtime_, "Test Ad", kAdSortingOrder, {1920, 1080}, 0.5f);
    ad_.reset(&top);
    GameObject& backdrop = stretched(runtime_, "Backdrop", top);
    fill(backdrop, kBackdrop, true);
    // A tap anywhere on the ad is the ad's: it reports a click, as an ad opening its page would.
    backdrop.addComponent<ui::Button>().onClick.addListener([this](const Arg&) { sdk_.clickShowingAd(); });

    GameObject& card = element(runtime_, "Card", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {1180, 660});
    fill(card, kCard, false);
    GameObject& badge = element(runtime_, "Badge", card, {0, 1}, {0, 1}, {0, 1}, {28, -28}, {150, 56});
    fill(badge, kBadge, false);
    label(stretched(runtime_, "Text", badge), "TEST AD", 30, kInk, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    format_.reset(&label(element(runtime_, "Format", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {1100, 110}),
                         "", 72, kInk, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold));
    label(element(runtime_, "Note", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {1000, 100}),
          "Served by the game's stand-in ads SDK. No ad network is reached.", 34, kInk, ui::TextAnchor::MiddleCenter);
    unit_.reset(&label(element(runtime_, "Unit", card, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {1100, 50}), "", 28,
                       rgb(0x5a6070), ui::TextAnchor::MiddleCenter));

    GameObject& countdown = element(runtime_, "Countdown", top, {1, 1}, {1, 1}, {1, 1}, {-300, -36}, {560, 80});
    countdown_.reset(&label(countdown, "", 40, rgb(0xefe6cc), ui::TextAnchor::MiddleRight, ui::FontStyle::Bold));

    GameObject& close = element(runtime_, "Close", top, {1, 1}, {1, 1}, {1, 1}, {-36, -36}, {230, 80});
    fill(close, kClose, true);
    close.addComponent<ui::Button>().onClick.addListener([this](const Arg&) { sdk_.closeShowingAd(); });
    label(stretched(runtime_, "Text", close), "CLOSE", 36, rgb(0xffffff), ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    close_.reset(&close);
}

void TestAdOverlay::showAd(const AdsSdk::ShowingAd& showing) {
    if (!ad_->activeSelf()) {
        ad_->setActive(true);
        shownSeconds_ = -1;
    }
    if (format_ && format_->text != title(showing.format)) format_->text = title(showing.format);
    if (unit_ && unit_->text != showing.unit) unit_->text = showing.unit;
    const int seconds = static_cast<int>(std::ceil(showing.secondsLeft));
    const bool reward = rewarded(showing.format);
    if (countdown_ && (seconds != shownSeconds_ || showing.ended != shownEnded_)) {
        shownSeconds_ = seconds;
        shownEnded_ = showing.ended;
        if (showing.ended)
            countdown_->text = reward ? "Reward earned" : "";
        else
            countdown_->text = (reward ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s";
    }
    // A rewarded format is closed only once it has been watched to its end.
    if (close_) {
        const bool closable = !reward || showing.ended;
        if (close_->activeSelf() != closable) close_->setActive(closable);
    }
}

void TestAdOverlay::buildBanners() {
    // Banners are measured in density-independent pixels; a landscape phone is about 360 of them
    // high, so the canvas follows the screen's height at that many.
    GameObject& top = root(runtime_, "Test Banners", kBannerSortingOrder, {640, 360}, 1);
    banners_.reset(&top);
    for (int i = 0; i < kMaxBanners; ++i) {
        GameObject& slot = element(runtime_, "Banner", top, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {320, 50});
        fill(slot, kBanner, true);  // a touch on the banner is the banner's, not the game's
        GameObject& badge = element(runtime_, "Badge", slot, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {34, 18});
        fill(badge, kBadge, false);
        label(stretched(runtime_, "Text", badge), "AD", 11, kInk, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        bannerTexts_[i].reset(&label(stretched(runtime_, "Text", slot), "Test banner", 14, kInk,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold));
        slot.setActive(false);
        bannerSlots_[i].reset(&slot);
    }
}

void TestAdOverlay::showBanners() {
    sdk_.shownBanners(shownBanners_);
    if (shownBanners_.empty() && !banners_) return;
    if (!banners_) buildBanners();
    // A banner no wider than the screen, whatever width it was asked for.
    float canvasWidth = 640;
    if (auto* events = runtime_.services().find<ui::EventSystem>())
        if (auto* canvas = banners_->getComponent<ui::Canvas>())
            canvasWidth = canvas->rect(events->screenWidth(), events->screenHeight()).width;
    for (int i = 0; i < kMaxBanners; ++i) {
        GameObject* slot = bannerSlots_[i].get();
        if (!slot) continue;
        const bool used = i < static_cast<int>(shownBanners_.size());
        if (slot->activeSelf() != used) slot->setActive(used);
        if (!used) continue;
        const AdsSdk::ShownBanner& banner = shownBanners_[i];
        auto* layout = slot->getComponent<ui::RectTransform>();
        const Vec2 anchor = anchorOf(banner.position);
        layout->anchorMin = layout->anchorMax = layout->pivot = anchor;
        layout->sizeDelta = {std::min(static_cast<float>(banner.size.width), canvasWidth), static_cast<float>(banner.size.height)};
        if (ui::Text* text = bannerTexts_[i].get(); text && text->text != banner.unit) text->text = banner.unit;
    }
}

// While an ad shows the game hears no key, button or touch (the ad's own buttons are the UI's),
// and the player needs the pointer, even over a game that had captured it for looking.
void TestAdOverlay::holdInput(bool held) {
    auto* input = runtime_.services().find<Input>();
    if (!input) return;
    if (input->blocked() != held) input->setBlocked(held);
    if (!held) return;
    input->setCursorLockMode(CursorLockMode::None);
    input->setCursorVisible(true);
}

}  // namespace engine::ads
