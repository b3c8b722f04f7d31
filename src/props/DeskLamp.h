#pragma once
#include <string>
#include <vector>

#include "core/Constants.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"

// A standing lamp: at the break the intact lamp disappears and the separate broken one takes
// its place and topples.
class DeskLamp : public engine::Behaviour {
public:
    engine::ObjectRef brokenObj;
    std::vector<engine::ObjectRef> hidingObjs;
    std::vector<std::string> excludedTags{"Untagged", "Player", "GameController"};  // not read
    Constants::ItemId itemid = Constants::ItemId::Desk;

    void Crushing();
    bool isCrushed() const { return crushed_; }

protected:
    void awake() override;

private:
    bool crushed_ = false;
};
