#pragma once

namespace engine {
class Runtime;
}

// Spreads the soldiers' 0.3 s decision cycles over the beat: each soldier that takes up a mode
// gets the next of ten phases 0.03 s apart, so a wave of twenty brought in at once thinks two
// at a frame instead of all twenty in one. One per runtime, among its services.
class DecisionBeat {
public:
    static constexpr int phases = 10;
    static constexpr float step = 0.03f;

    static DecisionBeat& of(engine::Runtime& runtime);

    // The next phase, in seconds after the beat: 0, 0.03 ... 0.27, then 0 again.
    float nextPhase();

private:
    int next_ = 0;
};
