#pragma once
#include "engine/Behaviour.h"

// A marker some scene objects carry; it does nothing.
class ED : public engine::Behaviour {};
