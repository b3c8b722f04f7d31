#pragma once
#include "platform/app/Application.h"

namespace engine::app {

// The application service's platform side while a window is open: the system browser and the
// screen saver, through SDL.
class SdlApplicationHost : public ApplicationHost {
public:
    bool openURL(const std::string& url) override;
    void setScreenSleepAllowed(bool allowed) override;
};

}  // namespace engine::app
