#include "platform/app/QuitSignal.h"

#include <csignal>

namespace engine::app {
namespace {

// A signal handler can only reach a flag with static storage.
volatile std::sig_atomic_t quitRequested = 0;

extern "C" void onQuitSignal(int) { quitRequested = 1; }

void restore(int signal, void (*handler)(int)) { std::signal(signal, handler == SIG_ERR ? SIG_DFL : handler); }

}  // namespace

QuitSignal::QuitSignal() {
    quitRequested = 0;
    previousInterrupt_ = std::signal(SIGINT, onQuitSignal);
    previousTerminate_ = std::signal(SIGTERM, onQuitSignal);
}

QuitSignal::~QuitSignal() {
    restore(SIGINT, previousInterrupt_);
    restore(SIGTERM, previousTerminate_);
}

bool QuitSignal::raised() const { return quitRequested != 0; }

}  // namespace engine::app
