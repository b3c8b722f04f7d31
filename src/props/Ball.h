#pragma once
#include "engine/Behaviour.h"

// A marker scene objects may carry; it has no fields and does nothing.
class Ball : public engine::Behaviour {};
