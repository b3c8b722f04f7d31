// UI cost headless: a canvas of 500 widgets (buttons with labels, sliders, radial timers and
// plain labels), laid out and turned into the draw list, and pointer events dispatched to it.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kWidgets = 500;
constexpr int kColumns = 25;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// 500 widgets in 25 columns make 20 rows, so a cell is 76.8 by 54 pixels. The row count is an
// integer division: keep kWidgets a multiple of kColumns or the last row falls outside the screen.
constexpr float kCellWidth = 1920.0f / kColumns;
constexpr float kCellHeight = 1080.0f / (kWidgets / kColumns);

// Loads the fonts once and shares them between all benchmarks, so only the first Hud pays for it.
// If loading throws, the static stays uninitialised and the next call tries again.
const FontLibrary& fonts() {
    static const FontLibrary library = [] {
        std::string error;
        auto loaded = FontLibrary::load(FontLibrary::systemFolder(), error);
        if (!loaded) throw std::runtime_error(error);
        return *loaded;
    }();
    return library;
}

// With both anchors and the pivot at (0, 0), the position is the offset from the parent's origin
// corner and sizeDelta is the full size, so r can be used directly.
RectTransform& place(GameObject& object, Rect r) {
    auto& layout = object.addComponent<RectTransform>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = r.min();
    layout.sizeDelta = r.size();
    return layout;
}

// Leaves a margin of 4 pixels on each side, 8 between neighbours. Cell 27 is column 2, row 1: x =
// 157.6, y = 58, 68.8 wide and 46 high.
Rect cell(int i) {
    return {static_cast<float>(i % kColumns) * kCellWidth + 4, static_cast<float>(i / kColumns) * kCellHeight + 4,
            kCellWidth - 8, kCellHeight - 8};
}

struct Hud {
    Runtime runtime;
    // Initialised from runtime, so it must stay declared after it.
    EventSystem& events = EventSystem::install(runtime);
    std::vector<Text*> labels;
    UiDrawList list;

    Hud() {
        Log::setConsole(false);
        FontLibrary::install(runtime, fonts());
        events.setScreenSize(kWidth, kHeight);
        GameObject& root = runtime.createObject("HUD");
        root.addComponent<Canvas>();
        for (int i = 0; i < kWidgets; ++i) add(root, i);
    }

    // The last digit of i picks the kind: 0 to 5 a button, 6 and 7 a slider, 8 a radial timer, 9 a
    // plain label. That gives 300 buttons, 100 sliders, 50 timers and 50 labels; with the button
    // captions there are 350 texts. The event benchmarks rely on this pattern to find a button or
    // a slider by index.
    void add(GameObject& root, int i) {
        GameObject& object = runtime.createObject("Widget" + std::to_string(i), &root.transform());
        const Rect r = cell(i);
        place(object, r);
        // Children are placed relative to their widget, so their rect starts at 0, 0 and not at
        // the cell's position.
        const Rect inside{0, 0, r.width, r.height};
        switch (i % 10) {
            case 6:
            case 7: {
                object.addComponent<Image>();
                auto& slider = object.addComponent<Slider>();
                GameObject& fill = runtime.createObject("Fill", &object.transform());
                slider.fillRect = &place(fill, inside);
                fill.addComponent<Image>().color = {0.2f, 0.6f, 0.2f, 1};
                GameObject& handle = runtime.createObject("Handle", &object.transform());
                slider.handleRect = &place(handle, {0, 0, 10, r.height});
                handle.addComponent<Image>();
                // Set after the fill and handle are linked, so the slider has both when the value
                // arrives.
                slider.setValue(0.5f);
                break;
            }
            case 8: {
                auto& timer = object.addComponent<Image>();
                timer.type = ImageType::Filled;
                timer.fillMethod = FillMethod::Radial360;
                // 0.37 of a turn is 133.2 degrees, so the fill ends partway through the second
                // quarter instead of on an axis.
                timer.setFillAmount(0.37f);
                break;
            }
            case 9:
                label(object, i);
                break;
            default: {
                object.addComponent<Image>();
                object.addComponent<Button>();
                GameObject& text = runtime.createObject("Label", &object.transform());
                place(text, inside);
                label(text, i);
            }
        }
    }

