#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene_io/DataKinds.h"

namespace engine {

// Bad animation data: the message names the file and the place in it
// ("data/anim/thrower.json: /clips/0/length: expected a number above 0").
class AnimationDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One animation file of data/anim/: clips, and optionally an animator controller whose
// states play them.
//   { "clips": [ { "name": "throw", "length": 1.2, "wrap": "once",
//                  "events": [ { "time": 0.3, "function": "PickUpBottle" } ],
//                  "curves": [ { "path": "Arm", "property": "rotation", "interpolation": "smooth",
//                                "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] } ],
//     "controller": { "parameters": [ { "name": "throw", "type": "trigger" } ],
//                     "defaultState": "Idle",
//                     "states": [ { "name": "Idle", "clip": "idle", "speed": 1 } ],
//                     "transitions": [ { "from": "Any", "to": "Throw", "exitTime": 0.9, "offset": 0,
//                                        "conditions": [ { "parameter": "throw", "mode": "if" } ] } ] } }
struct AnimationFile {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::shared_ptr<const AnimatorController> controller;  // nullptr when the file has none

    std::shared_ptr<const AnimationClip> clip(std::string_view name) const;
};

// Throw AnimationDataError; `label` names the source in messages.
AnimationFile animationFromData(const Value& data, const std::string& label);
AnimationFile parseAnimationFile(std::string_view json, const std::string& label);
// A file of a data folder by its path there ("anim/bottle_thrower.json").
AnimationFile loadAnimationFile(const DataFolder& folder, const std::string& path);

// The data check of an animation file (the "animation" data kind).
void checkAnimationFile(const Value& data, const DataFile& file, LoadErrors& errors);

}  // namespace engine
