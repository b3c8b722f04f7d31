#pragma once
#include "engine/Behaviour.h"

// A menu dialog that buttons open and close by name: it shows or hides its own object.
class MenuDialog : public engine::Behaviour {
public:
    void Open();
    void Close();
};
