// src/analytics/FirebaseButton.h
// Reports a named event each time the button it sits on is clicked; the name is scene data.
#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace verdant {

class Button;

/// Logs value on every click of its button.
class FirebaseButton : public Component {
public:
    std::string value;   ///< the event name
    bool isInit = false; ///< the click handler is registered
    Ref<Button> button;  ///< the button it sits on (its own object's when not set)

    /// Registers the click handler the first time it is enabled.
    void OnEnable() override;
    /// The click handler: logs value.
    void OnClick();
};

}  // namespace verdant
