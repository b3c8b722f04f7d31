#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldCodec.h"
#include "platform/scene_io/Prefab.h"

// Component types the loader tests build from scene data.

enum class Kind { Plain, Explosive, Fragile };
std::span<const engine::EnumName<Kind>> enumNames(Kind);

struct Wave {
    int enemies = 0;  // required
    std::vector<std::string> names;
    engine::ObjectRef spawn;
    static void describe(engine::FieldList<Wave>& f) {
        f.field("enemies", &Wave::enemies, engine::Required).field("names", &Wave::names).field("spawn", &Wave::spawn);
    }
};

// Counts its lifecycle calls, so tests see what woke and when.
class Probe : public engine::Behaviour {
public:
    int hits = 0;
    std::string label;
    engine::ObjectRef partner;
    engine::Ref<Probe> buddy;

    int awakes = 0;
    int enables = 0;
    void awake() override { ++awakes; }
    void onEnable() override { ++enables; }
};

class ProgressBar : public engine::Behaviour {
public:
    float value = 0;
};

class Loading : public engine::Behaviour {
public:
    engine::Ref<ProgressBar> loadingBar;
    int loadedLevel = -1;
    int shown = 0;
    void LoadLevel(int level) { loadedLevel = level; }
    void Show() { ++shown; }
};

// A button: its click raises the handlers bound in the data.
class Clicker : public engine::Behaviour {
public:
    engine::Event onClick;
    void click(const engine::Arg& value = {}) { onClick.invoke(value); }
};

class Spawner : public engine::Behaviour {
public:
    std::vector<Wave> waves;
    Kind kind = Kind::Plain;
    engine::Color tint;
    engine::Vec3 offset{0};
    engine::Quat turn = engine::quatIdentity();
    engine::ObjectRef target;  // required
    engine::AssetRef<engine::Prefab> spawn;
};
