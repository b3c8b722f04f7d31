#pragma once
#include <string>

namespace engine {
class Runtime;
}

// The named message popups as the ad layer and the reward handlers reach them. The front end's
// generic popup provides them; the ads code shows its two messages through this without
// depending on the menus. Main loop only.
class MessagePopups {
public:
    // Shows the first popup named `name` with these texts; false when there is none.
    virtual bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                           bool DisablePopup) = 0;

    // The popups of `runtime`'s loaded scenes, or nullptr when none holds them.
    static MessagePopups* of(const engine::Runtime& runtime);

protected:
    MessagePopups() = default;
    MessagePopups(const MessagePopups&) = default;
    MessagePopups& operator=(const MessagePopups&) = default;
    ~MessagePopups() = default;
};