    void label(GameObject& object, int i) {
        auto& text = object.addComponent<Text>();
        text.text = std::to_string(i);
        text.fontSize = 20;
        text.alignment = TextAnchor::MiddleCenter;
        // Kept so that a benchmark can change every text without searching the scene.
        labels.push_back(&text);
    }

    // Layout counts y from the bottom and pointer input from the top, hence the flip. Widget 0 has
    // its centre at y = 27 in the layout and 1053 for the pointer.
    Vec2 centre(int i) const {
        const Rect r = cell(i);
        return {r.center().x, static_cast<float>(kHeight) - r.center().y};
    }
};

void BM_UiDrawList500Widgets(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        hud.list.build(hud.runtime, kWidth, kHeight);
        benchmark::DoNotOptimize(hud.list.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(hud.list.vertices().size());
    state.counters["draws"] = static_cast<double>(hud.list.commands().size());
}
BENCHMARK(BM_UiDrawList500Widgets)->Unit(benchmark::kMicrosecond);

// The HUD's worst case: every label shows a new value each frame.
void BM_UiDrawList500WidgetsAllTextsChange(benchmark::State& state) {
    Hud hud;
    int frame = 0;
    std::vector<std::string> values;
    // Built before the loop so that formatting numbers is not timed.
    for (int i = 0; i < 1000; ++i) values.push_back(std::to_string(i));
    for (auto _ : state) {
        ++frame;
        // Shifts by one entry each frame: label 349 shows 49 in frame 700, as 1049 wraps at 1000.
        for (std::size_t i = 0; i < hud.labels.size(); ++i) hud.labels[i]->text = values[(i + static_cast<std::size_t>(frame)) % values.size()];
        hud.list.build(hud.runtime, kWidth, kHeight);
        benchmark::DoNotOptimize(hud.list.vertices().data());
    }
    state.counters["texts"] = static_cast<double>(hud.labels.size());
}
BENCHMARK(BM_UiDrawList500WidgetsAllTextsChange)->Unit(benchmark::kMicrosecond);

// One frame of pointer work: the mouse moves onto another widget (exit, enter), a finger taps a
// button (down, up, click) and another finger drags a slider.
void BM_UiEventDispatch500Widgets(benchmark::State& state) {
    Hud hud;
    int frame = 0;
    const Vec2 slider = hud.centre(6);
    // Finger 2 goes down once, before timing, and is never lifted, so each move in the loop
    // continues the same drag.
    hud.events.push(PointerInput::touchDown(2, slider));
    hud.events.process();
    for (auto _ : state) {
        ++frame;
        // 7 shares no factor with 500, so the mouse visits all 500 widgets before repeating and
        // never stays on one for two frames.
        const int over = (frame * 7) % kWidgets;
        // Multiples of 10 stay multiples of 10 modulo 500, and those indices are buttons.
        const int tapped = (frame * 10) % kWidgets;  // always a button
        hud.events.push(PointerInput::mouseMove(hud.centre(over)));
        hud.events.push(PointerInput::touchDown(1, hud.centre(tapped)));
        hud.events.push(PointerInput::touchUp(1, hud.centre(tapped)));
        // Moves between -10 and +9 pixels from the centre, well within the slider's half width of
        // 34.4.
        hud.events.push(PointerInput::touchMove(2, slider + Vec2(static_cast<float>(frame % 20) - 10, 0)));
        hud.events.process();
    }
}
BENCHMARK(BM_UiEventDispatch500Widgets)->Unit(benchmark::kMicrosecond);

// A frame with the mouse resting over the HUD: the layout and one hit test.
void BM_UiEventIdleMouse500Widgets(benchmark::State& state) {
    Hud hud;
    hud.events.push(PointerInput::mouseMove(hud.centre(250)));
    // Handles the enter before timing starts, so the loop measures only a resting pointer.
    hud.events.process();
    for (auto _ : state) hud.events.process();
}
BENCHMARK(BM_UiEventIdleMouse500Widgets)->Unit(benchmark::kMicrosecond);

// A frame with no pointer at all: what a headless run pays.
void BM_UiEventNoPointer500Widgets(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) hud.events.process();
}
BENCHMARK(BM_UiEventNoPointer500Widgets)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
