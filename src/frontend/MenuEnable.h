#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

// Shows the objects of `butons` together with its own object, and hides them with it.
class MenuEnable : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> butons;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void setAll(bool shown);
};
