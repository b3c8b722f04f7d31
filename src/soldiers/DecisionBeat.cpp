#include "soldiers/DecisionBeat.h"

#include "engine/Runtime.h"

DecisionBeat& DecisionBeat::of(engine::Runtime& runtime) {
    if (DecisionBeat* beat = runtime.services().find<DecisionBeat>()) return *beat;
    return runtime.services().emplace<DecisionBeat>();
}

float DecisionBeat::nextPhase() {
    const int phase = next_;
    next_ = (next_ + 1) % phases;
    return static_cast<float>(phase) * step;
}
