#pragma once

namespace engine::app {

// While it lives, an interrupt or terminate signal asks the headless loop to end like a normal
// quit, so saved progress is flushed. (A window gets these as SDL's quit event instead.)
class QuitSignal {
public:
    QuitSignal();
    ~QuitSignal();
    QuitSignal(const QuitSignal&) = delete;
    QuitSignal& operator=(const QuitSignal&) = delete;

    bool raised() const;

private:
    using Handler = void (*)(int);
    Handler previousInterrupt_;
    Handler previousTerminate_;
};

}  // namespace engine::app
